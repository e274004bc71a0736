/*
 * Checks where the home card rests on the screen and how its view state answers the map, the
 * filter and the user, without loading any QML. The first test feeds bare numbers to
 * DashboardLayout. The others run on DashboardCardTest, whose card has a host, a height of 812 and
 * insets of 44 and 34. A typical test starts the card, changes one of the fixture's stores or
 * calls the card, settles where queued work has to arrive, then reads the card's properties, its
 * signals or the rests gathered in f.refreshes.
 */
#include "dashboard_card_fixture.h"

#include "dashboard/dashboard_card_view_state.h"
#include "dashboard/dashboard_layout.h"
#include "parking/parking_filter_store.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using dashboard::DashboardCardViewState;
using dashboard::DashboardLayout;
using dashboardtest::DashboardCardFixture;
using Mode = DashboardCardViewState::PositionMode;

namespace {

TEST(DashboardLayoutTest, RestingPositionsFollowTheScreen)
{
    struct Case {
        qreal height, top, bottom;
        qreal maximumTopPadding, dockedHeight, middle;
    };
    // The lowest rest is the height less both insets, 160 and 120: 900 - (34 + 160 + 47 + 120) =
    // 539. The docked height and the middle padding share the height less 120: 359.4741 + 332.5259
    // = 692 = 812 - 120. The docked height stops growing on tall screens, so 829 and 900 both give
    // 367.
    const Case cases[] = {
        {812, 44, 34, 454, 359.4741, 332.5259},
        {700, 0, 0, 420, 309.8914, 270.1086},
        {900, 47, 34, 539, 367, 413},
        {829, 0, 0, 549, 367, 342},
    };
    for (const Case& c : cases) {
        const DashboardLayout layout{c.height, c.top, c.bottom};
        EXPECT_DOUBLE_EQ(layout.maximumTopPadding(), c.maximumTopPadding) << c.height;
        // The table holds these two rounded to four places, so they are compared within a
        // thousandth and not exactly.
        EXPECT_NEAR(layout.dockedHeight(), c.dockedHeight, 1e-3) << c.height;
        EXPECT_NEAR(layout.middleTopPadding(), c.middle, 1e-3) << c.height;
        EXPECT_DOUBLE_EQ(layout.kMinDashboardVisibleHeight(), c.bottom + 160);
    }
    EXPECT_DOUBLE_EQ(DashboardLayout::maximizeTopPadding(), -80);
}

class DashboardCardTest : public ::testing::Test {
protected:
    // The sizes are in place before start(), so the first rest can be worked out at once: 812 -
    // (34 + 160 + 44 + 120) = 454, the number the tests below expect.
    DashboardCardTest()
    {
        card.setHost(f.host.get());
        card.setScreenHeight(812);
        card.setSafeTop(44);
        card.setSafeBottom(34);
    }
    // Kept out of the constructor so that a test can attach its signal spies first and catch what
    // starting sends.
    void start()
    {
        card.start();
        f.settle();
    }

    // Declared before the card, so it is destroyed after it: the card holds a plain pointer to the
    // fixture's host.
    DashboardCardFixture f;
    DashboardCardViewState card;
};

TEST_F(DashboardCardTest, FirstShowingRestsAtTheLowestPositionAndSendsItOnce)
{
    QSignalSpy refresh(&card, &DashboardCardViewState::refreshCard);
    start();
    EXPECT_DOUBLE_EQ(card.topPadding(), 454);
    // The fixture's list and the card's own signal must each show the rest exactly once; a second
    // entry would mean the card is moved twice on opening.
    EXPECT_EQ(f.refreshes, QList<qreal>{454});
    ASSERT_EQ(refresh.size(), 1);
    EXPECT_DOUBLE_EQ(refresh[0][0].toReal(), 454);
    EXPECT_TRUE(card.showMapControllButtons());
    EXPECT_FALSE(card.isOpenSideMenu());
    EXPECT_EQ(card.displayText(), QString());
}

// A card made before its screen has a height (a card slot that loads it anew) is sent no rest worked
// out from no height, which would put it above the top of the screen; it goes to its lowest once laid out.
TEST_F(DashboardCardTest, ACardNotYetLaidOutIsSentNoRestAndGoesToItsLowestOnceItIs)
{
    // The fixture's own card already has a height, so this case needs one that was given a host
    // and nothing else.
    DashboardCardViewState fresh;
    fresh.setHost(f.host.get());
    QSignalSpy refresh(&fresh, &DashboardCardViewState::refreshCard);
    QSignalSpy lowest(&fresh, &DashboardCardViewState::lowestPositionMoved);
    fresh.start();
    f.settle();
    EXPECT_EQ(refresh.size(), 0);
    // The height alone brings the card to its lowest, and within this call: nothing is settled
    // before the checks.
    fresh.setScreenHeight(812);
    EXPECT_EQ(lowest.size(), 1);
    EXPECT_GT(fresh.topPadding(), 0);
}

TEST_F(DashboardCardTest, MapControlsHideOnlyAtTheTop)
{
    start();
    // The top comes up twice, so the controls have to come back from it both by way of the middle
    // and by way of the lowest position.
    const std::pair<Mode, bool> steps[] = {
        {Mode::maximize, false}, {Mode::middle, true}, {Mode::maximize, false}, {Mode::minimize, true}};
    for (const auto& [mode, shown] : steps) {
        card.cardPositionChanged(static_cast<int>(mode));
        EXPECT_EQ(card.showMapControllButtons(), shown) << static_cast<int>(mode);
    }
}

TEST_F(DashboardCardTest, AFilterChangeAfterTheTopDropsTheCardAndShowsTheMapControls)
{
    start();
    card.cardPositionChanged(static_cast<int>(Mode::maximize));
    ASSERT_FALSE(card.showMapControllButtons());
    // Drops the 454 sent at the start, so the list below holds only what the filter change sends.
    f.refreshes.clear();

    f.mapStore().setActiveMap(map::FilterPOIType::parking);
    f.settle();

    EXPECT_EQ(f.refreshes, QList<qreal>{454});
    EXPECT_TRUE(card.showMapControllButtons());
    EXPECT_TRUE(card.isParkingMode());
}

TEST_F(DashboardCardTest, CollapsingFromTheTopShowsTheMapControls)
{
    start();
    QSignalSpy collapsed(&card, &DashboardCardViewState::collapseCard);
    card.cardPositionChanged(static_cast<int>(Mode::maximize));

    // The collapse request reaches the card within send(), so no settling is needed before the
    // checks.
    f.collapse.send();

    EXPECT_EQ(collapsed.size(), 1);
    EXPECT_TRUE(card.showMapControllButtons());
}

TEST_F(DashboardCardTest, ACardRestingLowFollowsTheScreensSize)
{
    start();
    // Counts lowestPositionMoved in spite of its name: a new screen size moves the resting card
    // through that signal.
    QSignalSpy refresh(&card, &DashboardCardViewState::lowestPositionMoved);
    card.setScreenHeight(900);
    ASSERT_EQ(refresh.size(), 1);
    // 900 - 358 = 542, which is 88 lower than before, as much as the screen grew.
    EXPECT_DOUBLE_EQ(card.topPadding(), 900 - (34 + 160 + 44 + 120));

    // Dragged up, it stays where the user left it.
    card.cardPositionChanged(static_cast<int>(Mode::middle));
    card.setScreenHeight(812);
    EXPECT_EQ(refresh.size(), 1);
}

// A wrapped stay summary lifts the lowest rest: a card resting there goes up with it, a filter change
// sends the lifted rest, and the map keeps its logo above the lifted card until the card goes.
TEST_F(DashboardCardTest, AStaysLiftRaisesTheLowestRestAndTheMapsLogoWithIt)
{
    // Held by pointer so that the test can destroy this card while the map store is still there to
    // be asked about the lift.
    auto lifted = std::make_unique<DashboardCardViewState>();
    lifted->setHost(f.host.get());
    lifted->setScreenHeight(812);
    lifted->setSafeTop(44);
    lifted->setSafeBottom(34);
    lifted->start();
    f.settle();
    const qreal lowest = lifted->topPadding();
    QSignalSpy moved(lifted.get(), &DashboardCardViewState::lowestPositionMoved);

    lifted->setRestLift(21);
    EXPECT_EQ(moved.size(), 1);
    // Lifting means less padding above the card: 454 - 21 = 433.
    EXPECT_DOUBLE_EQ(lifted->topPadding(), lowest - 21);
    EXPECT_DOUBLE_EQ(lifted->maximumTopPadding(), lowest) << "the unlifted rest stays as it was";
    EXPECT_DOUBLE_EQ(f.mapStore().homeCardLift(), 21);

    f.refreshes.clear();
    f.mapStore().setActiveMap(map::FilterPOIType::parking);
    f.settle();
    // The filter change must send 433 and not the unlifted 454, or the card would drop and cut the
    // wrapped summary.
    EXPECT_EQ(f.refreshes, QList<qreal>{lowest - 21});

    lifted.reset();
    EXPECT_DOUBLE_EQ(f.mapStore().homeCardLift(), 0) << "a card gone lifts the logo no more";
}

TEST_F(DashboardCardTest, SearchBarShowsTheDestinationInParkingModeOnly)
{
    start();
    // An empty name clears the choice by storing a null result; any other name becomes a place
    // carrying that name.
    const auto choose = [this](const QString& name) {
        f.store->setSelectedSearchResult(name.isEmpty() ? nullptr
                                                        : std::make_shared<dashboardtest::Place>(name));
        f.settle();
    };
    choose(QStringLiteral("Southern Cross"));
    EXPECT_EQ(card.displayText(), QString());

    f.mapStore().setActiveMap(map::FilterPOIType::parking);
    f.settle();
    // The place is chosen afresh after the switch to parking, so the check does not lean on the
    // choice made before it.
    choose(QStringLiteral("Southern Cross"));
    EXPECT_EQ(card.displayText(), u"Southern Cross");

    choose(QString());
    EXPECT_EQ(card.displayText(), QString());
}

TEST_F(DashboardCardTest, NoticesFollowTheMap)
{
    start();
    // One notice comes from the parking area and the other from the map store; the card shows both
    // without any settling.
    f.parkingArea().setShowNoParkingThisArea(true);
    f.mapStore().setShouldShowZoomingToViewParkings(true);
    EXPECT_TRUE(card.showNoParkingThisArea());
    EXPECT_TRUE(card.shouldShowZoomingToViewParkings());
    f.mapStore().setShouldShowZoomingToViewParkings(false);
    EXPECT_FALSE(card.shouldShowZoomingToViewParkings());
}

TEST_F(DashboardCardTest, FilterButtonIsOnWhileKindsOrHeightDiffer)
{
    start();
    auto& filter = *f.parkingArea().filterParkingState();
    EXPECT_EQ(card.filterButtonImage(), u"icnFilter_off");

    // The sort order only arranges the list and hides no parking, so it must leave the button off.
    filter.setIsSortBy(model::ParkingSortType::distance);
    EXPECT_EQ(card.filterButtonImage(), u"icnFilter_off");

    filter.setHeightValue(1.0);
    EXPECT_EQ(card.filterButtonImage(), u"icnFilter_on");
    // A height above zero is not enough to turn the button on: 1.0 does, 0.5 does not.
    filter.setHeightValue(0.5);
    EXPECT_EQ(card.filterButtonImage(), u"icnFilter_off");

    // The height is still 0.5 here, so it is the chosen kind alone that turns the button on.
    filter.setParkingTypeSelect({0});
    EXPECT_EQ(card.filterButtonImage(), u"icnFilter_on");
}

TEST_F(DashboardCardTest, SideMenuEditsACopyUntilApplied)
{
    start();
    f.mapStore().setActiveMap(map::FilterPOIType::parking);
    f.settle();
    // Keeps hold of the filter in use before the menu opens, to compare both its value and its
    // identity later.
    const auto mapFilter = f.parkingArea().filterParkingState();

    card.openSideMenu();
    ASSERT_TRUE(card.isOpenSideMenu());
    parking::ParkingFilterStore* edited = card.sideMenuFilter();
    ASSERT_NE(edited, nullptr);
    ASSERT_NE(edited, mapFilter.get());
    // The edit lands in the menu's copy; the map's filter must still read 0 until the copy is
    // applied.
    edited->setHeightValue(2.2);
    EXPECT_EQ(mapFilter->heightValue(), 0);

    card.applyParkingFilter(edited);
    EXPECT_FALSE(card.isOpenSideMenu());
    // Applying puts another filter object in the parking area, so a pointer taken earlier no
    // longer leads to the filter in use.
    ASSERT_NE(f.parkingArea().filterParkingState(), mapFilter);
    EXPECT_EQ(f.parkingArea().filterParkingState()->heightValue(), 2.2);
    EXPECT_EQ(card.filterButtonImage(), u"icnFilter_on");

    // Opened again, the menu starts from the map's filter.
    card.openSideMenu();
    EXPECT_EQ(card.sideMenuFilter()->heightValue(), 2.2);
}

TEST_F(DashboardCardTest, ApplyingTheMapsOwnFilterOnlyClosesTheMenu)
{
    start();
    const auto mapFilter = f.parkingArea().filterParkingState();
    card.openSideMenu();
    // Only the sort order is changed here, and the map is not switched to parking; the area must
    // keep the very same filter object.
    card.sideMenuFilter()->setIsSortBy(model::ParkingSortType::distance);

    card.applyParkingFilter(card.sideMenuFilter());

    EXPECT_FALSE(card.isOpenSideMenu());
    EXPECT_EQ(f.parkingArea().filterParkingState(), mapFilter);
}

TEST_F(DashboardCardTest, SearchBarTapOpensDestinationSearchOnce)
{
    start();
    card.tapSearchBar();
    f.settle();
    EXPECT_EQ(f.searchRequests, 1);
}

TEST_F(DashboardCardTest, SettingsRequestsBecomeSheets)
{
    start();
    f.settings.setWebViewItem(
        model::WebViewItem{QStringLiteral("Terms"), QUrl(QStringLiteral("https://x.test/t"))});
    f.settle();
    EXPECT_EQ(card.sheet(), u"webView");
    // The item reaches the view as a map, with the address under "url".
    EXPECT_EQ(card.webViewItem().toMap().value(QStringLiteral("url")).toString(), u"https://x.test/t");

    card.dismissSheet();
    f.settle();
    EXPECT_EQ(card.sheet(), QString());
    // Dismissing clears the item along with the sheet's name, so nothing of the old page is left
    // for the next sheet.
    EXPECT_FALSE(card.webViewItem().isValid());
}

} // namespace
