#include "map_fixture.h"
#include "mapkit/gesture_recognizer.h"

using namespace mapkit;

namespace {

class Gestures : public MapFixture {
protected:
    void SetUp() override
    {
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
    rx::CancellableSet subs;
};

TEST_F(Gestures, AQuickStillPressIsATap)
{
    gestures->press(0, {100, 100});
    scheduler.advance(200);
    gestures->move(0, {103, 102});
    gestures->release(0, {103, 102});
    EXPECT_EQ(log, (std::vector<std::string>{"began tap", "ended tap"}));
}

TEST_F(Gestures, HoldingStillIsALongPressEndedOrCancelled)
{
    gestures->press(0, {100, 100});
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
    gestures->cancel();
    EXPECT_EQ(log, (std::vector<std::string>{"long began", "long cancelled"}));
}

TEST_F(Gestures, DraggingPansTheMapWithTheFinger)
{
    const QPointF start(100, 300);
    const LatLng under = engine->coordinateFor(start);
    gestures->press(0, start);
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
    gestures->move(1, {345, 422}); // twice as far apart
    gestures->release(1, {345, 422});
    gestures->release(0, {145, 422});
    EXPECT_NEAR(engine->cameraState().zoom, zoom + 1, 1e-9);
    EXPECT_EQ(log, (std::vector<std::string>{"began pinch", "ended pinch"}));

    log.clear();
    gestures->press(0, {195, 322});
    gestures->press(1, {195, 522});
    gestures->move(1, {395, 322}); // a quarter turn, the same distance apart
    gestures->release(0, {195, 322});
    gestures->release(1, {395, 322});
    EXPECT_EQ(log, (std::vector<std::string>{"began rotate", "ended rotate"}));
    EXPECT_NEAR(std::remainder(engine->cameraState().bearing - 90, 360.0), 0, 1e-6);
}

TEST_F(Gestures, TheWheelZoomsAboutThePointer)
{
    const QPointF at(50, 100);
    const LatLng under = engine->coordinateFor(at);
    const double zoom = engine->cameraState().zoom;
    gestures->wheel(480, at);
    EXPECT_NEAR(engine->cameraState().zoom, zoom + 1, 1e-9);
    const LatLng now = engine->coordinateFor(at);
    EXPECT_NEAR(now.latitude, under.latitude, 1e-9);
    EXPECT_NEAR(now.longitude, under.longitude, 1e-9);
}

} // namespace
