/*
 * Drives a gesture recognizer with made-up finger and wheel input and checks both what it reports
 * and what it does to the map's camera. Input goes into the recognizer, which moves the engine's
 * camera; the engine's callbacks then write short words to a shared log that the tests compare as
 * a whole, so order and repeats count too. Time passes only when a test advances the scheduler,
 * which makes the press durations exact. Several tests also run an animation to see which gestures
 * stop it.
 */
#include "map_fixture.h"
#include "mapkit/gesture_recognizer.h"

#include <functional>

using namespace mapkit;
using namespace std::chrono_literals;

namespace {

class Gestures : public MapFixture {
protected:
    void SetUp() override
    {
        // The base set-up must come first, since the recognizer is built on the fixture's engine
        // and the callbacks are registered there.
        MapFixture::SetUp();
        loadStyle();
        gestures = std::make_unique<GestureRecognizer>(*engine, scheduler);
        subs.insert(engine->onGestureBegan(
            [this](const GestureEvent& e) { log.push_back("began " + name(e.type)); }));
        subs.insert(engine->onGestureEnded(
            [this](const GestureEvent& e) { log.push_back("ended " + name(e.type)); }));
        subs.insert(engine->onLongPress([this](LongPressState s, QPointF) {
            log.push_back(s == LongPressState::Began   ? "long began"
                          : s == LongPressState::Ended ? "long ended"
                                                       : "long cancelled");
        }));
    }

    static std::string name(GestureType t)
    {
        switch (t) {
        case GestureType::SingleTap:
            return "tap";
        case GestureType::Pan:
            return "pan";
        case GestureType::Pinch:
            return "pinch";
        case GestureType::Rotate:
            return "rotate";
        }
        return "?";
    }

    std::unique_ptr<GestureRecognizer> gestures;
    std::vector<std::string> log;
    // Declared after the log the callbacks write to, so it is destroyed before the log is.
    rx::CancellableSet subs;
};

TEST_F(Gestures, AQuickStillPressIsATap)
{
    gestures->press(0, {100, 100});
    scheduler.advance(200);
    // A drift of 3 across and 2 down, about 3.6 points, still counts as still; it must neither
    // start a pan nor spoil the tap.
    gestures->move(0, {103, 102});
    gestures->release(0, {103, 102});
    EXPECT_EQ(log, (std::vector<std::string>{"began tap", "ended tap"}));
}

TEST_F(Gestures, HoldingStillIsALongPressEndedOrCancelled)
{
    gestures->press(0, {100, 100});
    // Pins the hold time from both sides: nothing at 499 ms, the long press at exactly 500.
    scheduler.advance(499);
    EXPECT_TRUE(log.empty());
    scheduler.advance(1);
    EXPECT_EQ(log, std::vector<std::string>{"long began"});
    gestures->move(0, {140, 100}); // moving while held does not pan
    gestures->release(0, {140, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"long began", "long ended"}));

    log.clear();
    gestures->press(0, {100, 100});
    scheduler.advance(600);
    // Cancelling stands in for the release, so the log must close with the cancelled state and not
    // the ended one.
    gestures->cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"long began", "long cancelled"}));
}

TEST_F(Gestures, DraggingPansTheMapWithTheFinger)
{
    const QPointF start(100, 300);
    const LatLng under = engine->coordinateFor(start);
    gestures->press(0, start);
    // The first step alone is 50 points long (30, 40). The check below compares with the press
    // point, so this step must move the map too and not be used up in recognizing the pan.
    gestures->move(0, start + QPointF(30, 40));
    gestures->move(0, start + QPointF(60, 80));
    scheduler.advance(1000); // no long press once moving
    gestures->release(0, start + QPointF(60, 80));
    EXPECT_EQ(log, (std::vector<std::string>{"began pan", "ended pan"}));
    const LatLng now = engine->coordinateFor(start + QPointF(60, 80));
    EXPECT_NEAR(now.latitude, under.latitude, 1e-9);
    EXPECT_NEAR(now.longitude, under.longitude, 1e-9);
}

TEST_F(Gestures, TwoFingersPinchAndRotate)
{
    const double zoom = engine->cameraState().zoom;
    gestures->press(0, {145, 422});
    gestures->press(1, {245, 422});
    // The gap grows from 100 to 200 points, and a doubled scale is one zoom level, log2(200 / 100)
    // = 1. The fingers stay on one horizontal line, so no turn may be logged.
    gestures->move(1, {345, 422}); // twice as far apart
    gestures->release(1, {345, 422});
    gestures->release(0, {145, 422});
    EXPECT_NEAR(engine->cameraState().zoom, zoom + 1, 1e-9);
    EXPECT_EQ(log, (std::vector<std::string>{"began pinch", "ended pinch"}));

    log.clear();
    gestures->press(0, {195, 322});
    gestures->press(1, {195, 522});
    // The second finger goes from 200 points below the first to 200 points right of it. With the
    // distance unchanged, no pinch may be logged.
    gestures->move(1, {395, 322}); // a quarter turn, the same distance apart
    gestures->release(0, {195, 322});
    gestures->release(1, {395, 322});
    EXPECT_EQ(log, (std::vector<std::string>{"began rotate", "ended rotate"}));
    // The remainder takes whole turns out, so 90, 450 and -270 all pass.
    EXPECT_NEAR(std::remainder(engine->cameraState().bearing - 90, 360.0), 0, 1e-6);
}

TEST_F(Gestures, APanPinchOrRotationThatBeginsStopsTheRunningEaseAndKeepsTheFingersMove)
{
    struct Case {
        const char* name;
        std::function<void(GestureRecognizer&)> begin, end;
    };
    const std::vector<Case> cases{
        {"pan",
         [](GestureRecognizer& g) {
             g.press(0, {100, 300}), g.move(0, {100, 500});
         },
         [](GestureRecognizer& g) {
             g.release(0, {100, 500});
         }},
        {"pinch",
         [](GestureRecognizer& g) {
             g.press(0, {145, 422}), g.press(1, {245, 422}), g.move(1, {345, 422});
         },
         [](GestureRecognizer& g) {
             g.release(1, {345, 422}), g.release(0, {145, 422});
         }},
        {"rotate",
         [](GestureRecognizer& g) {
             g.press(0, {195, 322}), g.press(1, {195, 522}), g.move(1, {395, 322});
         },
         [](GestureRecognizer& g) {
             g.release(0, {195, 322}), g.release(1, {395, 322});
         }},
    };
    std::vector<CameraChangeReason> reasons;
    auto changes = engine->on(MapEvent::CameraChanged,
                              [&](const MapEventInfo& e) { reasons.push_back(e.cameraChangeReason); });
    for (const Case& c : cases) {
        // Each case starts from the same camera, because the one before left it panned, zoomed or
        // turned.
        engine->setCamera(CameraOptions{kCity, {}, 15.0, 0.0, 0.0});
        std::vector<bool> finished;
        const LatLng target{kCity.latitude - 0.01, kCity.longitude + 0.01};
        // Linear timing puts the camera a quarter of the way after the 500 ms below, so 1500 ms of
        // the ease are left when the gesture begins.
        engine->easeTo(CameraOptions{target, {}, 14.0, 0.0, {}}, 2000ms, AnimationCurve::Linear,
                       [&](bool done) { finished.push_back(done); });
        scheduler.advance(500);
        // Taken in mid-ease at the spot where the pan presses; no time passes before the press, so
        // it is the place the finger picks up.
        const LatLng underFinger = engine->coordinateFor({100, 300});
        ASSERT_FALSE(reasons.empty()) << c.name;
        EXPECT_EQ(reasons.back(), CameraChangeReason::Animation) << c.name;
        reasons.clear();
        log.clear();

        c.begin(*gestures);
        EXPECT_EQ(log, std::vector<std::string>{"began " + std::string(c.name)});
        EXPECT_FALSE(engine->isAnimating()) << c.name;
        // The ease must report its end once, as not finished, and do so by the time the gesture
        // has begun.
        EXPECT_EQ(finished, std::vector<bool>{false}) << c.name;
        ASSERT_FALSE(reasons.empty()) << c.name;
        // all_of is true for an empty list, which is why the list is first asserted to hold
        // something.
        EXPECT_TRUE(std::all_of(reasons.begin(), reasons.end(), [](CameraChangeReason r) {
            return r == CameraChangeReason::Gesture;
        })) << c.name;
        const CameraState moved = engine->cameraState();
        c.end(*gestures);
        // Longer than the 1500 ms the ease had left, so an ease that had merely been paused or
        // hidden would show up as a moved camera.
        scheduler.advance(3000);
        EXPECT_EQ(engine->cameraState(), moved) << c.name;
        EXPECT_NE(engine->cameraState().center, target) << c.name;
        if (std::string(c.name) == "pan") {
            // The point under the finger stayed under it, 200 points down.
            const LatLng now = engine->coordinateFor({100, 500});
            EXPECT_NEAR(now.latitude, underFinger.latitude, 1e-9);
            EXPECT_NEAR(now.longitude, underFinger.longitude, 1e-9);
        }
    }
}

TEST_F(Gestures, ATapOrALongPressLeavesTheEaseRunning)
{
    engine->easeTo(CameraOptions{{}, {}, 16.0, {}, {}}, 2000ms);
    scheduler.advance(100);
    gestures->press(0, {100, 100});
    gestures->release(0, {100, 100});
    gestures->press(0, {100, 100});
    // The second press is held past the 500 ms mark, so one running ease meets both a tap and a
    // long press.
    scheduler.advance(600);
    gestures->release(0, {100, 100});
    EXPECT_EQ(log, (std::vector<std::string>{"began tap", "ended tap", "long began", "long ended"}));
    EXPECT_TRUE(engine->isAnimating());
    // With the 700 ms already gone this passes the ease's 2000 ms, so the zoom must have arrived
    // at its target.
    scheduler.advance(2000);
    EXPECT_DOUBLE_EQ(engine->cameraState().zoom, 16);
}

TEST_F(Gestures, TheWheelZoomsAboutThePointer)
{
    const QPointF at(50, 100);
    const LatLng under = engine->coordinateFor(at);
    const double zoom = engine->cameraState().zoom;
    // A turn of 480 is worth one whole level. The pointer is well away from the middle of the
    // view, so zooming about the middle would shift the place under it and fail the checks below.
    gestures->wheel(480, at);
    EXPECT_NEAR(engine->cameraState().zoom, zoom + 1, 1e-9);
    const LatLng now = engine->coordinateFor(at);
    EXPECT_NEAR(now.latitude, under.latitude, 1e-9);
    EXPECT_NEAR(now.longitude, under.longitude, 1e-9);
}

} // namespace
