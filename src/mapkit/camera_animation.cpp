/*
 * Computes the cameras between two end states and delivers them frame by frame through scheduler
 * timers. Each frame turns the clock into a share of the duration, eases it, mixes the two cameras
 * by the result and passes that to the handler, after booking the next frame. The clock starts at
 * construction, not at start(), so a delay between them counts as time gone by. The completion is
 * not called here; the owner takes it and calls it.
 */
#include "mapkit/camera_animation.h"

#include "mapkit/projection.h"

#include <algorithm>

namespace mapkit {

namespace {

// Cubic Bézier timing curve through (0,0), (x1,y1), (x2,y2), (1,1).
double bezier(double t, double x1, double y1, double x2, double y2)
{
    auto curve = [](double s, double a, double b) {
        return 3 * a * s * (1 - s) * (1 - s) + 3 * b * s * s * (1 - s) + s * s * s;
    };
    // The curve gives both time and progress in terms of s, so s is first found by bisection for
    // the time t, then put into the progress curve. This works because time rises with s when x1
    // and x2 lie from 0 to 1.
    double lo = 0, hi = 1, s = t;
    for (int i = 0; i < 40; ++i) {
        s = (lo + hi) / 2;
        if (curve(s, x1, x2) < t)
            lo = s;
        else
            hi = s;
    }
    return curve(s, y1, y2);
}

} // namespace

double CameraAnimation::eased(AnimationCurve curve, double t)
{
    switch (curve) {
    case AnimationCurve::Linear:
        return t;
    case AnimationCurve::EaseInOut:
        return bezier(t, 0.42, 0, 0.58, 1);
    case AnimationCurve::EaseOut:
        return bezier(t, 0, 0, 0.58, 1);
    case AnimationCurve::EaseIn:
        return bezier(t, 0.42, 0, 1, 1);
    }
    return t;
}

CameraAnimation::CameraAnimation(rx::Scheduler& scheduler, const CameraState& from, const CameraState& to,
                                 Duration duration, AnimationCurve curve,
                                 std::function<void(bool)> completion)
    : m_scheduler(scheduler)
    , m_from(from)
    , m_to(to)
    , m_start(scheduler.now())
    , m_duration(duration)
    , m_curve(curve)
    , m_completion(std::move(completion))
{
    // Turn the short way round.
    double delta = Projection::normalizedBearing(to.bearing) - Projection::normalizedBearing(from.bearing);
    // From 350 to 10 the difference is -340, which becomes 20, so the target is stored as 370.
    // Bearings in between may therefore pass 360.
    if (delta > 180)
        delta -= 360;
    else if (delta < -180)
        delta += 360;
    m_from.bearing = Projection::normalizedBearing(from.bearing);
    m_to.bearing = m_from.bearing + delta;
}

void CameraAnimation::start(FrameHandler onFrame)
{
    m_onFrame = std::move(onFrame);
    m_timer = m_scheduler.postAfter(kFrameInterval, [this] { frame(); });
}

void CameraAnimation::stop()
{
    m_timer.cancel();
}

double CameraAnimation::progressAt(Duration now) const
{
    // Avoids dividing by zero; an animation without duration ends at its first frame.
    if (m_duration.count() <= 0)
        return 1;
    return std::clamp(double((now - m_start).count()) / double(m_duration.count()), 0.0, 1.0);
}

CameraState CameraAnimation::stateAt(double t) const
{
    const double k = eased(m_curve, t);
    auto mix = [k](double x, double y) { return x + (y - x) * k; };
    const QPointF u0 = Projection::unitFromCoordinate(m_from.center);
    const QPointF u1 = Projection::unitFromCoordinate(m_to.center);
    CameraState s;
    // The end takes the target centre directly, which spares it the rounding of a trip through the
    // projection and back.
    s.center = t >= 1 ? m_to.center
                      : Projection::coordinateFromUnit(QPointF(mix(u0.x(), u1.x()), mix(u0.y(), u1.y())));
    s.zoom = mix(m_from.zoom, m_to.zoom);
    s.bearing = mix(m_from.bearing, m_to.bearing);
    s.pitch = mix(m_from.pitch, m_to.pitch);
    s.padding = {mix(m_from.padding.top, m_to.padding.top), mix(m_from.padding.left, m_to.padding.left),
                 mix(m_from.padding.bottom, m_to.padding.bottom),
                 mix(m_from.padding.right, m_to.padding.right)};
    return s;
}

void CameraAnimation::frame()
{
    const double t = progressAt(m_scheduler.now());
    const CameraState state = stateAt(t);
    const bool last = t >= 1;
    // The next frame is booked before this one is heard, so that a handler that ends the animation
    // cancels it.
    if (!last)
        m_timer = m_scheduler.postAfter(kFrameInterval, [this] { frame(); });
    // A copy: the handler may end this animation.
    const FrameHandler onFrame = m_onFrame;
    // The handler may destroy this object, so the call uses only locals and no member may be
    // touched after it.
    if (onFrame)
        onFrame(state, last);
}

} // namespace mapkit
