/*
 * Gives map tests an engine of 390 by 844 points, centred on one city at zoom 15, north up and
 * flat. A test calls loadStyle first, then adds to the style and queries the engine; work left on
 * the scheduler runs when the test drains it.
 */
#pragma once

#include "mapkit/map_engine.h"
#include "rx/virtual_scheduler.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <memory>

// An engine on virtual time with a loaded style of a background layer and whatever the test adds.
class MapFixture : public ::testing::Test {
protected:
    // The starting camera is centred here, so this coordinate begins at the middle of the view,
    // (195, 422).
    static inline const mapkit::LatLng kCity{-37.8124517, 144.9595111};

    void SetUp() override
    {
        engine = std::make_unique<mapkit::MapEngine>(scheduler, QSizeF(390, 844));
        engine->setCamera(mapkit::CameraOptions{kCity, {}, 15.0, 0.0, 0.0});
    }

    void loadStyle(const QJsonArray& layers = {}, const QJsonObject& sources = {})
    {
        QJsonArray all{QJsonObject{{"id", "background"},
                                   {"type", "background"},
                                   {"paint", QJsonObject{{"background-color", "#ffffff"}}}}};
        for (const auto& l : layers)
            all.append(l);
        const QJsonObject doc{{"version", 8}, {"sources", sources}, {"layers", all}};
        engine->loadStyleJson(QJsonDocument(doc).toJson());
        scheduler.runUntilIdle();
        // A failed assertion here leaves only this helper; the calling test carries on.
        ASSERT_TRUE(engine->isStyleLoaded());
    }

    static QImage icon(int w = 20, int h = 20, QColor color = Qt::red)
    {
        QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        return image;
    }

    static mapkit::Feature point(mapkit::LatLng at, QJsonValue id, QJsonObject properties = {})
    {
        return mapkit::Feature{id, properties, mapkit::Geometry::point(at)};
    }

    // Declared before the engine that is built on it, so it is destroyed after the engine.
    rx::VirtualScheduler scheduler;
    std::unique_ptr<mapkit::MapEngine> engine;
};
