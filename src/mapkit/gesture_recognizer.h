#pragma once

#include "mapkit/map_engine.h"
#include "rx/cancellable.h"
#include "rx/scheduler.h"

#include <QPointF>
#include <chrono>
#include <map>

namespace mapkit {

// Turns pointer input into the map's gestures: a tap, a long press (held still for the hold time;
// began, then ended on release or cancelled), a one-finger pan, and with two fingers a pinch zoom
// and a rotation. The wheel zooms about the pointer. The hold time runs on the scheduler.
class GestureRecognizer {
public:
    struct Options {
        std::chrono::milliseconds longPressHold{500};
        double tapSlop = 8;      // points a finger may wander and still tap
        double pinchSlop = 0.05; // scale change before a pinch begins
        double rotateSlop = 10;  // degrees before a rotation begins
    };

    GestureRecognizer(MapEngine& engine, rx::Scheduler& scheduler, Options options);
    GestureRecognizer(MapEngine& engine, rx::Scheduler& scheduler)
        : GestureRecognizer(engine, scheduler, Options{})
    {
    }

    void press(int pointId, QPointF point);
    void move(int pointId, QPointF point);
    void release(int pointId, QPointF point);
    // The system took the input away (a touch cancel, a grab): ends whatever was under way.
    void cancel();
    // In eighths of a degree, as wheels report; one notch of 120 zooms by a quarter level.
    void wheel(double angleDelta, QPointF point);

private:
    enum class State { Idle, Pending, Pan, LongPress, TwoFingers, Ignoring };

    void startTwoFingers();
    void endTwoFingers();

    MapEngine& m_engine;
    rx::Scheduler& m_scheduler;
    Options m_options;
    State m_state = State::Idle;
    std::map<int, QPointF> m_points;
    QPointF m_start;
    QPointF m_last;
    rx::Cancellable m_holdTimer;
    // Two fingers
    double m_startDistance = 0, m_lastDistance = 0;
    double m_startAngle = 0, m_lastAngle = 0;
    QPointF m_lastMid;
    bool m_pinching = false, m_rotating = false;
};

} // namespace mapkit
