/*
 * Lets drawing components be tested without the real view controller. FakeDrawingHost answers
 * their questions from public fields that a test can set, writes down the camera requests it gets
 * and carries most of them out on a real map engine. MapDrawingFixture joins that host to a store
 * and a small known style, and open() must be called before m_host is used. Its helpers read back
 * sources, layer properties and filters, while carPark() and street() build the parking items to
 * put in the store.
 */
#pragma once

#include "map/map_drawing_host.h"
#include "map_store_fixture.h"
#include "mapkit/map_engine.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace maptest {

// The view controller as the drawing components see it: a headless map and the store, recording the
// camera fits it is asked for (and making them, as the controller does).
class FakeDrawingHost final : public map::MapDrawingHost {
public:
    // One camera request as it came in. An empty coordinate list is recorded too, and
    // easeToCentre() uses the same type with a single coordinate.
    struct Fit {
        QList<mapkit::LatLng> coordinates;
        mapkit::EdgeInsets padding;
        std::optional<double> direction;
        mapkit::AnimationCurve curve;
    };
    struct Shown {
        QList<mapkit::PointAnnotation> annotations;
        mapkit::EdgeInsets padding;
        bool animated;
    };

    // Owns neither argument. The engine is held by reference and must outlive the host, while the
    // store is held by a QPointer, so store() returns null once the store has been destroyed.
    FakeDrawingHost(mapkit::MapEngine& engine, map::MapStore* store)
        : m_engine(engine)
        , m_store(store)
    {
    }

    mapkit::MapEngine& mapView() override { return m_engine; }
    const AnnotationManagers& annotationManagers() const override { return managers; }
    map::MapStore* store() const override { return m_store; }
    mapkit::EdgeInsets currentEdgeInset() const override { return insets; }
    kit::Appearance appearance() const override { return look; }
    QString userInterfaceStyleIdentifier() const override { return styleSuffix; }
    // Only counts the call and loads no style, so a test that needs another style must load it
    // itself. The logo call below is counted in the same way.
    void refreshMapStyleFromStoreIfRequired() override { ++refreshes; }
    void adjustMapboxLogoPos() override { ++logoPlacements; }
    void setVisibleCoordinates(const QList<mapkit::LatLng>& coordinates, const mapkit::EdgeInsets& padding,
                               std::optional<double> direction, mapkit::AnimationCurve curve) override
    {
        // Recorded before the check for an empty list, so a test can see that an empty fit was
        // asked for although the camera stays where it is.
        fits.append({coordinates, padding, direction, curve});
        if (coordinates.isEmpty())
            return;
        // Stops a move still under way, so that the new one alone decides where the camera ends.
        m_engine.cancelAnimations();
        m_engine.easeTo(m_engine.cameraFor(coordinates, padding, direction), std::chrono::milliseconds(500),
                        curve);
    }
    void showAnnotations(const QList<mapkit::PointAnnotation>& annotations, const mapkit::EdgeInsets& padding,
                         bool animated, std::function<void()> completion) override
    {
        shown.append({annotations, padding, animated});
        QList<mapkit::LatLng> points;
        for (const auto& a : annotations)
            points.append(a.point);
        // No direction is passed here, unlike in setVisibleCoordinates(), because the interface
        // gives this call none.
        const mapkit::CameraOptions camera = m_engine.cameraFor(points, padding);
        if (animated) {
            m_engine.cancelAnimations();
            // The callback holds its own copy of completion, since it may run after this function
            // has returned. Its flag is ignored, so completion is called whichever value the
            // engine reports.
            m_engine.easeTo(camera, std::chrono::milliseconds(500), mapkit::AnimationCurve::EaseInOut,
                            [completion](bool) {
                                // Calling an empty std::function throws, and a caller may pass one
                                // when it has nothing to do afterwards.
                                if (completion)
                                    completion();
                            });
        } else {
            // Without animation the camera is set at once, and completion has already run when
            // this function returns.
            m_engine.setCamera(camera);
            if (completion)
                completion();
        }
    }

    void easeToCentre(mapkit::LatLng coordinate, const mapkit::EdgeInsets& padding) override
    {
        // Only recorded, in centred and not in fits, and the camera does not move. The curve is
        // filled in because Fit needs one, not because the caller chose it.
        centred.append({{coordinate}, padding, std::nullopt, mapkit::AnimationCurve::EaseInOut});
    }
    backend::LumraLocationManager& locationManager() const override
    {
        // A test whose component asks for the location must set location first, as it starts out
        // null and a reference cannot stand for nothing.
        Q_ASSERT(location);
        return *location;
    }

    AnnotationManagers managers;
    mapkit::EdgeInsets insets{60, 20, 300, 20};
    backend::LumraLocationManager* location = nullptr;
    QList<Fit> centred;
    kit::Appearance look = kit::Appearance::light;
    // Independent of look: a test of the dark appearance has to set both, or the component is told
    // dark and still gets the light suffix.
    QString styleSuffix = QStringLiteral("_light");
    int refreshes = 0;
    int logoPlacements = 0;
    QList<Fit> fits;
    QList<Shown> shown;

private:
    mapkit::MapEngine& m_engine;
    QPointer<map::MapStore> m_store;
};

// A store and a headless map over it, with the controller's annotation managers, on virtual time.
class MapDrawingFixture : public MapStoreFixture {
protected:
    // A style of plain line layers with these ids over one empty source.
    static QByteArray styleWithLayers(const QStringList& ids)
    {
        // The background takes index 0, so the given ids start at 1 in the order passed, lowest
        // first. With the default list of open(), road-label-major is at index 2.
        QJsonArray layers{QJsonObject{{"id", "background"}, {"type", "background"}}};
        for (const QString& id : ids)
            layers.append(QJsonObject{{"id", id}, {"type", "line"}, {"source", "base"}});
        const QJsonObject style{
            {"version", 8},
            {"name", "test"},
            {"sources", QJsonObject{{"base", QJsonObject{{"type", "geojson"}, {"data", QJsonValue()}}}}},
            {"layers", layers}};
        return QJsonDocument(style).toJson();
    }

    // The store, the map with that style loaded, and the managers, as the controller makes them.
    void open(const QStringList& styleLayers = {"road-minor", "road-label-major", "road-label-minor"})
    {
        map::MapStore& s = store();
        m_engine.loadStyleJson(styleWithLayers(styleLayers));
        // The load has to finish before the managers are made and a test starts to add layers.
        m_scheduler.runUntilIdle();
        // A second call to open() destroys the earlier host, so nothing may still refer to it
        // then.
        m_host = std::make_unique<FakeDrawingHost>(m_engine, &s);
        map::MapDrawingHost::AnnotationManagers& m = m_host->managers;
        // The host gets plain pointers to the managers and does not own them.
        m.pinOnMapAnnotationManager = m_engine.makePointAnnotationManager("pinOnMap").get();
        m.pointAnnotationManager = m_engine.makePointAnnotationManager("POIShapeSourceIdentifier").get();
        m.searchDestinationResultAnnotationManager =
            m_engine.makePointAnnotationManager("searchDestinationResult").get();
        m.journeyRouteAnnotationManager = m_engine.makePointAnnotationManager("journeyRoute").get();
        m.favouriteItemAnnotationManager = m_engine.makePointAnnotationManager("favouriteItem").get();
    }

    mapkit::Style& style() { return m_engine.style(); }
    QStringList layerIds() const { return m_engine.style().layerIds(); }
    // The features of a source, or none when it does not exist.
    std::optional<mapkit::FeatureList> features(const QString& source) const
    {
        const mapkit::GeoJsonSource* s = m_engine.style().source(source);
        // Tells a missing source (no value) from one that exists but holds no features (an empty
        // list). The result is a copy, so it does not follow later changes.
        return s ? std::optional(s->features()) : std::nullopt;
    }
    // A layer property evaluated for a feature's properties at a zoom.
    QJsonValue evaluate(const QString& layer, const QString& property, const QJsonObject& properties,
                        double zoom = 14) const
    {
        const mapkit::StyleLayer* l = m_engine.style().layer(layer);
        const mapkit::Expression* e = l ? l->expression(property) : nullptr;
        // A missing layer and a property without an expression both end here. The failure is
        // recorded and a null value returned, so the test goes on, as an ASSERT cannot be used in
        // a function that returns a value.
        if (!e) {
            ADD_FAILURE() << "no " << property.toStdString() << " on " << layer.toStdString();
            return {};
        }
        return e->evaluate(mapkit::EvaluationContext{zoom, &properties, nullptr});
    }
    bool passesFilter(const QString& layer, const QJsonObject& properties) const
    {
        const mapkit::StyleLayer* l = m_engine.style().layer(layer);
        // A layer without a filter lets each feature through, and a missing layer gives false. A
        // test that expects false should therefore also know that the layer exists.
        return l && (!l->filter() || l->filter()->evaluateBool(mapkit::EvaluationContext{14, &properties}));
    }

    // The order of these members matters when they are destroyed, last one first: subscriptions
    // end before the host goes, and the host goes before the engine it refers to.
    mapkit::MapEngine m_engine{m_scheduler};
    std::unique_ptr<FakeDrawingHost> m_host;
    rx::CancellableSet m_cancellables;
};

// The id gets a prefix, so "far" becomes "off_street_far". The state goes into
// parkingAvailabilityTypeV2, while street() below fills parkingAvailabilityType.
inline map::POIParkingAnnotationPtr carPark(const QString& id, double latitude, double longitude,
                                            model::OffStreetParking state = model::OffStreetParking::rate,
                                            float cost = 12.5f)
{
    auto item = std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::off_street,
                                                            QStringLiteral("off_street_") + id);
    item->updatePointCoordinate({latitude, longitude});
    item->parkingAvailabilityTypeV2 = state;
    item->cost = cost;
    return item;
}

// An on-street stretch along a line from the point eastwards, or without geometry.
inline map::POIParkingAnnotationPtr street(const QString& id, double latitude, double longitude,
                                           model::ParkingAvailabilityType availability, bool withLine = true)
{
    auto item = std::make_shared<map::POIParkingAnnotation>(model::POIParkingType::on_street,
                                                            QStringLiteral("on_street_") + id);
    item->parkingAvailabilityType = availability;
    // The annotation sits in the middle of the line, 0.001 degrees along its 0.002.
    item->updatePointCoordinate({latitude, longitude + 0.001});
    // Without a line the geometry is left as the constructor made it. With one, the outer list
    // holds a single line of two points.
    if (withLine)
        item->multiPolygonPoints =
            QList<QList<mapkit::LatLng>>{{{latitude, longitude}, {latitude, longitude + 0.002}}};
    return item;
}

} // namespace maptest
