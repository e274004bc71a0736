/*
 * Checks the values behind a row of journey results: how a journey with its legs, routes and
 * disruptions turns into display texts, identities and a detail item. The journeys come from the
 * fixture's builders and go through JourneyListItem::make, which fills the trip chain, or straight
 * to the leg factory. The tests fix the rounding of minutes, the matching of routes and
 * disruptions by id, and which fields decide that two journeys are the same. The last ones cover
 * enum titles, icons and the colour catalogue, which is shared state and has to be restored after
 * a change.
 */
#include "journeys_fixture.h"

#include "journeys/journey_list_item.h"
#include "journeys/journey_transport_type_display.h"
#include "journeys/journey_trip_chain_leg_item_factory.h"
#include "journeys/route_condition_style.h"
#include "kit/color_catalog.h"
#include "kit/system_color.h"
#include "model/date_selection_type.h"
#include "model/sort_type.h"
#include "model/user_location_result.h"

#include <gtest/gtest.h>

namespace {

using namespace journeys_test;
using journeys::JourneyListItem;
using journeys::JourneyTripChainLegItemFactory;
using model::JourneyLegType;
using model::JourneyTransportType;
using model::RouteCondition;

TEST(JourneyLegItem, WholeMinutesAreAtLeastOneAndRoundHalvesUp)
{
    // The turn lies at the half minute: 89 seconds give 1, 90 give 2 and 150 give 3. Zero and
    // negative lengths are lifted to 1, so no leg reads "0 mins".
    const std::pair<qint64, int> cases[] = {{-5, 1}, {0, 1},  {30, 1},  {59, 1},   {60, 1},
                                            {89, 1}, {90, 2}, {150, 3}, {3600, 60}};
    for (const auto& [seconds, minutes] : cases) {
        EXPECT_EQ(JourneyTripChainLegItemFactory::wholeMinutes(seconds), minutes) << seconds;
        // The same seconds go through make as well, so the leg's own minutes cannot drift from the
        // helper's rounding.
        const auto leg =
            JourneyTripChainLegItemFactory::make(0, moveLeg(JourneyLegType::walk, seconds), {}, {}, {}, {});
        EXPECT_EQ(leg.durationMins, minutes) << seconds;
    }
}

// The clock times are shown cut to the minute; the minutes beside them are those between the times
// shown, whatever the seconds, so a row never reads "10:35am - 10:39am" with "5 mins".
TEST(JourneyListItemTest, TheDurationIsTheMinutesBetweenTheTimesShown)
{
    struct Case {
        const char* departs;
        const char* arrives;
        qint64 durationSec;
        QString departing, arriving, duration;
    };
    // The first two rows are where the rules part. 298 seconds would round to 5, but 10:35 to
    // 10:39 is 4; 260 seconds would round to 4, but 10:35 to 10:40 is 5. In the fourth both times
    // show 10:35, and the difference of 0 is lifted to 1.
    const Case cases[] = {
        {"10:35:01", "10:39:59", 298, "10:35am", "10:39am", "4 mins"},
        {"10:35:50", "10:40:10", 260, "10:35am", "10:40am", "5 mins"},
        {"10:35:00", "10:40:00", 300, "10:35am", "10:40am", "5 mins"},
        {"10:35:10", "10:35:50", 40, "10:35am", "10:35am", "1 min"},
        {"10:59:30", "12:00:29", 3659, "10:59am", "12:00pm", "1 hr 1 min"},
    };
    const QDate day(2024, 3, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.departs);
        auto j = cycleJourney(c.durationSec);
        // A journey time is a moment plus the zone it is shown in. Both parts are UTC here, so the
        // texts match the times in the table.
        j.departingTime = {QDateTime(day, QTime::fromString(c.departs), QTimeZone::utc()), QTimeZone::utc()};
        j.arrivingTime = {QDateTime(day, QTime::fromString(c.arrives), QTimeZone::utc()), QTimeZone::utc()};
        // A leg has times of its own. They are set to the journey's so that the leg's title can be
        // held to the same minutes as the row.
        j.legs[0].departingTime = j.departingTime;
        j.legs[0].arrivingTime = j.arrivingTime;
        const auto item = JourneyListItem::make(j, {}, {}, deviceLocale());
        EXPECT_EQ(item->departingTime(), c.departing);
        EXPECT_EQ(item->arrivingTime(), c.arriving);
        EXPECT_EQ(item->duration(), c.duration);
        ASSERT_EQ(item->journeyTripChain().size(), 1);
        EXPECT_EQ(item->journeyTripChain()[0].title, "Cycle for " + c.duration) << "its leg agrees";
    }
    // A journey whose times are missing or run backwards keeps the duration's own minutes.
    auto j = journey(JourneyTransportType::walk, 150);
    // Arriving a minute before departing leaves no usable span, so the 150 seconds are rounded
    // instead: 2.5 minutes become 3.
    j.arrivingTime.date = j.departingTime.date.addSecs(-60);
    EXPECT_EQ(JourneyListItem::make(j, {}, {}, deviceLocale())->duration(), QStringLiteral("3 mins"));
}

TEST(JourneyLegItem, MovingLegsAreTitledByKindAndMinutesAndNameTheirLastStop)
{
    // The first argument is the leg's position and comes back as its id; the last two come back as
    // the elevation up and down.
    const auto walk = JourneyTripChainLegItemFactory::make(
        2, moveLeg(JourneyLegType::walk, 300, {"Elm St", "Oak St"}), {}, {}, 12.0, 3.0);
    EXPECT_EQ(walk.id, 2);
    EXPECT_EQ(walk.type, JourneyLegType::walk);
    EXPECT_EQ(walk.title, QStringLiteral("Walk for 5 mins"));
    EXPECT_EQ(walk.accessibilityTitle, QStringLiteral("Walk for 5 minutes"));
    // Of the two stops it is the last that is named, being where the leg ends.
    EXPECT_EQ(walk.subtitle, QStringLiteral("To Oak St"));
    EXPECT_EQ(walk.upElevation, 12.0);
    EXPECT_EQ(walk.downElevation, 3.0);

    const auto ride =
        JourneyTripChainLegItemFactory::make(0, moveLeg(JourneyLegType::cycle, 150), {}, {}, {}, {});
    EXPECT_EQ(ride.title, QStringLiteral("Cycle for 3 mins"));
    // Without stops the subtitle is absent, which differs from the empty text a public transport
    // leg can have.
    EXPECT_FALSE(ride.subtitle.has_value());

    const auto drive =
        JourneyTripChainLegItemFactory::make(0, moveLeg(JourneyLegType::drive, 3900), {}, {}, {}, {});
    // 3900 seconds are 65 minutes, split into hours and minutes once past the hour.
    EXPECT_EQ(drive.title, QStringLiteral("Drive for 1 hr 5 mins"));
}

TEST(JourneyLegItem, PublicTransportLegsAreTitledByTheirDeparture)
{
    struct Case {
        std::optional<QString> area;
        std::optional<QString> direction;
        QString subtitle;
    };
    // The bullet appears when both parts are there; one part stands alone. With neither, the
    // subtitle is present but empty.
    const Case cases[] = {
        {QStringLiteral("Platform 2"), QStringLiteral("to Airport"),
         QStringLiteral("Platform 2 • to Airport")},
        {QStringLiteral("Platform 2"), std::nullopt, QStringLiteral("Platform 2")},
        {std::nullopt, QStringLiteral("to Airport"), QStringLiteral("to Airport")},
        {std::nullopt, std::nullopt, QString()},
    };
    for (const Case& c : cases) {
        const auto leg = JourneyTripChainLegItemFactory::make(
            1, rideLeg(JourneyLegType::bus, "r1", {}, c.area, c.direction, "9:10am from Elm St"),
            route("r1", "901"), {}, {}, {});
        EXPECT_EQ(leg.title, QStringLiteral("9:10am from Elm St"));
        // The two spaces after the comma belong to the expected text, so changing them in one
        // place alone breaks this test.
        EXPECT_EQ(leg.accessibilityTitle, QStringLiteral("Take the 901 Bus,  9:10am from Elm St"));
        ASSERT_TRUE(leg.subtitle.has_value()) << c.subtitle.toStdString();
        EXPECT_EQ(*leg.subtitle, c.subtitle);
    }
}

TEST(JourneyLegItem, PublicTransportLegWithoutRouteOrDepartureHasNoTexts)
{
    // This leg gets a route but has no departure, and the one below has a departure but no route.
    // Either gap is enough to drop the three texts together.
    auto noDeparture = moveLeg(JourneyLegType::train, 600, {"A"});
    const auto withoutDeparture =
        JourneyTripChainLegItemFactory::make(0, noDeparture, route("r1", "Pakenham"), {}, {}, {});
    const auto withoutRoute =
        JourneyTripChainLegItemFactory::make(0, rideLeg(JourneyLegType::tram, "gone"), {}, {}, {}, {});
    for (const auto& leg : {withoutDeparture, withoutRoute}) {
        EXPECT_FALSE(leg.title.has_value());
        EXPECT_FALSE(leg.accessibilityTitle.has_value());
        EXPECT_FALSE(leg.subtitle.has_value());
    }
}

// A walk and a bus ride at position 1 are equal, while the same walk at position 2 is not. Code
// that looks for changes by comparing legs will therefore miss a change of content.
TEST(JourneyLegItem, LegsAreEqualByPositionAlone)
{
    const auto a = JourneyTripChainLegItemFactory::make(1, moveLeg(JourneyLegType::walk, 60), {}, {}, {}, {});
    const auto b = JourneyTripChainLegItemFactory::make(1, rideLeg(JourneyLegType::bus, "x"), {}, {}, {}, {});
    const auto c = JourneyTripChainLegItemFactory::make(2, moveLeg(JourneyLegType::walk, 60), {}, {}, {}, {});
    EXPECT_EQ(a, b);
    EXPECT_FALSE(a == c);
}

TEST(JourneyListItemTest, TimesInTheJourneysZoneAndDurationFromMinutes)
{
    auto j = journey(JourneyTransportType::walk, 3600);
    const QTimeZone plusTen(10 * 3600);
    // Only the display zone changes, not the moment: 09:05 UTC is shown as 7:05pm at +10:00.
    j.departingTime.timeZone = plusTen;
    j.arrivingTime.timeZone = plusTen;
    const auto item = JourneyListItem::make(j, {}, {}, deviceLocale());
    EXPECT_EQ(item->departingTime(), QStringLiteral("7:05pm"));
    EXPECT_EQ(item->arrivingTime(), QStringLiteral("8:05pm"));
    EXPECT_EQ(item->duration(), QStringLiteral("1 hr"));
    EXPECT_EQ(
        JourneyListItem::make(journey(JourneyTransportType::walk, 0), {}, {}, deviceLocale())->duration(),
        QStringLiteral("1 min"));
    EXPECT_EQ(
        JourneyListItem::make(journey(JourneyTransportType::walk, 59), {}, {}, deviceLocale())->duration(),
        QStringLiteral("1 min"));
}

TEST(JourneyListItemTest, FirstDisruptedDepartureGivesPossibleDelays)
{
    const auto disrupted =
        journey(JourneyTransportType::publicTransport, 1200,
                {rideLeg(JourneyLegType::train, "t"), rideLeg(JourneyLegType::bus, "b", {"d1"})});
    // The disruption list passed here is empty, yet the label appears: it is enough that a
    // departure names a disruption id. The first ride names none, so the search has to go on to
    // the second.
    EXPECT_EQ(JourneyListItem::make(disrupted, {}, {}, deviceLocale())->routeConditions(),
              QList<RouteCondition>{RouteCondition::possibleDelays});

    const auto calm = journey(JourneyTransportType::publicTransport, 1200,
                              {moveLeg(JourneyLegType::walk, 60), rideLeg(JourneyLegType::train, "t")});
    EXPECT_TRUE(JourneyListItem::make(calm, {}, {}, deviceLocale())->routeConditions().isEmpty());
    // A journey without legs is valid input and gives an empty chain and no conditions.
    const auto empty = JourneyListItem::make(journey(JourneyTransportType::walk, 60), {}, {}, deviceLocale());
    EXPECT_TRUE(empty->routeConditions().isEmpty());
    EXPECT_TRUE(empty->journeyTripChain().isEmpty());
}

TEST(JourneyListItemTest, LegsTakeTheirRouteAndOnlyTheDisruptionsTheyName)
{
    auto j = journey(JourneyTransportType::publicTransport, 1800,
                     {moveLeg(JourneyLegType::walk, 120),
                      rideLeg(JourneyLegType::bus, "b", {"d3", "d1", "missing"}),
                      rideLeg(JourneyLegType::tram, "unknown-route", {"d2"})});
    j.ascent = 40;
    j.descent = 10;
    // Matching is by id. Route "a" and disruption "d4" are used by no leg, while "missing" and
    // "unknown-route" have no counterpart in these lists.
    const auto item = JourneyListItem::make(
        j, {route("a", "1"), route("b", "901")},
        {disruption("d1"), disruption("d2"), disruption("d3"), disruption("d4")}, deviceLocale());
    const auto& chain = item->journeyTripChain();
    ASSERT_EQ(chain.size(), 3);
    EXPECT_EQ(chain[0].id, 0);
    EXPECT_FALSE(chain[0].route.has_value());
    EXPECT_TRUE(chain[0].disruptions.isEmpty());
    ASSERT_TRUE(chain[1].route.has_value());
    EXPECT_EQ(chain[1].route->name, QStringLiteral("901"));
    // Three ids were named and two found; the unknown one is dropped silently.
    ASSERT_EQ(chain[1].disruptions.size(), 2);
    // In the answer's order, not the departure's.
    EXPECT_EQ(chain[1].disruptions[0].id, QStringLiteral("d1"));
    EXPECT_EQ(chain[1].disruptions[1].id, QStringLiteral("d3"));
    // An unknown route leaves the leg in the chain with its route absent, and its disruptions are
    // still matched.
    EXPECT_FALSE(chain[2].route.has_value());
    ASSERT_EQ(chain[2].disruptions.size(), 1);
    EXPECT_EQ(chain[2].disruptions[0].id, QStringLiteral("d2"));
    for (const auto& leg : chain) {
        // The climb is known for the whole journey, so each leg is given the same totals, the bus
        // and tram rides included.
        EXPECT_EQ(leg.upElevation, 40.0);
        EXPECT_EQ(leg.downElevation, 10.0);
    }
}

TEST(JourneyListItemTest, TheSameJourneyFromTwoAnswersSharesOnlyItsIdentityWithoutOrder)
{
    // The third argument is the order index, the one difference between the two journeys. It
    // becomes the "0_" in front of the id.
    const auto first = JourneyListItem::make(cycleJourney(900, 0, 0), {}, {}, deviceLocale());
    const auto second = JourneyListItem::make(cycleJourney(900, 0, 3), {}, {}, deviceLocale());
    EXPECT_NE(first->id(), second->id());
    EXPECT_FALSE(*first == *second);
    EXPECT_EQ(first->idWithNoOrderIndex(), second->idWithNoOrderIndex());
    // The parts are the mode, the seconds, the number of legs and both times in UTC. A change of
    // format here changes which journeys count as the same.
    EXPECT_EQ(first->idWithNoOrderIndex(),
              QStringLiteral("bicycle_900_1_2026-12-14T09:05:00Z_2026-12-14T09:20:00Z"));
    EXPECT_EQ(first->id(), QStringLiteral("0_") + first->idWithNoOrderIndex());
    // A second later is another journey.
    auto later = cycleJourney(900);
    later.departingTime.date = later.departingTime.date.addSecs(1);
    EXPECT_NE(JourneyListItem::make(later, {}, {}, deviceLocale())->idWithNoOrderIndex(),
              first->idWithNoOrderIndex());
}

// De-duplication compares keys rather than the identity texts: the two must agree on every pair.
TEST(JourneyListItemTest, TheSameJourneyKeyAgreesWithTheIdentityWithoutOrder)
{
    const model::Journey base = cycleJourney(900);
    // Works on a copy, so the cases don't affect one another or the base.
    const auto shifted = [&](qint64 departureMs, qint64 arrivalMs) {
        model::Journey j = base;
        j.departingTime.date = j.departingTime.date.addMSecs(departureMs);
        j.arrivingTime.date = j.arrivingTime.date.addMSecs(arrivalMs);
        return j;
    };
    model::Journey otherZone = base;
    // toTimeZone keeps the instant and changes just the zone it is expressed in, so the journey
    // must still count as the same.
    otherZone.departingTime.date = otherZone.departingTime.date.toTimeZone(QTimeZone::utc());
    model::Journey walking = base;
    walking.transportType = JourneyTransportType::walk;
    model::Journey longer = base;
    longer.durationSec += 1;
    model::Journey moreLegs = base;
    moreLegs.legs.append(moveLeg(JourneyLegType::walk, 60));
    model::Journey undated = base;
    undated.departingTime.date = QDateTime();
    // Times count by whole seconds, cut and not rounded. From 09:05:00, 400 ms later is still the
    // same second, and so is an arrival 999 ms later, but 1 ms earlier is 09:04:59 and makes
    // another journey.
    const struct {
        const char* name;
        model::Journey other;
        bool same;
    } cases[] = {
        {"within the same second", shifted(400, 999), true},
        {"the same instant in another zone", otherZone, true},
        {"across a second's boundary", shifted(-1, 0), false},
        {"a second later", shifted(1000, 1000), false},
        {"another mode", walking, false},
        {"a second longer", longer, false},
        {"another leg", moreLegs, false},
        {"no departure time", undated, false},
    };
    const auto first = JourneyListItem::make(base, {}, {}, deviceLocale());
    for (const auto& c : cases) {
        const auto other = JourneyListItem::make(c.other, {}, {}, deviceLocale());
        // Text and key are both held to the same expected answer, so a rule changed in one and not
        // in the other fails on the named case.
        EXPECT_EQ(other->idWithNoOrderIndex() == first->idWithNoOrderIndex(), c.same) << c.name;
        EXPECT_EQ(other->sameJourneyKey() == first->sameJourneyKey(), c.same) << c.name;
    }
    const auto undatedToo = JourneyListItem::make(undated, {}, {}, deviceLocale());
    // An absent time must still give a stable key: two items made from the same undated journey
    // have to match, or duplicates of it would both be kept.
    EXPECT_EQ(undatedToo->sameJourneyKey(),
              JourneyListItem::make(undated, {}, {}, deviceLocale())->sameJourneyKey());
}

TEST(JourneyDetailItemTest, CopiesTheRowAtThisMoment)
{
    auto j = journey(JourneyTransportType::cycle, 1500,
                     {moveLeg(JourneyLegType::cycle, 1200), rideLeg(JourneyLegType::train, "t")});
    j.ascent = 25;
    j.descent = 5;
    const auto row = JourneyListItem::make(j, {route("t", "Lilydale")}, {}, deviceLocale());
    const auto from = std::make_shared<model::UserLocationResult>(
        *model::UserLocationResult::fromUsersLocation(model::Coordinate{-37.8, 144.9}));
    const auto detail = row->makeDetailItem(from, from);

    // Shared pointers compare by address, so this proves that the detail holds the very object
    // passed in and not a copy.
    EXPECT_EQ(detail->fromDestination, from);
    EXPECT_EQ(detail->journeyTripChain.size(), 2);
    EXPECT_EQ(detail->departingTime, row->departingTime());
    EXPECT_EQ(detail->durationInMins, QStringLiteral("25 mins"));
    EXPECT_EQ(detail->distanceMeter, 1234.5);
    EXPECT_TRUE(detail->isCycleJourney);
    // The mode is cycle, but the chain also holds a train leg, so the two flags differ here.
    EXPECT_FALSE(detail->isOnlyCycleJourney);
    // The fixture's journey has no route id, and the detail shows that as empty text.
    EXPECT_EQ(detail->routeId, QString());
    EXPECT_EQ(detail->transportType, JourneyTransportType::cycle);
    EXPECT_EQ(detail->ascentValue, 25);
    EXPECT_EQ(detail->decentValue, 5);
    ASSERT_TRUE(detail->directions.has_value());

    // A label given later by the cycling merge does not reach a detail already made.
    row->setRouteConditions({RouteCondition::fastest});
    EXPECT_TRUE(detail->routeConditions.isEmpty());

    auto walking = journey(JourneyTransportType::walk, 60);
    walking.routeId = QStringLiteral("route-7");
    const auto walk = JourneyListItem::make(walking, {}, {}, deviceLocale())->makeDetailItem(from, from);
    EXPECT_FALSE(walk->isCycleJourney);
    EXPECT_FALSE(walk->isOnlyCycleJourney);
    EXPECT_EQ(walk->routeId, QStringLiteral("route-7"));
}

TEST(JourneyValueTypes, CasesTitlesAndChipContent)
{
    // The order is checked too: departing comes before arriving.
    EXPECT_EQ(model::allDateSelectionTypes(),
              (QList<model::DateSelectionType>{model::DateSelectionType::departAt,
                                               model::DateSelectionType::arriveBy}));
    EXPECT_EQ(model::title(model::DateSelectionType::departAt), QStringLiteral("Depart At"));
    EXPECT_EQ(model::title(model::DateSelectionType::arriveBy), QStringLiteral("Arrive By"));
    EXPECT_FALSE(model::sortTypeFromRawValue(u"sortByFastest").has_value());

    using Display = journeys::JourneyTransportTypeDisplay;
    // These two modes have no picture, so callers must test the optional before reading a name
    // from it.
    EXPECT_FALSE(Display::image(JourneyTransportType::all).has_value());
    EXPECT_FALSE(Display::image(JourneyTransportType::unknown).has_value());
    EXPECT_EQ(Display::image(JourneyTransportType::cycle)->name(), QStringLiteral("Cycle_Icon"));
    EXPECT_EQ(Display::image(JourneyTransportType::drive)->name(), QStringLiteral("Car_Icon"));
    EXPECT_EQ(Display::filterTitle(JourneyTransportType::all), QStringLiteral("All"));
    // The filter title tells the two apart: "All" has a text, the unknown mode an empty one.
    EXPECT_EQ(Display::filterTitle(JourneyTransportType::unknown), QString());
    EXPECT_EQ(journeys::RouteConditionStyle::text(RouteCondition::possibleDelays),
              QStringLiteral("Possible delays"));
    EXPECT_TRUE(journeys::RouteConditionStyle::icon(RouteCondition::possibleDelays).isSystemSymbol());
    // Walks the full list of conditions, so one added later without an icon that exists is
    // reported by its case name.
    for (const RouteCondition condition : model::allRouteConditions())
        EXPECT_TRUE(journeys::RouteConditionStyle::icon(condition).exists())
            << model::caseName(condition).toStdString();
}

TEST(JourneyValueTypes, RouteConditionWithoutItsColourSetIsTintedWithTheLabelColour)
{
    // install replaces the whole catalogue for the process, so the full set is copied first, not
    // just the colour about to go.
    QHash<QString, kit::DynamicColor> saved;
    for (const QString& name : kit::ColorCatalog::names())
        saved.insert(name, *kit::ColorCatalog::named(name));
    auto without = saved;
    without.remove(QStringLiteral("LeastEffort"));
    kit::ColorCatalog::install(without);
    EXPECT_EQ(journeys::RouteConditionStyle::tintColor(RouteCondition::leastEffort),
              kit::SystemColor::label());
    // A colour still in the catalogue keeps its own tint, so the fallback is for the missing name
    // alone.
    EXPECT_EQ(journeys::RouteConditionStyle::tintColor(RouteCondition::fastest), saved.value("Fastest"));
    // The checks above are EXPECTs, which carry on after a failure, so a wrong tint doesn't keep
    // the catalogue from being restored.
    kit::ColorCatalog::install(saved);
}

} // namespace
