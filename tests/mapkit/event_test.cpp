/*
 * Checks how long event and gesture handlers stay registered on the map engine. A handler can be
 * tied to the map itself, to an owning QObject, to a token cancelled by hand, or to a cancellable
 * handle or set. The tests register counters, trigger camera changes, taps and style loads, and
 * read the counters straight after, so they rely on handlers being called before the triggering
 * call returns.
 */
#include "map_fixture.h"

#include <QObject>

using namespace mapkit;

namespace {

using Events = MapFixture;

// A screen registers its handlers and keeps no token: they stay for as long as the map.
TEST_F(Events, AHandlerWhoseTokenIsDroppedLivesAsLongAsTheMap)
{
    int loaded = 0, cameras = 0, gestures = 0, presses = 0;
    // The returned tokens are dropped at once, so destroying a token must not cancel its handler.
    engine->once(MapEvent::MapLoaded, [&](const MapEventInfo&) { ++loaded; });
    engine->on(MapEvent::CameraChanged, [&](const MapEventInfo&) { ++cameras; });
    engine->onGestureBegan([&](const GestureEvent&) { ++gestures; });
    engine->onGestureEnded([&](const GestureEvent&) { ++gestures; });
    engine->onLongPress([&](LongPressState, QPointF) { ++presses; });
    loadStyle();
    EXPECT_EQ(loaded, 1);
    engine->setCamera(CameraOptions{{}, {}, 16.0, {}, {}});
    engine->setCamera(CameraOptions{{}, {}, 17.0, {}, {}});
    // Just the two camera calls count; the style load before them must not report a camera change.
    EXPECT_EQ(cameras, 2);
    engine->tap({10, 10});
    engine->longPress(LongPressState::Began, {10, 10});
    EXPECT_EQ(gestures, 2);
    EXPECT_EQ(presses, 1);
    loadStyle();
    EXPECT_EQ(loaded, 1) << "once is once";
}

TEST_F(Events, AHandlerWithAnOwnerGoesWithTheOwner)
{
    auto owner = std::make_unique<QObject>();
    int cameras = 0, loaded = 0, gestures = 0;
    engine->on(MapEvent::CameraChanged, owner.get(), [&](const MapEventInfo&) { ++cameras; });
    // The owner is destroyed before a style loads, so this handler must still be at zero at the
    // end.
    engine->once(MapEvent::MapLoaded, owner.get(), [&](const MapEventInfo&) { ++loaded; });
    engine->onGestureBegan(owner.get(), [&](const GestureEvent&) { ++gestures; });
    engine->setCamera(CameraOptions{{}, {}, 16.0, {}, {}});
    engine->tap({10, 10});
    EXPECT_EQ(cameras, 1);
    EXPECT_EQ(gestures, 1);
    owner.reset();
    engine->setCamera(CameraOptions{{}, {}, 17.0, {}, {}});
    engine->tap({10, 10});
    loadStyle();
    EXPECT_EQ(cameras, 1);
    EXPECT_EQ(gestures, 1);
    EXPECT_EQ(loaded, 0);

    // An owner that outlives the map leaves nothing behind to call.
    auto survivor = std::make_unique<QObject>();
    // The map goes first, then the owner, then the token is cancelled: neither of the last two may
    // reach into the destroyed engine. This must stay at the end, since the engine is gone
    // afterwards.
    MapEventToken token = engine->on(MapEvent::CameraChanged, survivor.get(), [&](const MapEventInfo&) {});
    engine.reset();
    survivor.reset();
    token.cancel();
}

TEST_F(Events, AKeptTokenCancelsEarlyAndAsACancellableGoesWithItsHandle)
{
    int byToken = 0, byHandle = 0, bySet = 0, byOwnedToken = 0;
    MapEventToken token = engine->on(MapEvent::CameraChanged, [&](const MapEventInfo&) { ++byToken; });
    // Outlives all the camera changes below, so the owned handler stops because of its token and
    // not its owner.
    QObject owner;
    MapEventToken owned =
        engine->on(MapEvent::CameraChanged, &owner, [&](const MapEventInfo&) { ++byOwnedToken; });
    rx::CancellableSet set;
    engine->on(MapEvent::CameraChanged, [&](const MapEventInfo&) { ++bySet; }).storeIn(set);
    {
        // Held as a cancellable, the registration ends with this scope, after one camera change.
        rx::Cancellable handle =
            engine->on(MapEvent::CameraChanged, [&](const MapEventInfo&) { ++byHandle; });
        engine->setCamera(CameraOptions{{}, {}, 16.0, {}, {}});
    }
    token.cancel();
    owned.cancel();
    engine->setCamera(CameraOptions{{}, {}, 17.0, {}, {}});
    set.cancelAll();
    engine->setCamera(CameraOptions{{}, {}, 18.0, {}, {}});
    EXPECT_EQ(byHandle, 1);
    EXPECT_EQ(byToken, 1);
    EXPECT_EQ(byOwnedToken, 1);
    // The set is cancelled one camera change later than the tokens, hence 2 and not 1.
    EXPECT_EQ(bySet, 2);

    // A handler may cancel itself while it is called.
    int calls = 0;
    // Declared before the handler that captures it by reference, because the handler can be built
    // only once the token it cancels exists as a variable.
    MapEventToken self;
    self = engine->on(MapEvent::CameraChanged, [&](const MapEventInfo&) {
        ++calls;
        self.cancel();
    });
    engine->setCamera(CameraOptions{{}, {}, 15.0, {}, {}});
    engine->setCamera(CameraOptions{{}, {}, 14.0, {}, {}});
    EXPECT_EQ(calls, 1);
}

} // namespace
