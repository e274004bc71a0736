#pragma once

#include "mapkit/map_types.h"
#include "rx/cancellable.h"
#include "rx/scheduler.h"

#include <chrono>
#include <functional>

namespace mapkit {

// One camera animation from a camera to another over a duration, on a timing curve, in frames the
// scheduler's timers pace. The centre moves in a straight line on the projected map, and the bearing
// turns the short way round. Ending it early (stop, or destroying it) books no further frame.
class CameraAnimation {
public:
    using Duration = std::chrono::milliseconds;
    // Hears each frame's camera; last is true for the one at the end of the duration, which is the
    // target itself. The handler may end the animation.
    using FrameHandler = std::function<void(const CameraState& state, bool last)>;

    static constexpr Duration kFrameInterval{16};

    // The share of the way covered at t, the share of the duration gone by (both 0 to 1).
    static double eased(AnimationCurve curve, double t);

    CameraAnimation(rx::Scheduler& scheduler, const CameraState& from, const CameraState& to,
                    Duration duration, AnimationCurve curve,
                    std::function<void(bool finished)> completion = {});
    CameraAnimation(const CameraAnimation&) = delete;
    CameraAnimation& operator=(const CameraAnimation&) = delete;

    // Books the first frame, one frame interval from now.
    void start(FrameHandler onFrame);
    void stop();

    // The share of the duration gone by at a time of the scheduler's clock, from 0 to 1.
    double progressAt(Duration now) const;
    // The camera at that share of the duration.
    CameraState stateAt(double progress) const;
    const CameraState& from() const { return m_from; }
    const CameraState& to() const { return m_to; }

    // The caller's completion, handed over once, for the owner to tell how the animation ended.
    std::function<void(bool finished)> takeCompletion() { return std::move(m_completion); }

private:
    void frame();

    rx::Scheduler& m_scheduler;
    CameraState m_from;
    CameraState m_to;
    Duration m_start;
    Duration m_duration;
    AnimationCurve m_curve;
    std::function<void(bool)> m_completion;
    FrameHandler m_onFrame;
    rx::Cancellable m_timer;
};

} // namespace mapkit
