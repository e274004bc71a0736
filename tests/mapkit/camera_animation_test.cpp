/*
 * Drives the camera animation on a virtual clock, so that frame times, progress and stopping can
 * be checked exactly without waiting. An animation is built from a start, a target, a duration and
 * a curve. Starting it books frames on the scheduler, and the callback receives a camera state and
 * a flag for the last frame. Progress and interpolation are also checked without starting it, and
 * the completion is taken out and called by the caller.
 */
#include "mapkit/camera_animation.h"
#include "rx/virtual_scheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace mapkit;
using namespace std::chrono_literals;

namespace {

TEST(CameraAnimation, CurvesRunFromStartToEndAndShapeTheMiddle)
{
    struct Case {
        AnimationCurve curve;
        double low, high; // the share covered at half the time
    };
    // Linear and ease-in-out pass through exactly one half at half time. Ease-in lags behind and
    // ease-out runs ahead, so those two are given a range instead of one value.
    for (const Case& c : {Case{AnimationCurve::Linear, 0.5, 0.5}, Case{AnimationCurve::EaseInOut, 0.5, 0.5},
                          Case{AnimationCurve::EaseIn, 0.2, 0.4}, Case{AnimationCurve::EaseOut, 0.6, 0.8}}) {
        EXPECT_NEAR(CameraAnimation::eased(c.curve, 0), 0, 1e-9) << int(c.curve);
        EXPECT_NEAR(CameraAnimation::eased(c.curve, 1), 1, 1e-9) << int(c.curve);
        const double half = CameraAnimation::eased(c.curve, 0.5);
        EXPECT_GE(half, c.low - 1e-6) << int(c.curve);
        EXPECT_LE(half, c.high + 1e-6) << int(c.curve);
        // Walks the curve in steps of 0.05 and requires that it doesn't turn back; the slack of
        // 1e-9 absorbs rounding.
        double previous = 0;
        for (int i = 1; i <= 20; ++i) {
            const double k = CameraAnimation::eased(c.curve, i / 20.0);
            EXPECT_GE(k, previous - 1e-9) << int(c.curve) << " at " << i;
            previous = k;
        }
    }
}

TEST(CameraAnimation, FramesComeAtTheFrameIntervalAndTheLastIsTheTarget)
{
    rx::VirtualScheduler scheduler;
    // From 350 to 10 the short way is 20 degrees forwards, so the target is held as 370.
    // Interpolating towards 10 would swing 340 degrees back.
    const CameraState from{{-37.8, 144.9}, {}, 10, 350, 0};
    const CameraState to{{-37.9, 145.0}, EdgeInsets{0, 0, 200, 0}, 14, 10, 40};
    CameraAnimation animation(scheduler, from, to, 100ms, AnimationCurve::Linear);
    EXPECT_DOUBLE_EQ(animation.to().bearing, 370) << "the bearing turns the short way";

    struct Frame {
        std::chrono::milliseconds at;
        CameraState state;
        bool last;
    };
    std::vector<Frame> frames;
    animation.start([&](const CameraState& s, bool last) { frames.push_back({scheduler.now(), s, last}); });
    // Starting doesn't call back at once; the first frame comes one interval later.
    EXPECT_TRUE(frames.empty());
    // Runs far past the 100 ms, so a frame booked after the last would show up in the count.
    scheduler.advance(1000);
    ASSERT_EQ(frames.size(), 7u); // 16, 32, ... 96, then 112, past the end
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].at, CameraAnimation::kFrameInterval * int(i + 1));
        EXPECT_EQ(frames[i].last, i + 1 == frames.size());
    }
    // The third frame is at 48 ms of 100, a share of 0.48: zoom 11.92 and bottom padding 96.
    EXPECT_NEAR(frames[2].state.zoom, 10 + 4 * 0.48, 1e-9);
    EXPECT_NEAR(frames[2].state.padding.bottom, 200 * 0.48, 1e-9);
    const CameraState& end = frames.back().state;
    EXPECT_EQ(end.center, to.center);
    EXPECT_DOUBLE_EQ(end.zoom, 14);
    EXPECT_DOUBLE_EQ(end.pitch, 40);
    EXPECT_DOUBLE_EQ(end.bearing, 370) << "the owner keeps the bearing in range";
}

TEST(CameraAnimation, ProgressIsClampedAndTheCentreMovesStraightOnTheMap)
{
    rx::VirtualScheduler scheduler;
    // Moves the clock off zero first. Progress takes times on the scheduler's clock, so 1050 ms is
    // 50 of 200 ms, or 0.25, and 900 ms lies before the start and gives 0.
    scheduler.advance(1000);
    const CameraState from{{0, 0}, {}, 4, 0, 0};
    const CameraState to{{60, 40}, {}, 4, 0, 0};
    const CameraAnimation animation(scheduler, from, to, 200ms, AnimationCurve::Linear);
    EXPECT_DOUBLE_EQ(animation.progressAt(900ms), 0);
    EXPECT_DOUBLE_EQ(animation.progressAt(1050ms), 0.25);
    EXPECT_DOUBLE_EQ(animation.progressAt(5000ms), 1);
    // Half way on the projected map, which is not half way in latitude.
    const CameraState half = animation.stateAt(0.5);
    EXPECT_NEAR(half.center.longitude, 20, 1e-9);
    // The projection stretches latitudes towards the poles, so the midpoint of 0 and 60 on the map
    // lies north of 30.
    EXPECT_GT(half.center.latitude, 30.5);
    EXPECT_LT(half.center.latitude, 60);
}

TEST(CameraAnimation, StoppingOrEndingItInAFrameBooksNoMoreFrames)
{
    rx::VirtualScheduler scheduler;
    const CameraState from{{0, 0}, {}, 4, 0, 0};
    const CameraState to{{1, 1}, {}, 8, 0, 0};

    int frames = 0;
    CameraAnimation stopped(scheduler, from, to, 1000ms, AnimationCurve::EaseOut);
    stopped.start([&](const CameraState&, bool) { ++frames; });
    // Frames fall at 16 and 32 ms; the one due at 48 must not come after the stop.
    scheduler.advance(40);
    stopped.stop();
    scheduler.advance(2000);
    EXPECT_EQ(frames, 2);

    frames = 0;
    // The callback destroys the animation from within its own frame. Whatever runs after the
    // callback returns must therefore not touch the animation's members.
    auto ended = std::make_unique<CameraAnimation>(scheduler, from, to, 1000ms, AnimationCurve::EaseOut);
    ended->start([&](const CameraState&, bool) {
        ++frames;
        ended.reset();
    });
    scheduler.advance(2000);
    EXPECT_EQ(frames, 1);
}

TEST(CameraAnimation, TheCompletionIsHandedOverOnce)
{
    rx::VirtualScheduler scheduler;
    std::vector<bool> told;
    CameraAnimation animation(scheduler, {}, {}, 100ms, AnimationCurve::Linear,
                              [&](bool finished) { told.push_back(finished); });
    // Taking the completion empties the animation's copy, so whoever takes it is the one to call
    // it and it can't be told twice.
    auto completion = animation.takeCompletion();
    ASSERT_TRUE(completion);
    EXPECT_FALSE(animation.takeCompletion());
    completion(false);
    EXPECT_EQ(told, std::vector<bool>{false});
}

} // namespace
