#include "guidance_fixture.h"

#include "platform/console_capture.h"

using namespace guidance_test;

namespace {

class EngineTest : public GuidanceFixture {};

TEST_F(EngineTest, FirstFixOnlySpeaksTheFirstInstructionAndSlowFixesAddUp)
{
    start(journey(straightRide()));
    fix(at(-50));
    EXPECT_EQ(speech->spoken, QStringList{"Head north"});
    EXPECT_TRUE(map.eases.empty());
    EXPECT_TRUE(map.markers.empty());
    ASSERT_TRUE(engine->lastLocation());

    fix(at(-46)); // 4 m: dropped, the older position stays
    EXPECT_DOUBLE_EQ(engine->lastLocation()->latitude, at(-50).latitude);
    EXPECT_TRUE(map.markers.empty());
    fix(at(-43)); // 7 m from the kept one
    EXPECT_DOUBLE_EQ(engine->lastLocation()->latitude, at(-43).latitude);
    ASSERT_EQ(map.markers.size(), 1u);
    EXPECT_EQ(map.travelled.size(), 1u);
}

TEST_F(EngineTest, CameraFollowsAfterTheFixWithTheHeadingOfTravel)
{
    start(journey(straightRide()));
    fix(at(0));
    engine->locationUpdate(at(10));
    EXPECT_TRUE(map.eases.empty()); // queued, not inside the fix
    scheduler.runUntilIdle();
    ASSERT_EQ(map.eases.size(), 1u);
    EXPECT_NEAR(map.eases[0].bearing, 360, 1e-9);
    EXPECT_EQ(map.eases[0].topInset, 300);
    EXPECT_EQ(map.eases[0].pitch, 45);
    EXPECT_EQ(map.eases[0].zoom, 14);
    EXPECT_EQ(map.eases[0].durationMs, 500);
    EXPECT_NEAR(map.markers.back().second, 360, 1e-9);

    map.bearing = 358; // within 3 degrees: the camera keeps its bearing
    fix(at(20));
    EXPECT_EQ(map.eases.back().bearing, 358);

    engine->trackingUserLocation(false);
    EXPECT_EQ(map.markerVisible, false);
    const auto eases = map.eases.size();
    fix(at(30));
    EXPECT_EQ(map.eases.size(), eases);
    EXPECT_EQ(map.markers.size(), 3u); // the hidden marker still moves
}

TEST_F(EngineTest, ARideSpeaksEveryPromptOnceInOrderAndArrives)
{
    start(journey(straightRide()));
    std::optional<bool> arrival;
    auto sub = arrived->publisher().sink([&](bool v) { arrival = v; });
    for (double north = 0; north <= 300 && !store->isFinished(); north += 7) {
        fix(at(north));
        finishSpeaking();
    }
    EXPECT_TRUE(store->isFinished());
    EXPECT_EQ(arrival, true);
    EXPECT_TRUE(map.stopped);
    EXPECT_TRUE(map.markerRemoved);
    EXPECT_EQ(speech->spoken,
              (QStringList{"Head north", "In 90 meters Keep ahead", "Keep ahead", "In 90 meters Bear left",
                           "Bear left", "In 80 meters You have arrived", "You have arrived"}));
    EXPECT_EQ(store->userDirection()->instruction, "You have arrived");

    // Later fixes change nothing and say nothing, near the end, past it or off the route.
    const int passed = store->passedPoint();
    const double forward = store->userDirection()->distanceForward;
    const QString time = store->remainTime();
    const QString left = store->remainDistance();
    for (const auto& later : {at(310), at(400), at(150, 200)}) {
        fix(later);
        finishSpeaking();
    }
    EXPECT_EQ(speech->spoken.size(), 7);
    EXPECT_EQ(store->passedPoint(), passed);
    EXPECT_EQ(store->userDirection()->distanceForward, forward);
    EXPECT_EQ(store->remainTime(), time);
    EXPECT_EQ(store->remainDistance(), left);
    EXPECT_TRUE(search.searches.empty()) << "no new route after arrival";
}

TEST_F(EngineTest, TheFinalInstructionIsSpokenOnceEvenWhenTheArrivalActionsRunAgain)
{
    start(journey(straightRide()));
    for (double north = 0; north <= 300 && !store->isFinished(); north += 7) {
        fix(at(north));
        finishSpeaking();
    }
    ASSERT_TRUE(store->isFinished());
    EXPECT_TRUE(engine->showArrivedViewWarningIfReachDestination(at(300)));
    engine->showArrivedViewWarning();
    finishSpeaking();
    EXPECT_EQ(speech->spoken.count("You have arrived"), 1) << speech->spoken.join(" | ").toStdString();
}

TEST_F(EngineTest, TheLeavingPromptWaitsWhileAnotherPromptIsQueuedAndFollowsOnALaterFix)
{
    start(journey(straightRide()));
    fix(at(0)); // "Head north" is still being spoken from here on
    for (double north = 7; north <= 35; north += 7)
        fix(at(north));
    EXPECT_EQ(store->lumraSpeech().speechTextList(), QStringList{"Head north"});

    finishSpeaking();
    fix(at(42));
    finishSpeaking();
    fix(at(49));
    finishSpeaking();
    ASSERT_EQ(speech->spoken.size(), 2) << speech->spoken.join(" | ").toStdString();
    EXPECT_EQ(speech->spoken[1], "In 60 meters Keep ahead") << "measured at the fix that speaks it";
}

TEST_F(EngineTest, ConsoleLinesWriteCoordinatesAsShortAsTheyReadBack)
{
    start(journey(straightRide(), model::JourneyTransportType::publicTransport));
    platform::ConsoleCapture console;
    fix(at(0));
    fix(at(150, 200));
    const QString lines = console.lines().join("\n");
    EXPECT_TRUE(lines.contains(" from -37.8,144.96 to ")) << lines.toStdString();
    EXPECT_FALSE(lines.contains("37.799999")) << lines.toStdString();
}

TEST_F(EngineTest, StepIsPassedOnMovingAwayFromItsPointAndNothingIsSpokenThen)
{
    start(journey(straightRide()));
    fix(at(0));
    fix(at(6));
    ASSERT_TRUE(store->userDirection());
    // The first instruction's point was closest at the first processed fix; moving on passes it.
    EXPECT_EQ(store->passedPoint(), 1);
    EXPECT_EQ(store->userDirection()->instruction, "Keep ahead");
    EXPECT_EQ(speech->spoken, QStringList{"Head north"});
}

TEST_F(EngineTest, LeavingTheRouteAsksOnceForANewRouteAndAdoptsIt)
{
    start(journey(straightRide()));
    fix(at(0));
    fix(at(50));
    fix(at(150, 80)); // far east of the segment
    EXPECT_EQ(store->rerouteRequests().value(), 1);
    EXPECT_TRUE(store->isRerouting());
    ASSERT_EQ(search.searches.size(), 1u);
    EXPECT_EQ(search.searches[0].transportTypes, "bicycle");

    // While rerouting steps are not tracked, but the camera and marker still follow.
    const int passed = store->passedPoint();
    const auto markers = map.markers.size();
    fix(at(150, 120));
    EXPECT_EQ(store->passedPoint(), passed);
    EXPECT_EQ(map.markers.size(), markers + 1);
    EXPECT_EQ(search.searches.size(), 1u);

    model::Journey bus;
    bus.transportType = model::JourneyTransportType::publicTransport;
    bus.routeId = QStringLiteral("bus");
    model::Journey ride;
    ride.transportType = model::JourneyTransportType::cycle;
    ride.routeId = QStringLiteral("route-2");
    ride.directions = {step("Head west", 150, 250, 50), step("Arrive", 300, 0, 0)};
    search.searches[0].answer->send(model::JourneyRoutes{{bus, ride}, {}, {}});
    scheduler.runUntilIdle();
    EXPECT_EQ(store->journeyDetailItem()->routeId, "route-2");
    EXPECT_TRUE(store->isReroute());
    EXPECT_FALSE(store->isRerouting());
    EXPECT_EQ(store->passedPoint(), 0);
    EXPECT_EQ(store->userDirection()->instruction, "Head west");
    EXPECT_EQ(store->rerouteRequests().value(), 1);

    // The completion sets the counter back, cancelling the finishing search from inside itself.
    search.searches[0].answer->finish();
    scheduler.runUntilIdle();
    EXPECT_EQ(store->rerouteRequests().value(), 0);
    store->requestReroute();
    EXPECT_EQ(search.searches.size(), 2u);
}

// A rider who leaves the route and keeps away from it: one request while its answer is awaited, however
// many fixes are off; a new one only after the new route has come and been taken over by the map, and
// only from a position off that new route.
TEST_F(EngineTest, ANewRouteIsAskedForAgainOnlyOnceTheLastHasComeAndThePositionIsOffIt)
{
    start(journey(straightRide()));
    fix(at(0));
    fix(at(50));
    fix(at(150, 80));
    ASSERT_EQ(search.searches.size(), 1u);
    for (int north = 155; north <= 200; north += 5)
        fix(at(north, 80 + (north - 150)));
    EXPECT_EQ(search.searches.size(), 1u) << "a dozen fixes off the route while the answer is awaited";

    // The new route runs north from where the rider asked; the map takes it over.
    const auto stepAt = [](const QString& instruction, double north, double east, double remaining) {
        model::Direction d = step(instruction, north, remaining, qint64(remaining / 5));
        const auto l = at(north, east);
        d.lat = l.latitude;
        d.lon = l.longitude;
        d.location = model::Coordinate{d.lat, d.lon, -1, -1};
        return d;
    };
    model::Journey ride;
    ride.transportType = model::JourneyTransportType::cycle;
    ride.routeId = QStringLiteral("route-2");
    ride.directions = {stepAt("Head north", 150, 80, 400), stepAt("Keep ahead", 350, 80, 200),
                       stepAt("Arrive", 550, 80, 0)};
    search.searches[0].answer->send(model::JourneyRoutes{{ride}, {}, {}});
    scheduler.runUntilIdle();
    search.searches[0].answer->finish();
    scheduler.runUntilIdle();
    ASSERT_TRUE(store->isReroute());
    fix(at(205, 130));
    EXPECT_EQ(search.searches.size(), 1u) << "not before the map has taken the new route over";
    store->setIsNeedUpdateAfterRerouting(true);
    store->setFlatPassedPoint(0);
    store->setIsReroute(false);

    // On the new route: nothing asked; off it again: the second request.
    for (int north = 210; north <= 260; north += 10)
        fix(at(north, 80));
    EXPECT_EQ(search.searches.size(), 1u);
    fix(at(260, 300));
    EXPECT_EQ(search.searches.size(), 2u);
    fix(at(262, 320));
    EXPECT_EQ(search.searches.size(), 2u);
}

TEST_F(EngineTest, PublicTransportIsNeverRerouted)
{
    start(journey(straightRide(), model::JourneyTransportType::publicTransport));
    platform::ConsoleCapture console;
    fix(at(0));
    fix(at(150, 200));
    EXPECT_EQ(store->rerouteRequests().value(), 0);
    EXPECT_TRUE(console.lines().join("\n").contains("TOO FAR CHECK LOCATION"));
}

// Whether one position asks for a new route, decided by the engine alone (no map): away from the
// line between two step points, or away from the drawn route itself (here a detour east of a
// straight run of step points), but never on a public-transport journey.
TEST_F(EngineTest, OnePositionAsksOnceForANewRouteWhenItLeavesEitherLineUnlessOnPublicTransport)
{
    using Type = model::JourneyTransportType;
    enum class Route { straight, detourEast };
    struct Case {
        Route route;
        double north, east;
        Type type;
        bool background;
        bool reroutes;
    };
    const Case cases[] = {
        {Route::straight, 50, 0, Type::cycle, false, false},
        {Route::straight, 50, 20, Type::cycle, false, false}, // within the deviation
        {Route::straight, 150, 80, Type::cycle, false, true},
        {Route::straight, 150, 80, Type::cycle, true, true},
        {Route::straight, 150, 80, Type::walk, false, true},
        {Route::straight, 150, 80, Type::publicTransport, false, false},
        {Route::straight, 150, 80, Type::publicTransport, true, false},
        {Route::detourEast, 60, 0, Type::cycle, false, true},
        {Route::detourEast, 60, 0, Type::cycle, true, true},
        {Route::detourEast, 60, 0, Type::publicTransport, false, false},
        // On the drawn detour, but far from the line between its step points: either line decides.
        {Route::detourEast, 60, 150, Type::cycle, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.route) << " " << c.north << "," << c.east << " "
                                        << int(c.type) << (c.background ? " background" : ""));
        auto item = journey(straightRide(), c.type);
        if (c.route == Route::detourEast) {
            const auto p = [](double north, double east) {
                const auto l = at(north, east);
                return model::Coordinate{l.latitude, l.longitude, -1, -1};
            };
            item->journeyTripChain[0].leg.encodedPolyline =
                QString::fromStdString(encodePolyline({p(0, 0), p(100, 150), p(200, 150), p(300, 0)}));
        }
        start(item);
        engine->setMap(nullptr);
        const auto position = [&](const platform::DeviceLocation& l) {
            location.location.send(
                model::Coordinate{l.latitude, l.longitude, l.speed * 3.6, l.horizontalAccuracy});
            if (c.background)
                engine->backgroundLocationUpdate(l, false);
            else
                engine->locationUpdate(l);
            scheduler.runUntilIdle();
        };
        position(at(0));
        position(at(c.north, c.east));
        EXPECT_EQ(store->rerouteRequests().value(), c.reroutes ? 1 : 0);
        EXPECT_EQ(search.searches.size(), c.reroutes ? 1u : 0u);
        search.searches.clear();
    }
}

TEST_F(EngineTest, RelocationOnANewRoutePicksTheSegmentTheUserIsOn)
{
    start(journey(straightRide()));
    store->setIsNeedUpdateAfterRerouting(true);
    // Nearest the second point, but on the segment after it.
    const int index = engine->updatePassedCountAfterReroutingIfNeeded(*store->directions(), at(130), 0);
    EXPECT_EQ(index, 2);
    EXPECT_FALSE(store->isNeedUpdateAfterRerouting());
    EXPECT_EQ(store->userDirection()->instruction, "Bear left");

    store->setIsNeedUpdateAfterRerouting(true);
    EXPECT_EQ(engine->updatePassedCountAfterReroutingIfNeeded(*store->directions(), at(-20), 0), 0);
    store->setIsNeedUpdateAfterRerouting(true);
    EXPECT_EQ(engine->updatePassedCountAfterReroutingIfNeeded(*store->directions(), at(20), 0), 1);
    // At a step point both segments are 0 m away: the tie gives the nearest step itself.
    store->setIsNeedUpdateAfterRerouting(true);
    EXPECT_EQ(engine->updatePassedCountAfterReroutingIfNeeded(*store->directions(), at(100), 0), 1);
    // Without the flag the count is left alone.
    EXPECT_EQ(engine->updatePassedCountAfterReroutingIfNeeded(*store->directions(), at(130), 3), 3);
}

TEST_F(EngineTest, RelocationGivesTheEarlierOfTwoEquallyNearStepPoints)
{
    // Two instructions at one point; the user is on the way to it, and the route then turns back
    // close by, so the later of the two would give another segment.
    start(journey({step("a", 0, 300, 60), step("b", 100, 200, 40), step("c", 100, 200, 40), [] {
                       auto d = step("d", 0, 100, 20);
                       const auto l = at(0, 10);
                       d.lat = l.latitude;
                       d.lon = l.longitude;
                       d.location = model::Coordinate{d.lat, d.lon, -1, -1};
                       return d;
                   }()}));
    store->setIsNeedUpdateAfterRerouting(true);
    EXPECT_EQ(engine->updatePassedCountAfterReroutingIfNeeded(*store->directions(), at(60), 0), 1);
    EXPECT_EQ(store->userDirection()->instruction, "b");
}

TEST_F(EngineTest, TheFixThatPassesAStepReadsTheRemainingTimeOnTheStepItWasOn)
{
    start(journey(
        {step("a", 0, 300, 1200), step("b", 100, 200, 600), step("c", 200, 100, 60), step("d", 300, 0, 0)}));
    const auto directions = *store->directions();
    for (double north = 0; north <= 150 && store->passedPoint() < 2; north += 7) {
        fix(at(north));
        finishSpeaking();
        if (store->passedPoint() != 2)
            continue;
        // The fix at 105 m passed the second step: the time is that of the segment it was on.
        const QString shown = store->remainTime();
        engine->updateRemainTime(at(north), directions, 1);
        EXPECT_EQ(store->remainTime(), shown);
        engine->updateRemainTime(at(north), directions, 2);
        EXPECT_NE(store->remainTime(), shown) << "the two segments give different times here";
    }
    EXPECT_EQ(store->passedPoint(), 2);
}

TEST_F(EngineTest, PassingTheLastStepPointKeepsGuidanceAliveWhenArrivalIsMissed)
{
    tunables.destinationCompleteMeters = 1;
    start(journey(straightRide(), model::JourneyTransportType::publicTransport, 1000));
    for (double north = 3; north <= 400; north += 7) {
        fix(at(north));
        finishSpeaking();
    }
    EXPECT_FALSE(store->isFinished());
    EXPECT_GE(store->passedPoint(), 4);
    EXPECT_EQ(store->userDirection()->instruction, "You have arrived");
}

TEST_F(EngineTest, OneInstructionRouteWorks)
{
    start(journey({step("Ride to the end", 100, 0, 0)}, model::JourneyTransportType::cycle, 100));
    fix(at(0));
    fix(at(40));
    store->setIsNeedUpdateAfterRerouting(true);
    fix(at(60));
    fix(at(80));
    EXPECT_TRUE(store->isFinished());
}

TEST_F(EngineTest, BackgroundPositionsTrackStepsWithoutCameraOrMarkerAndAreIgnoredWhileActive)
{
    start(journey(straightRide()));
    engine->backgroundLocationUpdate(at(0), true);
    EXPECT_FALSE(engine->lastLocation());
    EXPECT_TRUE(speech->spoken.isEmpty());

    engine->backgroundLocationUpdate(at(0), false);
    EXPECT_EQ(speech->spoken, QStringList{"Head north"});
    engine->backgroundLocationUpdate(at(8), false);
    scheduler.runUntilIdle();
    EXPECT_EQ(store->passedPoint(), 1);
    EXPECT_EQ(map.travelled.size(), 1u);
    EXPECT_TRUE(map.eases.empty());
    EXPECT_TRUE(map.markers.empty());
}

TEST_F(EngineTest, EmptyLegChainArrivesAtTheFirstTest)
{
    auto item = journey(straightRide());
    item->journeyTripChain.clear();
    start(item);
    EXPECT_TRUE(engine->showArrivedViewWarningIfReachDestination(std::nullopt));
    EXPECT_TRUE(store->isFinished());
}

TEST_F(EngineTest, RemainingTimeFollowsTheShareOfTheSegmentAhead)
{
    start(journey({step("a", 0, 3000, 600), step("b", 1000, 2000, 400), step("c", 1000, 2000, 300)}));
    const auto directions = *store->directions();
    const QString before = store->remainTime();
    engine->updateRemainTime(at(950), directions, 0);
    EXPECT_EQ(store->remainTime(), before);
    // 50 m of the 1000 m segment left: 400 s plus 5 % of its 200 s.
    engine->updateRemainTime(at(950), directions, 1);
    EXPECT_EQ(store->remainTime(), "6min");
    EXPECT_EQ(store->arrivalTime(), "8:06am");
    // Equal remaining distances: the whole time difference of the segment.
    engine->updateRemainTime(at(1000), directions, 2);
    EXPECT_EQ(store->remainTime(), "6min");
}

} // namespace
