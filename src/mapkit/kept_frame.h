#pragma once

#include "mapkit/map_types.h"
#include "rx/cancellable.h"
#include "rx/scheduler.h"

#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QTransform>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

class QPainter;

namespace mapkit {

class MapEngine;
class Projection;

// The map drawn once with a margin around the view and kept while only the camera moves: a pan or a
// zoom draws it shifted and scaled, where laying out and drawing every feature again takes a dense
// centre several frames. Once the camera has rested a moment the map is drawn as the engine draws
// it, so a settled view looks exactly as it always did. A change of what the map draws (the style, a
// source, an image, the view's size) is never hidden: the kept picture is made again with it.
class KeptFrame {
public:
    using Duration = std::chrono::milliseconds;
    // How long the camera stays still before the map is drawn exactly again.
    static constexpr Duration kSettle{150};
    // The kept picture's margin on each side, in points, at most half the view's shorter side.
    static constexpr double kMargin = 256;
    // How far a zoom may scale the kept picture before it is drawn again.
    static constexpr double kMostScale = 2;
    // How long a map at rest keeps its picture: a screen's worth of pixels and more is not held for a
    // map nobody moves.
    static constexpr Duration kKeepAtRest{10000};

    KeptFrame(MapEngine& engine, rx::Scheduler& scheduler, std::function<void()> repaint);
    ~KeptFrame();
    KeptFrame(const KeptFrame&) = delete;
    KeptFrame& operator=(const KeptFrame&) = delete;

    void paint(QPainter& painter);

    // The camera changed less than kSettle ago.
    bool moving() const { return m_moving; }
    // The last paint drew the kept picture.
    bool drewKept() const { return m_drewKept; }
    // How many times the picture was made.
    int keeps() const { return m_keeps; }
    bool holdsPicture() const { return m_kept.has_value(); }

private:
    struct Kept {
        QImage image; // device pixels
        CameraState camera;
        QSizeF size; // in points, the view with its margins
        QSizeF viewport;
        std::uint64_t version = 0;
        std::uint64_t position = 0;
        // The layers below this one are in the picture; those from it up are drawn on each frame.
        std::size_t liveFrom = 0;
        double deviceScale = 0;
    };

    // The position marker, drawn over all else, moves on its own while the map moves: it is drawn on
    // each frame, and the picture is made without it.
    std::size_t liveFrom() const;
    void frameChanged();
    void settled();
    double margin() const;
    // Where the kept picture's pixels land in the view's device pixels now, or none when it shows
    // another map (another style or data, view, bearing or pitch) or a zoom has scaled it too far.
    std::optional<QTransform> placement(double deviceScale, QPointF deviceOrigin) const;
    void keep(double deviceScale);
    void drawKept(QPainter& painter, const QTransform& placement);

    MapEngine& m_engine;
    rx::Scheduler& m_scheduler;
    std::function<void()> m_repaint;
    QObject m_owner;
    std::optional<Kept> m_kept;
    CameraState m_seenCamera;
    QSizeF m_seenViewport;
    bool m_moving = false;
    bool m_drewKept = false;
    // The bearing of the last paint: a turning map is drawn exactly until it rests.
    std::optional<double> m_paintedBearing;
    double m_paintedDeviceScale = 0;
    int m_keeps = 0;
    rx::Cancellable m_settle;
    rx::Cancellable m_letGo;
};

} // namespace mapkit
