/*
 * Loads the real card in QML at 390 by 844 and checks what a user sees, taps, tabs to and hears
 * from a screen reader. A test calls make() for a new fixture, sets up its services, calls load()
 * and then works through the harness or the card's view state, with settle() after changes that
 * need queued work or animations to finish. Several tests run once in light and once in dark and
 * save a screenshot each time. The theme and list appearance are shared by the whole process, so
 * the test class puts them back at the end.
 */
#include "dashboard_card_fixture.h"

#include "dashboard/dashboard_card_view_state.h"
#include "kit/ui/device_facilities.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/list_appearance.h"
#include "platform/clock.h"
#include "platform/manual_clock.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using dashboard::DashboardCardViewState;
using dashboardtest::DashboardCardFixture;

namespace {

// The card as the map screen lays it out, with a side menu that applies a 2.5 m height limit.
const QByteArray cardWithMenu = R"(
import QtQuick
import Lumra.Dashboard
DashboardCardView {
    id: card
    safeAreaTop: 47
    safeAreaBottom: 34
    parkingFilterMenu: Component {
        Rectangle {
            objectName: "test-filter-menu"
            width: card.sideMenuWidth
            height: card.height
            color: "#888"
            MouseArea {
                objectName: "test-filter-apply"
                anchors.fill: parent
                onClicked: {
                    card.viewState.sideMenuFilter.heightValue = 2.5
                    card.viewState.applyParkingFilter(card.viewState.sideMenuFilter)
                }
            }
        }
    }
}
)";

class DashboardViewTest : public ::testing::Test {
protected:
    // The view goes before the fixture is settled, so the work it left behind runs without it. The
    // fixture may be missing if a test ended before make().
    ~DashboardViewTest() override
    {
        m_harness.reset();
        if (f)
            f->settle();
        testsupport::appTheme().setIsDark(false);
        testsupport::appListAppearance().reset();
    }

    // A card for a new fixture of this edition, in this appearance.
    void make(bool mainEdition, bool dark, platform::ManualClock clock = {})
    {
        // The old view goes before the old fixture, because its QML was handed a pointer to that
        // fixture's host.
        m_harness.reset();
        f.reset();
        testsupport::appTheme().setIsDark(dark);
        f = std::make_unique<DashboardCardFixture>(mainEdition, std::move(clock));
    }
    // Returns false when the QML does not load, so a test should wrap it in ASSERT_TRUE: state()
    // and most lookups have nothing to work on without a root item.
    bool load()
    {
        m_harness = std::make_unique<testsupport::QmlHarness>();
        const bool loaded = m_harness->loadData(
            cardWithMenu, {{u"host"_qs, QVariant::fromValue<QObject*>(f->host.get())},
                           {u"facilities"_qs, QVariant::fromValue<QObject*>(&testsupport::appFacilities())}});
        EXPECT_TRUE(loaded) << m_harness->errors().toStdString();
        if (!loaded)
            return false;
        m_harness->window()->resize(390, 844);
        // The root item gets its size directly as well, so the layout does not depend on the
        // window passing its own size on.
        qobject_cast<QQuickItem*>(m_harness->root())->setSize(QSizeF(390, 844));
        m_harness->window()->setColor(QColor(u"#9DB4C0"_qs));
        settle();
        return true;
    }
    // One round can set off the next: an event changes a store, the store queues work, and that
    // starts an animation. Three rounds carry such a chain through and move animations on by 3 *
    // 400 = 1200.
    void settle()
    {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            f->settle();
            if (m_harness)
                m_harness->advanceAnimations(400);
        }
        // Objects dropped with deleteLater may outlive processEvents, so they are removed here;
        // otherwise a lookup could still find an item that is on its way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Follows the root's viewState property without a null check, so it may only be called once
    // load() has succeeded.
    DashboardCardViewState& state() const
    {
        return *qobject_cast<DashboardCardViewState*>(
            m_harness->root()->property("viewState").value<QObject*>());
    }
    // Tells whether an item is drawn at all. Visibility already takes the parents into account,
    // but opacity does not, so each parent is asked in turn. Position is not looked at: an item
    // below the edge of the screen or clipped away still counts as shown.
    bool shown(const char* name) const
    {
        QQuickItem* item = m_harness->find(QString::fromLatin1(name));
        if (!item || !item->isVisible() || item->width() <= 0 || item->height() <= 0)
            return false;
        for (QQuickItem* up = item; up; up = up->parentItem()) {
            if (up->opacity() <= 0)
                return false;
        }
        return true;
    }
    void screenshot(const QString& name, bool dark)
    {
        EXPECT_FALSE(m_harness->saveScreenshot(name + (dark ? u"-dark"_qs : u"-light"_qs)).isEmpty());
    }

    // Declared before the harness, so that the view is destroyed while the fixture's host still
    // exists.
    std::unique_ptr<DashboardCardFixture> f;
    std::unique_ptr<testsupport::QmlHarness> m_harness;
};

TEST_F(DashboardViewTest, GuestSeesTheSearchBarTheAddPillAndTheOffers)
{
    for (const bool dark : {false, true}) {
        make(false, dark);
        // The services are set up before the card loads, so the first layout already has the
        // offers.
        f->configure(true, true);
        ASSERT_TRUE(load());
        EXPECT_TRUE(shown("dashboard-search-bar"));
        EXPECT_TRUE(shown("dashboard-map-controls"));
        EXPECT_FALSE(shown("dashboard-parking-filter-button"));
        EXPECT_TRUE(shown("dashboard-add-favourite"));
        EXPECT_FALSE(shown("dashboard-favourite-place-0"));
        EXPECT_FALSE(shown("dashboard-favourite-stops"));
        EXPECT_TRUE(shown("dashboard-offers-title"));
        EXPECT_TRUE(shown("dashboard-offer-0"));
        EXPECT_FALSE(testsupport::appListAppearance().showsSeparators());
        // Resting at its lowest position: the card's visible edge leaves the map above it.
        EXPECT_DOUBLE_EQ(state().topPadding(), 844 - (34 + 160 + 47 + 120));
        // The rest checked above is 844 - 361 = 483, so the picture shows the card in the lower
        // part of the window.
        screenshot(u"dashboard-guest"_qs, dark);
    }
    // Runs on the card left over from the last pass of the loop, the dark one; so do the taps
    // after it.
    ASSERT_TRUE(m_harness->click(u"dashboard-search-bar-tap"_qs));
    settle();
    EXPECT_EQ(f->searchRequests, 1);
    ASSERT_TRUE(m_harness->click(u"dashboard-add-favourite"_qs));
    EXPECT_EQ(f->addFavouriteRequests, 1);
}

TEST_F(DashboardViewTest, SignedInWithFavourites)
{
    for (const bool dark : {false, true}) {
        make(false, dark);
        f->configure(true, true);
        // Signed in before loading, so the card opens with the favourites instead of having them
        // arrive later.
        f->signInWithFavourites();
        ASSERT_TRUE(load());
        // Up in the middle, as a user drags it, to show the stops and the offers.
        state().cardPositionChanged(static_cast<int>(DashboardCardViewState::PositionMode::middle));
        // The call above only tells the view state about the new position. The card on the screen
        // is moved separately, through its container.
        auto* card = m_harness->find(u"expandable-dockable-card-container"_qs);
        ASSERT_NE(card, nullptr);
        // A function written in QML takes its arguments as QVariant, so the 300 has to be wrapped
        // or the call finds no match.
        QMetaObject::invokeMethod(card, "refresh", Q_ARG(QVariant, 300.0));
        settle();
        EXPECT_TRUE(shown("dashboard-favourite-place-0"));
        EXPECT_EQ(m_harness->text(u"dashboard-favourite-place-2-text"_qs), u"Gym");
        // A kept place is read with where it is: "Home" alone could be any home, or a pin of it.
        QAccessibleInterface* home =
            QAccessible::queryAccessibleInterface(m_harness->find(u"dashboard-favourite-place-0"_qs));
        ASSERT_TRUE(home);
        EXPECT_EQ(home->text(QAccessible::Name), u"Home"_qs);
        EXPECT_EQ(home->text(QAccessible::Description), u"1 Main St"_qs);
        // The add pill stays beside the places already kept; it is not just for an empty list.
        EXPECT_TRUE(shown("dashboard-add-favourite"));
        EXPECT_TRUE(shown("dashboard-favourite-stops-title"));
        EXPECT_TRUE(shown("dashboard-favourite-stop-0"));
        EXPECT_TRUE(shown("dashboard-offer-0"));
        screenshot(u"dashboard-favourites"_qs, dark);
    }
    // Places count from 0, so this is the second one, between "Home" and "Gym".
    ASSERT_TRUE(m_harness->click(u"dashboard-favourite-place-1"_qs));
    EXPECT_EQ(f->selectedPlaces, QStringList{u"Work"_qs});
}

TEST_F(DashboardViewTest, MainEditionShowsNoFavourites)
{
    // The first argument picks the main edition. The user is signed in and has favourites, so
    // their absence below is due to the edition and not to an empty list.
    make(true, false);
    f->configure(true, true);
    f->signInWithFavourites();
    ASSERT_TRUE(load());
    EXPECT_FALSE(shown("dashboard-add-favourite"));
    EXPECT_FALSE(shown("dashboard-favourite-stops"));
    EXPECT_TRUE(shown("dashboard-offer-0"));
}

TEST_F(DashboardViewTest, ParkingFilterShowsTheButtonNoticeAndOffStreetList)
{
    for (const bool dark : {false, true}) {
        make(false, dark);
        f->configure(true, true);
        f->signInWithFavourites();
        ASSERT_TRUE(load());
        // Switched after loading, so the card has to change its contents in place.
        f->mapStore().setActiveMap(map::FilterPOIType::parking);
        f->parkingArea().setShowNoParkingThisArea(true);
        settle();
        EXPECT_TRUE(shown("dashboard-parking-filter-button"));
        EXPECT_EQ(m_harness->property(u"dashboard-parking-filter-image"_qs, "imageName").toString(),
                  u"icnFilter_off");
        EXPECT_TRUE(shown("dashboard-no-parking-notice"));
        EXPECT_TRUE(shown("dashboard-off-street"));
        // The places and offers give way to the off-street list; they do not sit underneath it.
        EXPECT_FALSE(shown("dashboard-favourite-place-0"));
        EXPECT_FALSE(shown("dashboard-offer-0"));
        screenshot(u"dashboard-parking"_qs, dark);
    }

    ASSERT_TRUE(m_harness->click(u"dashboard-parking-filter-button"_qs));
    settle();
    ASSERT_TRUE(shown("test-filter-menu"));
    // Taps the menu defined at the top, which sets 2.5 on the menu's copy of the filter and
    // applies it, so the whole way from tap to map is covered.
    ASSERT_TRUE(m_harness->click(u"test-filter-apply"_qs));
    settle();
    EXPECT_FALSE(shown("test-filter-menu"));
    EXPECT_EQ(f->parkingArea().filterParkingState()->heightValue(), 2.5);
    // The same image as before the menu opened, now switched by the height limit.
    EXPECT_EQ(m_harness->property(u"dashboard-parking-filter-image"_qs, "imageName").toString(),
              u"icnFilter_on");
}

TEST_F(DashboardViewTest, TheExpanderIsReadByWhatTheCardListsInEitherMap)
{
    make(false, false);
    f->configure(true, true);
    ASSERT_TRUE(load());
    // Looked up once and asked twice: the same node has to change its name when the map does.
    QAccessibleInterface* expander =
        QAccessible::queryAccessibleInterface(m_harness->find(u"expandable-dockable-card-expander"_qs));
    ASSERT_TRUE(expander);
    EXPECT_EQ(expander->text(QAccessible::Name), u"Explore"_qs);
    f->mapStore().setActiveMap(map::FilterPOIType::parking);
    settle();
    EXPECT_EQ(expander->text(QAccessible::Name), u"Nearby parking"_qs);
}

TEST_F(DashboardViewTest, TheSearchBarIsOneStopForTabAndReturnOpensTheSearch)
{
    make(false, false);
    f->configure(true, true);
    ASSERT_TRUE(load());
    QQuickWindow* window = m_harness->window();
    // Key presses go to the item with active focus, and that needs an active window.
    window->requestActivate();
    QQuickItem* bar = m_harness->find(u"dashboard-search-bar"_qs);
    ASSERT_TRUE(bar);
    // Read once, as the button: the field it draws is no node of its own.
    QStringList read;
    // A std::function because the walk calls itself. An invisible node is passed over together
    // with all that lies below it.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; node && i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (!child || child->state().invisible)
                continue;
            read << child->text(QAccessible::Name);
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(window));
    EXPECT_EQ(read.count(u"Where to?"_qs), 1) << read.join(u" | "_qs).toStdString();
    // Focus starts on the bar itself. Tab must leave it altogether, so the loop climbs from the
    // newly focused item to the top and must not meet the bar on the way.
    bar->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Tab);
    for (QQuickItem* up = window->activeFocusItem(); up; up = up->parentItem())
        EXPECT_NE(up, bar) << "Tab went into the bar's own field, read again as \"Where to?\"";
    QTest::keyClick(window, Qt::Key_Backtab);
    // Going back lands on the bar itself, not on something inside it, so Return then opens the
    // search.
    EXPECT_EQ(window->activeFocusItem(), bar);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(f->searchRequests, 1);
}

TEST_F(DashboardViewTest, ZoomInNoticeReplacesTheHeaderAndList)
{
    make(false, false);
    f->configure(true, true);
    ASSERT_TRUE(load());
    f->mapStore().setActiveMap(map::FilterPOIType::parking);
    // Both are needed: the map set to parking, and the map store saying that the user has to zoom
    // in first.
    f->mapStore().setShouldShowZoomingToViewParkings(true);
    settle();
    EXPECT_TRUE(shown("dashboard-zoom-in-notice"));
    EXPECT_FALSE(shown("dashboard-search-bar"));
    EXPECT_FALSE(shown("dashboard-partner-list"));
    // The controls and the filter button lie outside the part that the notice replaces, so they
    // stay usable.
    EXPECT_TRUE(shown("dashboard-map-controls"));
    EXPECT_TRUE(shown("dashboard-parking-filter-button"));
    screenshot(u"dashboard-zoom-in"_qs, false);

    // A screen reader hears the notice after the card that holds it, as text, once.
    QStringList heard;
    // Notes each named node as its role number and its name, in reading order. Nodes without a
    // name are left out, so neighbours in the list may have silent nodes between them.
    const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; node && i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (!child || child->state().invisible)
                continue;
            if (!child->text(QAccessible::Name).isEmpty())
                heard.append(QString::number(child->role()) + u' ' + child->text(QAccessible::Name));
            walk(child);
        }
    };
    walk(QAccessible::queryAccessibleInterface(m_harness->window()));
    // The role is part of the text searched for, so a notice exposed as a button or a group would
    // not be counted.
    const QString title = QString::number(QAccessible::StaticText) + u" Zoom in for parking"_qs;
    const QString detail =
        QString::number(QAccessible::StaticText) + u" Zoom in on the map to see parking areas."_qs;
    EXPECT_EQ(heard.count(title), 1) << heard.join(u" | "_qs).toStdString();
    EXPECT_EQ(heard.count(detail), 1) << heard.join(u" | "_qs).toStdString();
    EXPECT_GT(heard.indexOf(title),
              heard.indexOf(QString::number(QAccessible::Button) + u" Nearby parking"_qs));
    // The detail must be the very next thing heard after the title.
    EXPECT_EQ(heard.indexOf(detail), heard.indexOf(title) + 1);
}

TEST_F(DashboardViewTest, MapControlsFadeAtTheTopAndReturnWithAFilterChange)
{
    make(false, false);
    ASSERT_TRUE(load());
    // Only the view state is told that the card is at the top; the settling then lets the controls
    // fade out fully, as shown() counts any opacity above zero.
    state().cardPositionChanged(static_cast<int>(DashboardCardViewState::PositionMode::maximize));
    settle();
    EXPECT_FALSE(shown("dashboard-map-controls"));

    f->mapStore().setActiveMap(map::FilterPOIType::parking);
    settle();
    EXPECT_TRUE(shown("dashboard-map-controls"));
    // The card on the screen must have come down too, not just the value in the view state.
    EXPECT_DOUBLE_EQ(m_harness->root()->property("shownTopPadding").toReal(), state().maximumTopPadding());
    // The card takes taps below the controls row and the gap only: the map keeps the rest.
    QQuickItem* dragArea = m_harness->find(u"expandable-dockable-card-drag-area"_qs);
    ASSERT_NE(dragArea, nullptr);
    // With the card at its lowest this is 483 + 120 + 16 = 619; a touch above that line belongs to
    // the map.
    EXPECT_DOUBLE_EQ(dragArea->mapToScene(QPointF()).y(), state().maximumTopPadding() + 120 + 16);
}

// The resting card shows the stay's summary whole: wrapped onto a second line beside the sort order, it
// lifts the card by as much; back to one line, the card goes back down.
TEST_F(DashboardViewTest, AWrappedStaySummaryIsNeverCutAtTheBottomOfTheRestingCard)
{
    // A fixed day: the summary's width, and so its wrapping, goes with the dates it names.
    const QTimeZone plusTen(10 * 3600);
    // A fixed offset of ten hours has no daylight saving change that could shift the times.
    make(false, false, platform::ManualClock(QDateTime(QDate(2024, 5, 14), QTime(8, 30), plusTen), plusTen));
    ASSERT_TRUE(load());
    f->mapStore().setActiveMap(map::FilterPOIType::parking);
    settle();
    QQuickItem* stay = m_harness->find(u"off-street-stay-text"_qs);
    ASSERT_NE(stay, nullptr);
    // The starting point has to be a single line, or the longer text below would prove nothing
    // about wrapping.
    ASSERT_EQ(stay->property("lineCount").toInt(), 1);
    EXPECT_DOUBLE_EQ(m_harness->root()->property("shownTopPadding").toReal(), state().maximumTopPadding());

    // Tomorrow from 07:00 to 09:00: "Parking from <day> 07:00 to <day> 09:00".
    parking::ParkingTimeStore& times = f->parkingArea().parkingTimeStore();
    // The first stay is kept so that the very same text, and with it the single line, can be
    // brought back at the end.
    const QDateTime nowStart = times.startDate();
    const QDateTime nowEnd = times.endDate();
    // Takes the date and the time zone from the store's own start, so 07:00 is meant in the same
    // zone as the rest of the stay.
    const QDateTime start(times.startDate().date().addDays(1), QTime(7, 0), times.startDate().timeZone());
    times.setStartDate(start);
    times.setEndDate(start.addSecs(2 * 3600));
    settle();
    ASSERT_GT(stay->property("lineCount").toInt(), 1) << stay->property("text").toString().toStdString();
    // The lower edge of the text in window coordinates, so it can be held against the window's
    // height.
    const qreal bottom = stay->mapToScene(QPointF(0, stay->height())).y();
    // At least 4 points must stay free below the last line, which puts the limit at 840.
    EXPECT_LE(bottom, 844 - 4) << "the summary's last line is cut at the bottom of the screen";
    // Less padding means a higher card: the resting card has been lifted above its usual 483.
    EXPECT_LT(m_harness->root()->property("shownTopPadding").toReal(), state().maximumTopPadding());
    screenshot(u"dashboard-parking-stay-wrapped"_qs, false);

    times.setStartDate(nowStart);
    times.setEndDate(nowEnd);
    settle();
    ASSERT_EQ(stay->property("lineCount").toInt(), 1) << stay->property("text").toString().toStdString();
    // The lift must go back to nothing, not just shrink, once the text fits on one line again.
    EXPECT_DOUBLE_EQ(m_harness->root()->property("shownTopPadding").toReal(), state().maximumTopPadding());
}

} // namespace

// The home card raised to the top, in an edition without favourites: the "Explore" heading starts the
// list right under the card's header. It lies clear of the header's lower edge and the shadow the
// header casts, centred in its row as the row's 41 points allow.
TEST_F(DashboardViewTest, RaisedTheExploreHeadingIsClearOfTheHeadersEdge)
{
    make(true, false);
    f->configure(true, true);
    ASSERT_TRUE(load());
    auto* card = m_harness->find(u"expandable-dockable-card-container"_qs);
    ASSERT_NE(card, nullptr);
    // One step raises the card by one rest, so it takes two from the lowest: first to the middle,
    // then to the top. Each has to settle before the next begins.
    for (int rest = 0; rest < 2; ++rest) {
        QMetaObject::invokeMethod(card, "expandByUser");
        settle();
    }
    screenshot(u"dashboard-raised-explore"_qs, false);

    QQuickItem* header = m_harness->find(u"dashboard-card-header"_qs);
    QQuickItem* title = m_harness->find(u"dashboard-offers-title"_qs);
    ASSERT_TRUE(header && title && title->isVisible());
    // 844 / 4 = 211. Without this check the heading could pass while the card was still lower
    // down.
    ASSERT_LT(header->mapToScene(QPointF()).y(), 844 / 4) << "the card has risen to the top";
    // The header's shadow reaches its blur less its one point upwards beyond its edge.
    const qreal shadowReach = 3 - 1;
    const qreal headerEdge = header->mapToScene(QPointF(0, header->height())).y();
    const qreal titleTop = title->mapToScene(QPointF()).y();
    // The heading must start at least 2 points below the header, as far as the shadow reaches.
    EXPECT_GE(titleTop, headerEdge + shadowReach) << "the header's edge crosses the heading";
}
