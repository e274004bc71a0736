/*
 * Checks the plain values that the journey detail views are drawn from: the chain of legs, the
 * result row, the direction rows, the details card, the leg list and the drag of the expandable
 * card. The builders at the top make legs, directions and cycling items with fixed defaults, and
 * the tests pass them to static functions or to a card built on fakes. Many expectations read a
 * QVariantMap by key, so a renamed key shows up as an empty or zero value. The last group loads
 * the drag object from QML, sets its paddings first, then places it at a rest and sends it drag
 * moves and drag ends.
 */
#include "journey_screen_fakes.h"
#include "journeys_fixture.h"

#include "cards/card_drag.h"
#include "journeys/journey_details_card_state.h"
#include "journeys/journey_details_list.h"
#include "journeys/journey_direction_cell.h"
#include "journeys/journey_list_item.h"
#include "journeys/journey_list_item_row.h"
#include "journeys/journey_trip_chain.h"
#include "kit/duration_formatter.h"
#include "kit/localized_string.h"
#include "kit/ui/modal_presenter.h"
#include "platform/recording_url_opener.h"
#include "stops/disruption_alerts.h"
#include "support/any_clock.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

using namespace journeys;
using namespace journeys_test;
using model::JourneyLegType;

namespace {

// The kind is written both on the chain item and on its inner leg, so code that reads either one
// sees the same value. By default a leg has a title but no route; pass nullopt as the title to get
// the untitled case.
model::JourneyTripChainLegItem leg(qint64 id, JourneyLegType type,
                                   std::optional<model::Route> route = std::nullopt,
                                   std::optional<QString> title = QStringLiteral("title"))
{
    model::JourneyTripChainLegItem item;
    item.id = id;
    item.type = type;
    item.leg.type = type;
    // Every leg has a duration, so a duration hidden in a test comes from the leg's kind or the
    // length of the chain, not from a missing value.
    item.durationMins = 5;
    item.route = std::move(route);
    item.title = std::move(title);
    return item;
}

// Ids are the positions in the list. All legs get the same route, even walks, so a leg without a
// capsule lacks it because of its kind and not for want of a route.
QList<model::JourneyTripChainLegItem> legsOf(const QList<JourneyLegType>& types)
{
    QList<model::JourneyTripChainLegItem> legs;
    for (qsizetype i = 0; i < types.size(); ++i)
        legs.append(leg(i, types[i], route(QStringLiteral("r"), QStringLiteral("86"))));
    return legs;
}

// The action is fixed to left; a test that needs another one overwrites it afterwards, as the
// unknown manoeuvre below does.
model::Direction direction(const QString& instruction, double distanceForward = 0)
{
    model::Direction d;
    d.instruction = instruction;
    d.action = model::DirectionAction::left;
    d.distanceForward = distanceForward;
    return d;
}

// A nullopt and an empty list are different inputs: the first leaves the item without directions,
// the second gives it a list of none. Home has an address and Work has none, so the two ends cover
// both forms of a subtitle.
std::shared_ptr<model::JourneyDetailItem> cycling(std::optional<QList<model::Direction>> directions)
{
    auto item = std::make_shared<model::JourneyDetailItem>();
    item->isCycleJourney = true;
    item->isOnlyCycleJourney = true;
    item->transportType = model::JourneyTransportType::cycle;
    item->directions = std::move(directions);
    item->fromDestination = namedPlace(QStringLiteral("Home"), QStringLiteral("1 Main St"));
    item->toDestination = namedPlace(QStringLiteral("Work"), std::nullopt);
    return item;
}

} // namespace

// --- The leg chain ---

TEST(JourneyTripChainTest, PerLegDecisionsFollowTheLegKindAndTheJourneyLength)
{
    // walk, tram, walk: minutes on the walks, a narrow capsule on the tram, arrows but after the last.
    const auto legs = legsOf({JourneyLegType::walk, JourneyLegType::tram, JourneyLegType::walk});
    const auto walk = JourneyTripChain::viewConfigForItem(legs, 0);
    const auto tram = JourneyTripChain::viewConfigForItem(legs, 1);
    const auto last = JourneyTripChain::viewConfigForItem(legs, 2);
    EXPECT_TRUE(walk.displayTripDuration);
    EXPECT_FALSE(walk.displayPTRoute);
    EXPECT_TRUE(walk.hasNextTripChain);
    EXPECT_FALSE(tram.displayTripDuration);
    EXPECT_TRUE(tram.displayPTRoute);
    EXPECT_FALSE(last.hasNextTripChain);

    // The limit equals the number of legs, so no counter takes a slot and index 1 is still the
    // tram.
    const QVariantList chainSlots = JourneyTripChain::slotValues(legs, 3);
    EXPECT_EQ(chainSlots.at(1).toMap().value("capsuleMaxWidth").toDouble(), 50);

    // One leg: no minutes, no arrow; a lone train's capsule may be wide.
    const auto single = legsOf({JourneyLegType::train});
    EXPECT_FALSE(JourneyTripChain::viewConfigForItem(single, 0).displayTripDuration);
    EXPECT_EQ(JourneyTripChain::slotValues(single, 1).at(0).toMap().value("capsuleMaxWidth").toDouble(), 180);
    EXPECT_FALSE(JourneyTripChain::viewConfigForItem(legsOf({JourneyLegType::cycle}), 0).displayTripDuration);

    // Ferries never get a capsule; a bus without its route neither.
    EXPECT_FALSE(JourneyTripChain::viewConfigForItem(legsOf({JourneyLegType::ferry}), 0).displayPTRoute);
    // The default route of leg() is nullopt, so this bus has a title and a duration but nothing to
    // put in a capsule.
    const QList<model::JourneyTripChainLegItem> bare{leg(0, JourneyLegType::bus)};
    EXPECT_FALSE(JourneyTripChain::viewConfigForItem(bare, 0).displayPTRoute);
}

// A limit below the number of legs gives the last slot to the counter, so one leg fewer than the
// limit is drawn: 6 legs at limit 4 draw 3 and show +3. At limit 1 the counter is all that is
// left, and at limit 0 there are no slots, not even a counter.
TEST(JourneyTripChainTest, AnOverflowCounterStandsForTheLegsNotDrawn)
{
    struct Case {
        int legs;
        int limit;
        QStringList shown; // "leg" or the counter's text
        // One entry for each drawn leg, the counter excluded. The last drawn leg carries the
        // hidden count, so limit 1 gives no values although three legs are hidden.
        QStringList values;
    };
    const QList<Case> cases{
        {6, 4, {"leg", "leg", "leg", "+3"}, {"", "", ", +3"}},
        {3, 1, {"+3"}, {}},
        {3, 3, {"leg", "leg", "leg"}, {"", "", ""}},
        {3, 0, {}, {}},
        {0, 5, {}, {}},
    };
    for (const Case& c : cases) {
        QList<JourneyLegType> types;
        for (int i = 0; i < c.legs; ++i)
            types.append(JourneyLegType::walk);
        const auto chainSlots = JourneyTripChain::chainSlots(legsOf(types), c.limit);
        QStringList shown;
        QStringList values;
        for (const auto& slot : chainSlots) {
            shown.append(slot.isCounter ? slot.counterText : QStringLiteral("leg"));
            if (!slot.isCounter)
                values.append(slot.accessibilityValue);
        }
        EXPECT_EQ(shown, c.shown) << c.legs << " legs, limit " << c.limit;
        EXPECT_EQ(values, c.values) << c.legs << " legs, limit " << c.limit;
    }
    // The last drawn leg before a counter keeps its arrow and narrow capsule.
    const auto six = legsOf({JourneyLegType::bus, JourneyLegType::bus, JourneyLegType::bus,
                             JourneyLegType::bus, JourneyLegType::bus, JourneyLegType::bus});
    // Index 2 is the last of the three drawn legs; index 3 holds the counter for the other three.
    const auto third = JourneyTripChain::slotValues(six, 4).at(2).toMap();
    EXPECT_TRUE(third.value("hasNext").toBool());
    EXPECT_EQ(third.value("capsuleMaxWidth").toDouble(), 50);
}

TEST(JourneyTripChainTest, ALegWithoutTitlesReadsEmptyThenThe)
{
    QList<model::JourneyTripChainLegItem> legs{leg(0, JourneyLegType::walk, std::nullopt, std::nullopt),
                                               leg(1, JourneyLegType::walk, std::nullopt, std::nullopt)};
    const auto chainSlots = JourneyTripChain::chainSlots(legs, 2);
    // Without a title the label is just the joining part, a comma and the localized word. The last
    // leg has nothing after it, so its label is empty.
    EXPECT_EQ(chainSlots.at(0).accessibilityLabel,
              QStringLiteral(", ") + kit::LocalizedString::Shared::then());
    EXPECT_EQ(chainSlots.at(1).accessibilityLabel, QString());
}

TEST(JourneyTripChainTest, TheReadingKeepsEachLegApart)
{
    // The joining part has no blank at its end. The blank before the next title comes from putting
    // the legs together, so the expected strings below add it themselves, while the hidden count
    // follows directly with its own comma.
    const QString then = QStringLiteral(", ") + kit::LocalizedString::Shared::then();
    auto titled = [](qint64 id, JourneyLegType type, const char* title) {
        return leg(id, type, std::nullopt, QString::fromLatin1(title));
    };
    const auto walkTram = QList{titled(0, JourneyLegType::walk, "Walk for 17 mins"),
                                titled(1, JourneyLegType::tram, "Take the 19 Tram")};
    // Five legs at limit 3 draw A and B and hide C, D and E, hence +3. B still ends with the
    // joining word, because something follows it.
    const auto five = QList{titled(0, JourneyLegType::walk, "A"), titled(1, JourneyLegType::bus, "B"),
                            titled(2, JourneyLegType::walk, "C"), titled(3, JourneyLegType::bus, "D"),
                            titled(4, JourneyLegType::walk, "E")};
    const struct {
        QList<model::JourneyTripChainLegItem> legs;
        int limit;
        QString read;
    } cases[] = {
        {walkTram, 5, "Walk for 17 mins" + then + " Take the 19 Tram"},
        {walkTram.mid(0, 1), 5, "Walk for 17 mins"},
        // The last leg before the counter carries the hidden count; the counter is not read.
        {five, 3, "A" + then + " B" + then + ", +3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(JourneyTripChain::accessibilityText(c.legs, c.limit), c.read) << c.read.toStdString();
}

// --- The result row ---

TEST(JourneyListItemRowTest, DistancesAreUnlocalisedAndComparedBeforeRounding)
{
    // A machine locale with a decimal comma must not leak in.
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because a later setlocale call may overwrite the storage that the
    // returned pointer refers to.
    const std::string saved = previous ? previous : "C";
    // Where this locale is not installed the call changes nothing, and the cases run under the
    // locale already set.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The unit is picked from the unrounded value: 999.6 is below a kilometre, so it prints as
    // 1000m and not as 1.0km, while 1240 becomes 1.2km. Zero, negative and NaN distances give an
    // empty text.
    const QList<std::pair<double, QString>> cases{{850, "850m"}, {1240, "1.2km"}, {999.6, "1000m"},
                                                  {0, ""},       {-5, ""},        {std::nan(""), ""}};
    for (const auto& [metres, text] : cases)
        EXPECT_EQ(JourneyListItemRow::formatDistance(metres), text) << metres;
    // The locale belongs to the whole process, so it is put back for the tests that run later in
    // the same binary.
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(JourneyListItemRowTest, TheRowShowsIdentifierMarksAndHeightFromItsJourney)
{
    auto drive = journey(model::JourneyTransportType::drive, 1260,
                         {moveLeg(JourneyLegType::walk, 60), moveLeg(JourneyLegType::drive, 1200),
                          moveLeg(JourneyLegType::walk, 0)});
    drive.routeId = QStringLiteral("abc7f");
    const auto driving = JourneyListItem::make(drive, {}, {}, deviceLocale());
    auto values = JourneyListItemRow::values(*driving);
    // The parts are the end of the route id, the total duration 60 + 1200 + 0 = 1260, and the
    // number of legs. The walk of zero length still counts as a leg.
    EXPECT_EQ(values.value("identifierLabel").toString(), "7f|1260|3");
    EXPECT_TRUE(values.value("showsExternalLink").toBool());
    EXPECT_EQ(values.value("height").toDouble(), 85);

    // One cycling leg: its distance; no route id: the label starts with the bar.
    auto ride = cycleJourney(600);
    ride.distanceMeters = 850;
    ride.ascent = 12;
    ride.descent = 3;
    values = JourneyListItemRow::values(*JourneyListItem::make(ride, {}, {}, deviceLocale()));
    EXPECT_EQ(values.value("distanceText").toString(), "850m");
    EXPECT_FALSE(values.value("showsExternalLink").toBool());
    EXPECT_TRUE(values.value("identifierLabel").toString().startsWith('|'));
    EXPECT_TRUE(values.value("showsElevation").toBool());

    // A missing climb hides the block; several legs hide the distance.
    ride.ascent = -1;
    ride.legs.append(moveLeg(JourneyLegType::walk, 60));
    values = JourneyListItemRow::values(*JourneyListItem::make(ride, {}, {}, deviceLocale()));
    EXPECT_FALSE(values.value("showsElevation").toBool());
    EXPECT_EQ(values.value("distanceText").toString(), QString());

    // A disrupted departure labels the journey: the row grows.
    const auto transit = journey(model::JourneyTransportType::publicTransport, 900,
                                 {rideLeg(JourneyLegType::tram, "r1", {"d1"})});
    // The leg refers to r1 and d1, and a route and a disruption under the same names are passed
    // in, so the two can be matched. The disruption takes the height from 85, as in the driving
    // row, to 100.
    values = JourneyListItemRow::values(
        *JourneyListItem::make(transit, {route("r1", "86")}, {disruption("d1")}, deviceLocale()));
    EXPECT_EQ(values.value("height").toDouble(), 100);
    EXPECT_FALSE(values.value("showsExternalLink").toBool());
}

// --- Direction rows ---

TEST(JourneyDirectionCellTest, DistancesAreMetresWithOneDecimalWhateverTheLocale)
{
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // The unit is a localized text, so it is read from the strings and just the number is fixed
    // here.
    const QString unit = kit::LocalizedString::JourneyPreview::meters();
    // Unlike the result row, a direction stays in metres above a thousand and shows zero: 1234.56
    // reads 1234.6, and 0 reads 0.0 instead of an empty text.
    EXPECT_EQ(JourneyDirectionCell::distanceText(0), "0.0 " + unit);
    EXPECT_EQ(JourneyDirectionCell::distanceText(15.04), "15.0 " + unit);
    EXPECT_EQ(JourneyDirectionCell::distanceText(1234.56), "1234.6 " + unit);
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(JourneyDirectionCellTest, PlacesShowTheirAddressOnlyWhenItDiffers)
{
    EXPECT_EQ(JourneyDirectionCell::subtitle(namedPlace("Home", QStringLiteral("Home"))), "Home");
    EXPECT_EQ(JourneyDirectionCell::subtitle(namedPlace("Home", QStringLiteral("1 Main St"))),
              "Home\n1 Main St");
    // A place without an address and no place at all are separate cases: the first gives the name
    // alone, the second an empty string.
    EXPECT_EQ(JourneyDirectionCell::subtitle(namedPlace("Home", std::nullopt)), "Home");
    EXPECT_EQ(JourneyDirectionCell::subtitle(nullptr), QString());
    // The leg list appends the address even when it is the same text.
    EXPECT_EQ(JourneyDetailsList::subtitle(namedPlace("Home", QStringLiteral("Home"))), "Home\nHome");

    // An unknown manoeuvre gets the start icon.
    model::Direction unknown = direction("Go");
    unknown.action = model::DirectionAction::unknown;
    // Just the end of the URL is compared, so the icon may move to another folder without breaking
    // this check.
    EXPECT_TRUE(JourneyDirectionCell::values(unknown, false, false, nullptr)
                    .value("icon")
                    .toUrl()
                    .toString()
                    .endsWith("icnStart.svg"));
}

// --- The details card ---

TEST(JourneyDetailsCardTest, DirectionListsFrameTheDirectionsWithStartAndArrival)
{
    struct Case {
        int count;
        QStringList kinds;
    };
    // The first direction becomes the start row and the last one the arrival row, with plain rows
    // between them. A single direction is a start without an arrival.
    const QList<Case> cases{
        {0, {}},
        {1, {"start"}},
        {2, {"start", "arrival"}},
        {4, {"start", "direction", "direction", "arrival"}},
    };
    for (const Case& c : cases) {
        QList<model::Direction> directions;
        for (int i = 0; i < c.count; ++i)
            directions.append(direction(QStringLiteral("d%1").arg(i + 1), 10 * i));
        const QVariantList rows = JourneyDetailsCardState::directionRows(*cycling(directions));
        QStringList kinds;
        for (const auto& row : rows)
            kinds.append(row.toMap().value("kind").toString());
        EXPECT_EQ(kinds, c.kinds) << c.count << " directions";
        // Rows keep the index of their direction, so row 1 is d2. The two ends take their
        // subtitles from the item's places instead: Home with its address, Work without one.
        if (c.count == 4) {
            EXPECT_EQ(rows.at(0).toMap().value("subtitle").toString(), "Home\n1 Main St");
            EXPECT_EQ(rows.at(1).toMap().value("title").toString(), "d2");
            EXPECT_EQ(rows.at(3).toMap().value("subtitle").toString(), "Work");
        }
    }
    // No directions at all: no list.
    EXPECT_TRUE(JourneyDetailsCardState::directionRows(*cycling(std::nullopt)).isEmpty());
}

// The loop ties three functions together: the compact text given to spoken must yield the same
// words as spokenHoursMins for 1 to 1560 minutes, a range that passes both the hour and the day.
// Whoever changes the compact form has to keep spoken able to read it.
TEST(JourneyDetailsCardTest, HeaderTextsOfACyclingJourney)
{
    // The blank before each unit goes, while the one between hours and minutes stays. That holds
    // for the full form of four words; three words, as in "1 hr 5", are joined with no blank at
    // all.
    EXPECT_EQ(JourneyDetailsCardState::getDurationText("2 hr 5 min"), "2hr 5min");
    EXPECT_EQ(JourneyDetailsCardState::getDurationText("30 min"), "30min");
    EXPECT_EQ(JourneyDetailsCardState::getDurationText("1 hr"), "1hr");
    EXPECT_EQ(JourneyDetailsCardState::getDurationText("1 hr 5"), "1hr5");
    // Shown without blanks, said in words.
    for (int minutes = 1; minutes <= 26 * 60; ++minutes)
        ASSERT_EQ(kit::DurationFormatter::spoken(JourneyDetailsCardState::getDurationText(
                      kit::DurationFormatter::formatAsHoursMins(minutes))),
                  kit::DurationFormatter::spokenHoursMins(minutes))
            << minutes;

    const QString km = kit::LocalizedString::TbTNavigation::unit_km();
    const QString m = kit::LocalizedString::TbTNavigation::unit_m();
    // Kilometres begin above 1000 and not at it: 1000 stays in metres, and 999.6 is rounded to
    // 1000 metres. 12345 becomes 12.3, with no blank before the unit.
    EXPECT_EQ(JourneyDetailsCardState::distanceText(1500), "1.5" + km);
    EXPECT_EQ(JourneyDetailsCardState::distanceText(12345), "12.3" + km);
    EXPECT_EQ(JourneyDetailsCardState::distanceText(1000), "1000" + m);
    EXPECT_EQ(JourneyDetailsCardState::distanceText(999.6), "1000" + m);

    FakeFeatures features;
    ScreenAnalytics analytics;
    kit::ModalPresenter modals;
    platform::RecordingUrlOpener urls;
    stops::DisruptionAlerts disruptions{analytics, modals, urls};
    auto item = cycling(std::nullopt);
    // Zero is a real value and is shown as such; the negative value further down is what stands
    // for a missing one.
    item->ascentValue = 0;
    item->decentValue = 0;
    JourneyDetailsCardState card(item, features, analytics, disruptions, testsupport::anyClock(), {});
    EXPECT_TRUE(card.showsElevation());
    EXPECT_EQ(card.ascentText(), "0" + m);
    // The item is changed after the card was built, and the next call sees it: the card shares the
    // item and works out its answer again each time.
    item->ascentValue = 120;
    item->decentValue = -1;
    EXPECT_FALSE(card.showsElevation());
    // Both values are present again, so the next check hides the block because of the other legs
    // alone.
    item->decentValue = 4;
    item->isOnlyCycleJourney = false;
    EXPECT_FALSE(card.showsElevation());
}

TEST(JourneyDetailsCardTest, OnlyCyclingJourneysStartGuidanceAndOnlyWithTheFeature)
{
    FakeFeatures features;
    ScreenAnalytics analytics;
    kit::ModalPresenter modals;
    platform::RecordingUrlOpener urls;
    stops::DisruptionAlerts disruptions{analytics, modals, urls};
    QList<std::shared_ptr<model::JourneyDetailItem>> started;
    JourneyDetailsCardState::Host host;
    // The list is captured by reference, so it has to outlive the cards that can call this
    // function.
    host.presentTurnByTurnNavigation = [&](const auto& item) { started.append(item); };

    const auto ride = cycling({{direction("a")}});
    JourneyDetailsCardState card(ride, features, analytics, disruptions, testsupport::anyClock(), host);
    EXPECT_FALSE(card.showsStartButton());
    // Calling start() with the feature off does nothing, so the check sits in start() as well as
    // in the button's visibility.
    card.start();
    EXPECT_TRUE(started.isEmpty());

    // The flag is switched on after the card was built and the answers change, so the feature is
    // read at each call and not kept from construction.
    features.turnByTurnOn = true;
    EXPECT_TRUE(card.showsStartButton());
    card.start();
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first(), ride); // the very item, not a copy

    auto transit = std::make_shared<model::JourneyDetailItem>();
    transit->transportType = model::JourneyTransportType::publicTransport;
    // The feature is still on here, so it is the kind of journey that hides the button.
    EXPECT_FALSE(
        JourneyDetailsCardState(transit, features, analytics, disruptions, testsupport::anyClock(), host)
            .showsStartButton());
    // A cycling journey with other legs still follows the feature.
    ride->isOnlyCycleJourney = false;
    // Clearing isOnlyCycleJourney hides the elevation block in the header test, but it leaves the
    // start button alone.
    EXPECT_TRUE(card.showsStartButton());
}

TEST(JourneyDetailsCardTest, ScreenStateAndClosingFollowTheFace)
{
    FakeFeatures features;
    ScreenAnalytics analytics;
    kit::ModalPresenter modals;
    platform::RecordingUrlOpener urls;
    stops::DisruptionAlerts disruptions{analytics, modals, urls};
    QList<std::pair<bool, bool>> presented;
    JourneyDetailsCardState::Host host;
    host.setPresented = [&](bool on, bool animated) { presented.append({on, animated}); };
    JourneyDetailsCardState bike(cycling(std::nullopt), features, analytics, disruptions,
                                 testsupport::anyClock(), host);
    // A default item is not a cycling journey, so this card stands for the other face.
    JourneyDetailsCardState transit(std::make_shared<model::JourneyDetailItem>(), features, analytics,
                                    disruptions, testsupport::anyClock(), host);
    bike.appeared();
    transit.appeared();
    bike.appeared();
    // A second appeared() on the same card is reported again; repeats are not filtered out.
    EXPECT_EQ(analytics.states, QStringList({"lumra:bike_route_details", "lumra:journey_details:home",
                                             "lumra:bike_route_details"}));
    // Both calls ask for the card to be hidden and differ in the second flag: going back from the
    // cycling card is animated, closing the transit card is not.
    bike.back();
    transit.close();
    EXPECT_EQ(presented, (QList<std::pair<bool, bool>>{{false, true}, {false, false}}));
}

TEST(JourneyDetailsCardTest, PaddingsFollowTheScreenTheInsetAndTheUsersPosition)
{
    FakeFeatures features;
    ScreenAnalytics analytics;
    kit::ModalPresenter modals;
    platform::RecordingUrlOpener urls;
    stops::DisruptionAlerts disruptions{analytics, modals, urls};
    JourneyDetailsCardState card(cycling(std::nullopt), features, analytics, disruptions,
                                 testsupport::anyClock(), {});
    card.setScreenHeight(844);
    card.setTopInset(47);
    card.setHasUserLocation(true);
    // With the user's position known the strip is 120 high. Minimized is then 844 - 47 - 120 =
    // 677, normal is three tenths of the screen, 0.3 * 844 = 253.2, and full screen is minus the
    // strip's height.
    EXPECT_EQ(card.topExtraAppendingViewHeight(), 120);
    EXPECT_EQ(card.topPaddingForMinimized(), 677);
    EXPECT_DOUBLE_EQ(card.topPaddingForNormal(), 253.2);
    EXPECT_EQ(card.topPaddingForFullScreen(), -120);

    card.setHasUserLocation(false);
    // Without the user's position the strip is 60 high, so the minimized card rests 60 lower, at
    // 737 instead of 677.
    EXPECT_EQ(card.topExtraAppendingViewHeight(), 60);
    EXPECT_EQ(card.topPaddingForMinimized(), 844 - 47 - 60);

    // A screen without a top inset still shows the minimized card's header.
    card.setTopInset(0);
    // A zero inset is replaced by 47, which gives the same 737 as the real inset did. This holds
    // while no summary height is known.
    EXPECT_EQ(card.topPaddingForMinimized(), 844 - 47 - 60);
    // Once laid out, the card rests with its summary in full, however small the inset.
    card.setSummaryHeight(180);
    // The larger of summary height and inset counts: 180 against 0 gives 604, then 200 against 180
    // gives 584.
    EXPECT_EQ(card.topPaddingForMinimized(), 844 - 180 - 60);
    card.setTopInset(200);
    EXPECT_EQ(card.topPaddingForMinimized(), 844 - 200 - 60);
    card.setTopInset(0);
    // The summary height is cleared so that the next expectations depend on the negative inset
    // alone.
    card.setSummaryHeight(0);

    // No window: 125 in place of the inset; a short screen makes normal and minimized one.
    card.setTopInset(-1);
    card.setScreenHeight(200);
    // A negative inset stands for no window. Minimized is 200 - 125 - 60 = 15, while three tenths
    // of the screen would be 60, so normal is held at 15 and never lies below minimized.
    EXPECT_EQ(card.topPaddingForMinimized(), 200 - 125 - 60);
    EXPECT_EQ(card.topPaddingForNormal(), card.topPaddingForMinimized());
}

// --- The leg list ---

TEST(JourneyDetailsListTest, StopListsExpandOnlyWithMiddleStops)
{
    // Reduces the rows to their titles, so a missing, extra or misplaced row shows up in a single
    // comparison.
    const auto titles = [](int n, bool expanded) {
        QList<model::JourneyLegSteps> steps;
        for (int i = 0; i < n; ++i)
            steps.append(model::JourneyLegSteps{QStringLiteral("s%1").arg(i), {}});
        QStringList out;
        for (const auto& row : JourneyDetailsList::stopRows(steps, expanded))
            out.append(row.toMap().value("title").toString());
        return out;
    };
    const auto ride = [](int n) {
        return kit::LocalizedString::countFormat(QStringLiteral("ride_stops"), n);
    };
    EXPECT_EQ(titles(0, true), QStringList());
    // The count is the number of steps less one, because the boarding stop is not travelled to. A
    // lone stop therefore gets a count of 0 and no final stop.
    EXPECT_EQ(titles(1, true), QStringList({"s0", ride(0)}));
    EXPECT_EQ(titles(2, true), QStringList({"s0", ride(1), "s1"}));
    // Collapsed, a list of five keeps the first stop, the count and the last stop. Expanding puts
    // s1 to s3 after the count; with two stops there is nothing to put there.
    EXPECT_EQ(titles(5, false), QStringList({"s0", ride(4), "s4"}));
    EXPECT_EQ(titles(5, true), QStringList({"s0", ride(4), "s1", "s2", "s3", "s4"}));
}

TEST(JourneyDetailsListTest, RowsFrameTheLegsAndOnlyRiddenLegsShowDeparturesAndStops)
{
    model::JourneyDetailItem item;
    item.departingTime = QStringLiteral("9:05am");
    item.fromDestination = namedPlace("Home", QStringLiteral("1 Main St"));
    item.toDestination = namedPlace("Work", std::nullopt);
    auto train = leg(0, JourneyLegType::train, route("r", "Lilydale"));
    train.leg.steps = {model::JourneyLegSteps{"A", {}}, model::JourneyLegSteps{"B", {}}};
    train.disruptions = {disruption("d1"), disruption("d2")};
    auto ferry = leg(1, JourneyLegType::ferry);
    // The ferry has a step too, so its empty stepNames below come from its kind and not from
    // missing data.
    ferry.leg.steps = {model::JourneyLegSteps{"Pier", {}}};
    item.journeyTripChain = {train, ferry};

    const QVariantList rows = JourneyDetailsList::rows(item, deviceLocale());
    // Two legs plus the start row and the arrival row. The two ends do not depend on the chain, so
    // they remain when it is emptied further down.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(
        rows.at(0).toMap().value("title").toString(),
        kit::LocalizedString::format(QStringLiteral("journey_leave_at_from"), {QStringLiteral("9:05am")}));
    EXPECT_TRUE(rows.at(1).toMap().value("showsDeparture").toBool());
    // The number in brackets is the count of disruptions on this leg, d1 and d2.
    EXPECT_EQ(rows.at(1).toMap().value("disruptionLabel").toString(),
              kit::LocalizedString::Disruptions::alerts() + " (2)");
    EXPECT_FALSE(rows.at(2).toMap().value("showsDeparture").toBool());
    EXPECT_TRUE(rows.at(2).toMap().value("stepNames").toStringList().isEmpty());
    EXPECT_TRUE(rows.at(3).toMap().value("iconIsRed").toBool());
    EXPECT_FALSE(rows.at(0).toMap().value("iconIsRed").toBool());

    item.journeyTripChain.clear();
    EXPECT_EQ(JourneyDetailsList::rows(item, deviceLocale()).size(), 2);
}

// --- The expandable card ---

class ExpandableCardTest : public ::testing::Test {
protected:
    // The worked example: screen 844, inset 47, controls 120.
    ExpandableCardTest()
    {
        QQmlComponent component(&engine);
        component.loadUrl(QUrl("qrc:/Lumra/Journeys/JourneyExpandableCardDrag.qml"));
        // create() passes ownership to the caller, which is why the result goes into a unique_ptr.
        // The cast gives null when the root object is not a CardDrag, and the component's error
        // text then explains the failure.
        drag.reset(qobject_cast<cards::CardDrag*>(component.create()));
        EXPECT_TRUE(drag) << component.errorString().toStdString();
        // The numbers are those of the paddings test above with the user's position known.
        setPaddings(-120, 253.2, 677, 120, 844);
    }
    // The rests, as the card numbers them.
    enum class Mode { fullScreen, normal, minimized };
    // The values are set by name. A misspelt name would not fail at this point: setProperty then
    // adds a dynamic property, and the card would go on using its old value.
    void setPaddings(qreal fullScreen, qreal normal, qreal minimized, qreal strip, qreal screenHeight)
    {
        drag->setProperty("topPaddingForFullScreen", fullScreen);
        drag->setProperty("topPaddingForNormal", normal);
        drag->setProperty("topPaddingForMinimized", minimized);
        drag->setProperty("topExtraAppendingViewHeight", strip);
        drag->setProperty("screenHeight", screenHeight);
    }
    // The enum's value serves as the argument here, as the viewMode property and as the index into
    // rests(), so its order has to match the card's numbering.
    void start(Mode mode) { drag->placeAtRest(int(mode)); }
    Mode viewMode() const { return Mode(drag->property("viewMode").toInt()); }
    qreal paddingFor(Mode mode) const { return drag->rests().at(int(mode)); }
    // The call goes by name through the meta-object, so the compiler does not check that showMap
    // exists or that it takes a bool.
    void showMap(bool show) { QMetaObject::invokeMethod(drag.get(), "showMap", Q_ARG(bool, show)); }

    // Members are destroyed in reverse order, so the drag object goes before the engine that
    // created it. Keep this one first.
    QQmlEngine engine;
    std::unique_ptr<cards::CardDrag> drag;
};

// From normal a drag must be longer than 150 to change the rest: 150 stays, 151 goes down, -151
// goes up. A long drag can pass over normal: 400 down from full screen stops there, 550 goes on to
// minimized. An end beyond the outer paddings settles on that outer rest, even for a drag of -10
// that would be too short by itself.
TEST_F(ExpandableCardTest, DragEndsSnapByLengthAndPosition)
{
    struct Case {
        Mode from;
        // The length of the drag is signed, negative being upwards.
        qreal translation;
        // Positions use the same scale as the paddings, so 700 lies below the minimized padding of
        // 677 and -130 above the full-screen one of -120.
        qreal location;
        Mode to;
    };
    // Locations are chosen between the full-screen and the minimized padding unless a case says not.
    const QList<Case> cases{
        {Mode::minimized, -100, 577, Mode::minimized},
        {Mode::minimized, -300, 400, Mode::normal},
        {Mode::minimized, -600, 100, Mode::fullScreen},
        {Mode::minimized, 200, 700, Mode::minimized}, // ends below minimized
        {Mode::fullScreen, 400, 300, Mode::normal},
        {Mode::fullScreen, 550, 500, Mode::minimized},
        {Mode::normal, 150, 400, Mode::normal},
        {Mode::normal, 151, 400, Mode::minimized},
        {Mode::normal, -151, 100, Mode::fullScreen},
        {Mode::normal, -10, -130, Mode::fullScreen}, // ends above the full-screen padding
    };
    for (const Case& c : cases) {
        // Each case is put at its own rest first, since the case before it has moved the card.
        start(c.from);
        drag->dragEnded(c.translation, c.location);
        EXPECT_EQ(viewMode(), c.to) << int(c.from) << " by " << c.translation;
        EXPECT_EQ(drag->topPadding(), paddingFor(c.to));
    }
}

TEST_F(ExpandableCardTest, TheCardFollowsTheFingerOnlyWhereItsPositionAllows)
{
    start(Mode::minimized);
    drag->dragChanged(50, 750); // down from minimized: stays
    EXPECT_EQ(drag->topPadding(), 677);
    // The padding is the finger's position less the height of the strip, 650 - 120 = 530, and not
    // the old padding less the 50 moved.
    drag->dragChanged(-50, 650); // up: held just below the top strip
    EXPECT_EQ(drag->topPadding(), 530);
    // Following the finger is not a settling movement; the flag is seen set after a drag has
    // ended, in the next test.
    EXPECT_FALSE(drag->settling());

    start(Mode::normal);
    // From normal even this move of 300 leaves the padding alone; the change of rest is left to
    // the end of the drag.
    drag->dragChanged(-300, 100);
    EXPECT_EQ(drag->topPadding(), 253.2);

    start(Mode::fullScreen);
    // The strip's height of 120 has to be exceeded: at 120 the card stays at -120, at 121 it
    // follows the finger to 300 - 120 = 180.
    drag->dragChanged(120, 100); // not beyond the top strip yet
    EXPECT_EQ(drag->topPadding(), -120);
    drag->dragChanged(121, 300);
    EXPECT_EQ(drag->topPadding(), 180);
    // 900 lies beyond the screen height of 844, so the move is ignored and the padding of the last
    // accepted move remains.
    drag->dragChanged(900, 900); // below the screen: left where it was
    EXPECT_EQ(drag->topPadding(), 180);
}

TEST_F(ExpandableCardTest, EverySnapIsReportedAndShowMapMoves)
{
    // Placing the card with start() adds no report: the three counted below come from the two
    // showMap calls and the end of the drag.
    QSignalSpy reports(drag.get(), &cards::CardDrag::rest);
    start(Mode::fullScreen);
    showMap(false); // already full screen: reported and re-animated
    showMap(true);
    drag->dragEnded(10, 400); // snaps back to minimized
    ASSERT_EQ(reports.size(), 3);
    EXPECT_EQ(Mode(reports.at(0).at(0).toInt()), Mode::fullScreen);
    // This pins down that showing the map leaves full screen, but not which of the lower rests
    // follows.
    EXPECT_NE(Mode(reports.at(1).at(0).toInt()), Mode::fullScreen);
    EXPECT_NE(Mode(reports.at(2).at(0).toInt()), Mode::fullScreen);
    EXPECT_TRUE(drag->settling());

    // Normal and minimized equal: a long drag down from full screen ends minimized.
    setPaddings(-60, 400, 400, 60, 500);
    start(Mode::fullScreen);
    drag->dragEnded(300, 240);
    // Both rests lie at 400, so the padding cannot tell them apart; the mode has to, and the tie
    // goes to minimized.
    EXPECT_EQ(viewMode(), Mode::minimized);
}
