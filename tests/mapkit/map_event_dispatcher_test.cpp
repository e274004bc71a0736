/*
 * Checks how events travel from a send to the handlers registered for them, including handlers
 * that change the dispatcher while it is delivering. Delivery happens inside the send call, so the
 * tests need no event loop and look at the results straight afterwards. Handlers note their calls
 * in captured locals, which have to outlive the sends. The later tests deal with lifetimes: of an
 * owner, of a token and of the dispatcher itself.
 */
#include "mapkit/map_event_dispatcher.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>

#include <memory>

using namespace mapkit;

namespace {

TEST(MapEventDispatcher, EachEventReachesItsOwnHandlersInOrderWithItsDetails)
{
    MapEventDispatcher events;
    QStringList heard;
    // The returned token is dropped here and the handler stays registered, so cancelling takes an
    // explicit call or the end of an owner.
    events.on(MapEvent::CameraChanged, nullptr, [&](const MapEventInfo& info) {
        heard << QStringLiteral("a %1").arg(int(info.cameraChangeReason));
    });
    events.on(MapEvent::MapLoadingError, nullptr,
              [&](const MapEventInfo& info) { heard << QStringLiteral("error ") + info.message; });
    events.on(MapEvent::CameraChanged, nullptr, [&](const MapEventInfo&) { heard << QStringLiteral("b"); });
    events.onGestureBegan(
        nullptr, [&](const GestureEvent& e) { heard << QStringLiteral("began %1").arg(int(e.type)); });
    events.onGestureEnded(
        nullptr, [&](const GestureEvent& e) { heard << QStringLiteral("ended %1").arg(e.point.x()); });
    events.onLongPress(nullptr, [&](LongPressState s, QPointF p) {
        heard << QStringLiteral("press %1 %2").arg(int(s)).arg(p.y());
    });

    events.send(MapEvent::CameraChanged, {}, CameraChangeReason::Gesture);
    events.send(MapEvent::MapLoadingError, QStringLiteral("no style"));
    // Nobody listens for this event, so it must add nothing to the list.
    events.send(MapEvent::MapIdle);
    events.sendGestureBegan({GestureType::Pan, {1, 2}});
    events.sendGestureEnded({GestureType::Pan, {3, 4}});
    events.sendLongPress(LongPressState::Ended, {5, 6});
    // The digits are enum values: Gesture is 2, Pan is 1 and Ended is 1. Renumbering those enums
    // changes the expected text.
    EXPECT_EQ(heard, (QStringList{"a 2", "b", "error no style", "began 1", "ended 3", "press 1 6"}));
}

TEST(MapEventDispatcher, OnceIsGoneBeforeItIsCalledSoASendFromInsideItDoesNotRepeatIt)
{
    MapEventDispatcher events;
    int calls = 0;
    // The handler sends the same event again. Were it removed only after returning, the nested
    // send would call it again without end. As it is, the nested send and the later one both find
    // it gone.
    events.once(MapEvent::MapLoaded, nullptr, [&](const MapEventInfo&) {
        ++calls;
        events.send(MapEvent::MapLoaded);
    });
    events.send(MapEvent::MapLoaded);
    events.send(MapEvent::MapLoaded);
    EXPECT_EQ(calls, 1);
}

TEST(MapEventDispatcher, HandlersCancelledDuringASendAreSkippedAndNewOnesWaitForTheNext)
{
    MapEventDispatcher events;
    QStringList heard;
    // Declared ahead of the first handler, which captures it by reference, and filled in once the
    // second handler is registered.
    MapEventToken second;
    events.on(MapEvent::MapIdle, nullptr, [&](const MapEventInfo&) {
        heard << QStringLiteral("first");
        second.cancel();
        events.on(MapEvent::MapIdle, nullptr, [&](const MapEventInfo&) { heard << QStringLiteral("added"); });
    });
    second = events.on(MapEvent::MapIdle, nullptr,
                       [&](const MapEventInfo&) { heard << QStringLiteral("second"); });
    // The first handler cancels the second before its turn and adds a third in the middle of this
    // send, so "first" is all that is heard.
    events.send(MapEvent::MapIdle);
    EXPECT_EQ(heard, QStringList{"first"});
}

TEST(MapEventDispatcher, AnOwnerTakesItsHandlersWithItAndATokenOutlivesTheDispatcher)
{
    auto events = std::make_unique<MapEventDispatcher>();
    auto owner = std::make_unique<QObject>();
    int owned = 0, kept = 0;
    events->onGestureBegan(owner.get(), [&](const GestureEvent&) { ++owned; });
    MapEventToken token = events->onGestureBegan(nullptr, [&](const GestureEvent&) { ++kept; });
    events->sendGestureBegan({GestureType::SingleTap, {}});
    // Destroying the owner drops its handler, so the next send raises only the count of the
    // handler without an owner, from 1 to 2.
    owner.reset();
    events->sendGestureBegan({GestureType::SingleTap, {}});
    EXPECT_EQ(owned, 1);
    EXPECT_EQ(kept, 2);

    // Neither the owner's end nor the token's cancellation reaches a dispatcher that is gone.
    owner = std::make_unique<QObject>();
    events->on(MapEvent::MapIdle, owner.get(), [](const MapEventInfo&) {});
    events.reset();
    owner.reset();
    token.cancel();
}

TEST(MapEventDispatcher, AHandlerThatEndsTheDispatcherStopsTheDelivery)
{
    auto events = std::make_unique<MapEventDispatcher>();
    int later = 0;
    // Destroys the dispatcher while its own send is still on the stack. After this handler
    // returns, delivery has to stop without touching the destroyed object or calling the second
    // handler.
    events->onLongPress(nullptr, [&](LongPressState, QPointF) { events.reset(); });
    events->onLongPress(nullptr, [&](LongPressState, QPointF) { ++later; });
    events->sendLongPress(LongPressState::Began, {});
    EXPECT_EQ(events, nullptr);
    EXPECT_EQ(later, 0);
}

} // namespace
