/*
 * Checks what the coordinator does with journeys: showing one in the details card, drawing its
 * legs on the map, clearing it again, and starting guidance for it. Requests go in through the
 * view state's subjects and are taken on the next turn; the results are read from the card store,
 * the map store and a log of flags. The tests also fix how distances between instructions are
 * worked out, how a leg gets its colour, and which map filter a journey selects.
 */
#include "cards_fixture.h"

#include "kit/color_conversion.h"
#include "kit/lumra_ui_color.h"
#include "model/journey_detail_item.h"
#include "platform/string_table.h"

using namespace cardstest;
using map::FilterPOIType;

namespace {

using JourneyPtr = std::shared_ptr<model::JourneyDetailItem>;

class JourneyCardsTest : public CardsFixture {
protected:
    // The unit names used in the expected distance texts, such as "1.00 km" and "0 m", come from
    // this table. It has to live as long as the test that formats them.
    ScopedStringTable m_strings{{{"unit_km", {"km", {}, false}}, {"unit_m", {"m", {}, false}}}};

    // Starts with a forward distance of -1 and the text "as sent". Neither can come out of the
    // calculation, so a step that was left alone is easy to tell from one that was worked out.
    static model::Direction direction(std::optional<double> remainingMeters)
    {
        model::Direction d;
        d.remaining.distanceMeters = remainingMeters;
        d.distanceForward = -1;
        d.distanceForwardString = QStringLiteral("as sent");
        return d;
    }
    // Without a route the leg is drawn in the colour of its type; with one, in the colour of the
    // route.
    static model::JourneyTripChainLegItem leg(qint64 id, model::JourneyLegType type, const QString& polyline,
                                              std::optional<model::Route> route = std::nullopt)
    {
        model::JourneyTripChainLegItem item;
        item.id = id;
        item.type = type;
        item.leg.encodedPolyline = polyline;
        item.route = std::move(route);
        return item;
    }
    // Has ends and a route id, but no directions and no legs; a test adds those it needs.
    static JourneyPtr journey(bool cycleOnly = false)
    {
        auto item = std::make_shared<model::JourneyDetailItem>();
        item->fromDestination = place("from");
        item->toDestination = place("to");
        item->routeId = QStringLiteral("route-7");
        item->isOnlyCycleJourney = cycleOnly;
        return item;
    }
    // The turn is needed because the coordinator takes the request on the next one, not within
    // send().
    void openDetails(const JourneyPtr& item)
    {
        viewState().presentJourneyDetailsCard().send(item);
        turn();
    }

    QStringList m_log;
};

TEST_F(JourneyCardsTest, AtSetUpAJourneyLeftOnTheMapGoesOnTheFirstTurnAndTheChosenPlaceIsCopiedAtOnce)
{
    const auto item = journey();
    // The card store and the map store are given the same journey, as if a screen had been left
    // while it was shown; both have to drop it.
    m_store->setJourneyDetailsItem(item);
    mapStore().setJourneyDetailsItem(item);
    mapStore().setPolylineRoutes(QList<map::PolylineRoute>{});
    mapStore().setPreferCycleStyle(true);
    const auto chosen = place("chosen");
    m_store->setSelectedSearchResult(chosen);
    // Makes sure that the place is not on the map yet, so that the copy found below must come from
    // the set-up.
    ASSERT_FALSE(mapStore().selectedPlace());

    // The coordinator is made directly here, so that the state before the first turn can be
    // checked: the chosen place is copied already, while the old journey is still there.
    makeCoordinator();
    EXPECT_EQ(mapStore().selectedPlace(), chosen);
    EXPECT_EQ(mapStore().journeyDetailsItem(), item);
    turn();
    EXPECT_FALSE(m_store->journeyDetailsItem());
    EXPECT_FALSE(mapStore().journeyDetailsItem());
    EXPECT_FALSE(mapStore().polylineRoutes());
    EXPECT_FALSE(mapStore().preferCycleStyle());
}

TEST_F(JourneyCardsTest, EachInstructionGetsItsDistanceFromThePreviousOneWhenBothAreKnown)
{
    start();
    const auto item = journey();
    // Each forward distance is the previous remaining distance less this step's own: 3500 - 2500 =
    // 1000, then 2500 - 1000 = 1500. The fourth step has no remaining distance, so neither it nor
    // the fifth can be worked out. From 300 to 500 would give -200 and is held at 0, and 500 - 0.4
    // gives 499.6.
    item->directions =
        QList<model::Direction>{direction(3500), direction(2500), direction(1000), direction(std::nullopt),
                                direction(300),  direction(500),  direction(0.4),  direction(std::nullopt)};
    openDetails(item);
    // The number keeps its fraction while the text is rounded, as 499.6 and "500 m" show.
    const struct {
        double forward;
        const char* text;
    } expected[] = {
        {-1, "as sent"},                                       // the first keeps its values
        {1000, "1.00 km"}, {1500, "1.50 km"}, {-1, "as sent"}, // nothing remains to compare with
        {-1, "as sent"}, // nor after a step without a remaining distance
        {0, "0 m"},      // the remaining distance grew: never a negative distance
        {499.6, "500 m"},  {-1, "as sent"},
    };
    // Stops the test here if the sizes differ, since the loop indexes both lists by the same i.
    ASSERT_EQ(item->directions->size(), std::size(expected));
    for (qsizetype i = 0; i < item->directions->size(); ++i) {
        EXPECT_DOUBLE_EQ(item->directions->at(i).distanceForward, expected[i].forward) << i;
        EXPECT_EQ(item->directions->at(i).distanceForwardString, expected[i].text) << i;
    }

    // None, or a single instruction, changes nothing.
    for (const auto& directions :
         {std::optional<QList<model::Direction>>{}, std::optional{QList<model::Direction>{direction(300)}}}) {
        const auto other = journey();
        other->directions = directions;
        openDetails(other);
        // Compares the optionals as a whole, so missing directions must also stay missing and not
        // become an empty list.
        EXPECT_EQ(other->directions, directions);
    }
}

TEST_F(JourneyCardsTest, TheDetailsCardPutsTheJourneyOnTheMapAndClearsItWhenItCloses)
{
    start();
    viewState().setJourneySearchViewPresented(true);
    mapStore().setLastFilterActive(FilterPOIType::parking);
    // Lets the effects of the two changes above run out before the flag log starts.
    settle();
    FlagLog flags(viewState(), m_log, {"journeyDetailsCardPresented", "journeySearchViewPresented"});

    const auto item = journey();
    const QString path = QStringLiteral("_p~iF~ps|U_ulLnnqC_mqNvxq`@");
    // The walk and tram legs share one path, so their expected lines differ in id, type and
    // colours but not in points.
    item->journeyTripChain = {
        leg(4, model::JourneyLegType::walk, path), leg(5, model::JourneyLegType::tram, path, route("96")),
        leg(6, model::JourneyLegType::bus, QStringLiteral("_p~iF~ps|U_")), // ends inside a number
    };
    openDetails(item);
    // Opening the details also hands the journey's route id to the user store.
    EXPECT_EQ(m_userStore.mainRouteId(), "route-7");
    EXPECT_EQ(m_store->journeyDetailsItem(), item);
    EXPECT_EQ(mapStore().journeyDetailsItem(), item);
    ASSERT_TRUE(mapStore().fromToCoordinates());
    EXPECT_EQ(mapStore().fromToCoordinates()->from, item->fromDestination);
    EXPECT_EQ(mapStore().fromToCoordinates()->to, item->toDestination);
    const QList<mapkit::LatLng> points{{38.5, -120.2}, {40.7, -120.95}, {43.252, -126.453}};
    // A leg type's colour keeps its dark shade; a route's colour is the same in both.
    const kit::DynamicColor walk = kit::LumraUIColor::Transport::routeColor(model::JourneyLegType::walk);
    const kit::DynamicColor bus = kit::LumraUIColor::Transport::routeColor(model::JourneyLegType::bus);
    // The tram leg has a route, so it takes the route's colour and no separate dark one. The bus
    // leg's path cannot be decoded, yet the leg stays in the list with its id and colours and no
    // points, so one broken path does not cost the other legs.
    const QList<map::PolylineRoute> expected{
        {4, points, walk.light, model::JourneyLegType::walk, walk.dark},
        {5, points, kit::ColorConversion::fromHex(route("96").hexColor), model::JourneyLegType::tram,
         std::nullopt},
        {6, {}, bus.light, model::JourneyLegType::bus, bus.dark},
    };
    ASSERT_TRUE(mapStore().polylineRoutes());
    EXPECT_EQ(*mapStore().polylineRoutes(), expected);
    EXPECT_FALSE(mapStore().preferCycleStyle());
    EXPECT_EQ(mapStore().filterActive(), FilterPOIType::public_transport);
    // The filter in use changes to public transport, but the remembered one stays at parking:
    // opening a journey must not overwrite it.
    EXPECT_EQ(mapStore().lastFilterActive(), FilterPOIType::parking);
    // One entry proves that the journey search was not lowered when the details opened over it.
    EXPECT_EQ(m_log, QStringList{animated("journeyDetailsCardPresented true")});

    // Closing: everything goes a turn later, the layer stays.
    m_log.clear();
    viewState().setJourneyDetailsCardPresented(false);
    QStringList cleared;
    rx::CancellableSet watching;
    // The animation is read while the value is being delivered, since that is when it tells
    // whether the lines were removed inside an animated change.
    watching.insert(mapStore().polylineRoutesPublisher().dropFirst().sink(
        [&](const std::optional<QList<map::PolylineRoute>>&) {
            cleared.append(viewState().currentAnimation() ? "routes animated" : "routes");
        }));
    // Lowering the flag alone removes nothing yet; the lines are still there until the turn has
    // run.
    EXPECT_TRUE(mapStore().polylineRoutes());
    turn();
    EXPECT_EQ(cleared, QStringList{"routes animated"});
    EXPECT_FALSE(m_store->journeyDetailsItem());
    EXPECT_FALSE(mapStore().journeyDetailsItem());
    EXPECT_FALSE(mapStore().fromToCoordinates());
    EXPECT_FALSE(mapStore().polylineRoutes());
    EXPECT_EQ(mapStore().filterActive(), FilterPOIType::public_transport);
    EXPECT_TRUE(viewState().journeySearchViewPresented());
}

TEST_F(JourneyCardsTest, ACyclingJourneyTakesTheCyclingLayerAndStyleAndAnyOtherPublicTransport)
{
    start();
    // Cycling comes up twice, so the style is checked both when it is switched off by the next
    // journey and when it is switched on again.
    for (const bool cycleOnly : {true, false, true}) {
        // Starts each round from a filter that neither kind of journey selects, so the expected
        // filter cannot be left over from the round before.
        mapStore().setFilterActive(FilterPOIType::parking);
        openDetails(journey(cycleOnly));
        EXPECT_EQ(mapStore().preferCycleStyle(), cycleOnly);
        EXPECT_EQ(mapStore().filterActive(),
                  cycleOnly ? FilterPOIType::cycling : FilterPOIType::public_transport);
        // A journey without legs gives an empty list and not an unset one; unset means that no
        // journey is on the map.
        EXPECT_EQ(mapStore().polylineRoutes(), QList<map::PolylineRoute>{});
    }
    viewState().setJourneyDetailsCardPresented(false);
    settle();
    EXPECT_FALSE(mapStore().preferCycleStyle());
}

TEST_F(JourneyCardsTest, TheMapErrorCardFollowsTheErrorAndThePickerOpensAnimated)
{
    start();
    FlagLog flags(viewState(), m_log, {"mapLoadingErrorPresented", "pickerDateTimePresented"});
    viewState().mapLoadingError().send(QStringLiteral("style failed"));
    // The error is raised and withdrawn before any turn runs. Both steps must still appear in the
    // log, in order.
    viewState().mapLoadingError().send(std::nullopt);
    viewState().presentPickerDateTimeView().send();
    settle();
    EXPECT_EQ(m_log, (QStringList{animated("mapLoadingErrorPresented true"),
                                  animated("mapLoadingErrorPresented false"),
                                  animated("pickerDateTimePresented true")}));
}

TEST_F(JourneyCardsTest, EachGuidanceEndsThePreviousOneAndLeavesTheScreensMapAsItIs)
{
    start();
    FlagLog flags(viewState(), m_log, {"turnbyTurnNavigationPresented"});
    const auto first = journey();
    // The second journey is a cycling one, so the checks on the screen's map at the end would
    // notice if its style or layer were applied there.
    const auto second = journey(true);
    viewState().presentTbTNavigation().send(first);
    turn();
    ASSERT_EQ(m_fakes.guidance.made.size(), 1);
    const auto guidance = m_fakes.guidance.made[0];
    EXPECT_EQ(guidance->journeyDetailItem, first);
    EXPECT_FALSE(guidance->isReroute);
    EXPECT_FALSE(guidance->isRerouting);
    EXPECT_EQ(m_store->turnByTurnNavigationStore(), guidance);
    // value(0) gives a default value if nothing was made, where an index would be out of range;
    // the comparison then decides.
    EXPECT_EQ(m_store->turnByTurnNavigationState(), m_fakes.guidance.madeViewStates.value(0));
    EXPECT_EQ(m_log, QStringList{animated("turnbyTurnNavigationPresented true")});

    viewState().presentTbTNavigation().send(second);
    turn();
    // The first guidance is reset exactly once, when the second one takes its place in the card
    // store.
    EXPECT_EQ(guidance->resetCount, 1);
    ASSERT_EQ(m_fakes.guidance.made.size(), 2);
    EXPECT_EQ(m_store->turnByTurnNavigationStore(), m_fakes.guidance.made[1]);
    ASSERT_EQ(m_fakes.guidance.madeViewStates.size(), 2);
    EXPECT_EQ(m_store->turnByTurnNavigationState(), m_fakes.guidance.madeViewStates[1]);
    // The screen's own map is left as it is.
    EXPECT_EQ(mapStore().mapType(), map::MapStoreType::publicTransport);
    EXPECT_FALSE(mapStore().journeyDetailsItem());
}

} // namespace
