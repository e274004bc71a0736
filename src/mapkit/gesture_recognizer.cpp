/*
 * Runs a small state machine over the fingers now down and tells the engine what they amount to.
 * The first press waits as Pending until it becomes a tap on release, a pan on moving too far, or
 * a long press when the timer fires. A second finger closes whatever the first had begun and
 * starts a pair, from which pinch and rotation begin separately, each past its own threshold.
 * Moves are passed on as steps since the last one, so the last values must be kept up to date.
 */
#include "mapkit/gesture_recognizer.h"

#include <cmath>
#include <numbers>

namespace mapkit {

namespace {
// In degrees from -180 to 180. With y pointing down, as on screen, a clockwise turn raises the
// angle: from (0, 0) to (0, 10) is 90.
double angleOf(QPointF a, QPointF b)
{
    return std::atan2(b.y() - a.y(), b.x() - a.x()) * 180.0 / std::numbers::pi;
}
double distanceOf(QPointF a, QPointF b)
{
    return std::hypot(b.x() - a.x(), b.y() - a.y());
}
} // namespace

GestureRecognizer::GestureRecognizer(MapEngine& engine, rx::Scheduler& scheduler, Options options)
    : m_engine(engine)
    , m_scheduler(scheduler)
    , m_options(options)
{
}

void GestureRecognizer::press(int pointId, QPointF point)
{
    m_points[pointId] = point;
    if (m_points.size() == 1) {
        m_state = State::Pending;
        m_start = m_last = point;
        m_holdTimer = m_scheduler.postAfter(m_options.longPressHold, [this] {
            // Moves within the slop leave m_last alone, so the long press is reported where the
            // finger first came down.
            if (m_state != State::Pending)
                return;
            m_state = State::LongPress;
            m_engine.longPress(LongPressState::Began, m_last);
        });
        return;
    }
    // This also holds when a finger joins one left in Ignoring: there is no gesture to close then,
    // and a new pair starts.
    if (m_points.size() == 2) {
        m_holdTimer.cancel();
        if (m_state == State::LongPress)
            m_engine.longPress(LongPressState::Cancelled, m_last);
        else if (m_state == State::Pan)
            m_engine.gestureEnded(GestureType::Pan, m_last);
        startTwoFingers();
    }
}

void GestureRecognizer::startTwoFingers()
{
    m_state = State::TwoFingers;
    const QPointF a = m_points.begin()->second, b = std::next(m_points.begin())->second;
    m_startDistance = m_lastDistance = distanceOf(a, b);
    m_startAngle = m_lastAngle = angleOf(a, b);
    m_lastMid = (a + b) / 2;
    m_pinching = m_rotating = false;
}

void GestureRecognizer::endTwoFingers()
{
    if (m_pinching)
        m_engine.gestureEnded(GestureType::Pinch, m_lastMid);
    if (m_rotating)
        m_engine.gestureEnded(GestureType::Rotate, m_lastMid);
    m_pinching = m_rotating = false;
}

void GestureRecognizer::move(int pointId, QPointF point)
{
    auto it = m_points.find(pointId);
    if (it == m_points.end())
        return;
    it->second = point;
    switch (m_state) {
    case State::Pending:
        // With a slop of 8, a move by (5, 5) is about 7.1 and still a tap; (6, 6) is about 8.5 and
        // starts a pan. The first step is taken from m_start, so the distance wandered is not
        // lost.
        if (distanceOf(m_start, point) <= m_options.tapSlop)
            return;
        m_holdTimer.cancel();
        m_state = State::Pan;
        m_engine.gestureBegan(GestureType::Pan, m_start);
        m_engine.panBy(point - m_start);
        m_last = point;
        return;
    case State::Pan:
        m_engine.panBy(point - m_last);
        m_last = point;
        return;
    case State::LongPress:
        m_last = point;
        return;
    case State::TwoFingers: {
        if (m_points.size() < 2)
            return;
        const QPointF a = m_points.begin()->second, b = std::next(m_points.begin())->second;
        const QPointF mid = (a + b) / 2;
        const double distance = distanceOf(a, b);
        const double angle = angleOf(a, b);
        // With a slop of 0.05, fingers that start 200 apart begin a pinch at 211 but not at 209.
        // The change before that is not made up for: going 200, 209, 211 zooms by 211 / 209 only.
        if (!m_pinching && m_startDistance > 0 &&
            std::abs(distance / m_startDistance - 1) > m_options.pinchSlop) {
            m_pinching = true;
            m_engine.gestureBegan(GestureType::Pinch, mid);
        }
        // Takes the short way round the jump at 180: from 170 to -170 the difference is -340,
        // which becomes 20.
        double turn = std::remainder(angle - m_startAngle, 360.0);
        if (!m_rotating && std::abs(turn) > m_options.rotateSlop) {
            m_rotating = true;
            m_engine.gestureBegan(GestureType::Rotate, mid);
        }
        // Two fingers moving together pan nothing until a pinch or rotation has begun.
        if (m_pinching || m_rotating)
            m_engine.panBy(mid - m_lastMid);
        if (m_pinching && m_lastDistance > 0)
            m_engine.zoomBy(distance / m_lastDistance, mid);
        // Turning the fingers clockwise turns the map with them.
        if (m_rotating)
            m_engine.rotateBy(-std::remainder(angle - m_lastAngle, 360.0));
        m_lastDistance = distance;
        m_lastAngle = angle;
        m_lastMid = mid;
        return;
    }
    case State::Idle:
    case State::Ignoring:
        return;
    }
}

void GestureRecognizer::release(int pointId, QPointF point)
{
    if (!m_points.erase(pointId))
        return;
    switch (m_state) {
    case State::Pending:
        m_holdTimer.cancel();
        m_state = State::Idle;
        m_engine.tap(point);
        break;
    case State::Pan:
        m_state = State::Idle;
        m_engine.gestureEnded(GestureType::Pan, point);
        break;
    case State::LongPress:
        m_state = State::Idle;
        m_engine.longPress(LongPressState::Ended, point);
        break;
    case State::TwoFingers:
        // Ends at the last midpoint, not at the lifted finger's point.
        endTwoFingers();
        // The finger left behind does nothing until it is lifted too.
        m_state = m_points.empty() ? State::Idle : State::Ignoring;
        break;
    case State::Ignoring:
    case State::Idle:
        if (m_points.empty())
            m_state = State::Idle;
        break;
    }
}

// A pending press ends without a tap. With the points forgotten, later moves and releases of the
// same fingers are ignored until they are pressed again.
void GestureRecognizer::cancel()
{
    m_holdTimer.cancel();
    if (m_state == State::LongPress)
        m_engine.longPress(LongPressState::Cancelled, m_last);
    else if (m_state == State::Pan)
        m_engine.gestureEnded(GestureType::Pan, m_last);
    else if (m_state == State::TwoFingers)
        endTwoFingers();
    m_points.clear();
    m_state = State::Idle;
}

void GestureRecognizer::wheel(double angleDelta, QPointF point)
{
    if (angleDelta == 0)
        return;
    m_engine.gestureBegan(GestureType::Pinch, point);
    // The engine takes a scale factor: a delta of 120 gives 2 to the power 0.25, about 1.19, and
    // -120 gives about 0.84.
    m_engine.zoomBy(std::exp2(angleDelta / 480.0), point);
    m_engine.gestureEnded(GestureType::Pinch, point);
}

} // namespace mapkit
