/*
 * Shows the journey planner and the journey details card as QML scenes and checks what they draw,
 * what a screen reader is told and what clicks and keys do. One fixture holds the view states, the
 * fakes and the window. Most tests call plan(), which answers a search with three fixed journeys,
 * and then load() or openCard() to show them. Work runs through a queued scheduler, so a test
 * settles after an input before it reads the result. Choices made in a scene come back through
 * host callbacks that record into lists. The theme outlives a test, so the fixture puts it back to
 * light.
 */
#include "journey_screen_fakes.h"
#include "planner_fixture.h"

#include "cards/card_drag.h"
#include "journeys/journey_details_card_state.h"
#include "journeys/journey_maps_hand_off.h"
#include "journeys/journey_search_view_state.h"
#include "journeys/transport_filter_chips.h"
#include "kit-ui/drawn_contrast.h"
#include "kit/lumra_ui_color.h"
#include "kit/system_color.h"
#include "kit/ui/device_facilities.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/modal_presenter.h"
#include "kit/ui/system_maps_app.h"
#include "platform/recording_url_opener.h"
#include "stops/disruption_alerts.h"
#include "support/drawn_scene.h"
#include "support/keyboard_walk.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"
#include "support/scoped_edition.h"
#include "support/wcag_contrast.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <functional>

namespace {

using namespace journeys_test;
using journeys::JourneyDetailsCardState;
using journeys::JourneySearchViewState;
using model::JourneyLegType;
using model::JourneyTransportType;

// The details card's rests, as its drag numbers them.
enum class CardRest { fullScreen, normal, minimized };

// The map store as the details card reads it: only whether the user's position is known.
struct CardMapStore : QQmlPropertyMap {
    // QML reads a key of a property map as a property, so the card can bind to hasUserLocation as
    // it would on a full store. True stands for a known position.
    CardMapStore() { insert(QStringLiteral("hasUserLocation"), true); }
};

// Holds what the scenes point at and the harness that shows them. The base class brings the store,
// the backend, the scheduler and the clock; the view and the card stay null until plan() and
// openCard() make them.
class JourneyViewsTest : public PlannerTest {
protected:
    JourneyViewsTest()
    {
        // Set here so that the callback is in place before any test hands the host to a view
        // state. A row that opens in the app adds its item to `selected`; the drive, which goes to
        // the maps app, is counted by handOff instead.
        host.journeyListItemSelected = [this](const auto& item) { selected.append(item); };
    }
    ~JourneyViewsTest() override
    {
        // The scene goes first, while the view and the card its bindings read are still alive, and
        // settling lets work already queued run before those two are dropped. Resetting them first
        // would leave the scene with pointers to deleted objects.
        delete harness.root();
        settle();
        view.reset();
        card.reset();
        // The theme is shared by the whole program, so a test that ends in the dark would
        // otherwise pass the dark on to the next one.
        testsupport::appTheme().setIsDark(false);
    }

    bool load(const QString& file, const QVariantMap& properties)
    {
        // A test may load several times, once for each appearance or edition, so the scene before
        // is removed and its queued work run before the new one is built.
        delete harness.root();
        settle();
        // The planner is handed the device's facilities by the screen that shows it.
        QVariantMap handed = properties;
        // Added to a copy of the caller's properties, so the tests that load the planner need not
        // name it and the card's scene is not handed a property meant for the planner.
        if (file == QStringLiteral("JourneySearchView"))
            handed.insert(QStringLiteral("facilities"),
                          QVariant::fromValue<QObject*>(&testsupport::appFacilities()));
        const bool loaded = harness.load(
            QUrl(QStringLiteral("qrc:/Lumra/Journeys/") + file + QStringLiteral(".qml")), handed);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning bool does not allow. The caller gets false, and the QML errors are in the
        // failure's text.
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        if (loaded) {
            const QSize window(390, 844);
            // Window and root item are sized separately, here and in the tests that choose another
            // size: changing one alone would leave the content laid out for the old size.
            harness.window()->resize(window);
            qobject_cast<QQuickItem*>(harness.root())->setSize(QSizeF(window));
            // Read once, at load. A later change of theme reaches the colours bound inside the
            // scene but not this background, so a test that measures drawn colours chooses the
            // appearance before it loads.
            harness.window()->setColor(testsupport::appTheme()
                                           .colors()
                                           ->value(QStringLiteral("appSystemBackground"))
                                           .value<QColor>());
        }
        settle();
        return loaded;
    }
    void settle()
    {
        // The harness is given the scheduler's queue to drain as part of its own settling, so that
        // results the view states have queued reach the scene as well.
        harness.settle([this] { scheduler.runUntilIdle(); });
    }
    bool visible(const QString& name) const { return harness.isVisible(name); }
    void screenshots(const QString& name, const std::function<void()>& open)
    {
        // `open` runs twice, light and then dark, and has to build the scene from the start each
        // time. Whatever it changes in a view state during the light pass is still there in the
        // dark one.
        for (bool dark : {false, true}) {
            testsupport::appTheme().setIsDark(dark);
            open();
            harness.saveScreenshot(name + (dark ? QStringLiteral("-dark") : QStringLiteral("-light")));
        }
        // The scene of the dark pass stays loaded when this returns, though the theme is light
        // again. Checks after the call work on that scene, and one that needs the dark must set it
        // again.
        testsupport::appTheme().setIsDark(false);
    }
    void plan()
    {
        // First of all, since it prepares the store that the next lines dereference and pass to
        // the view.
        make(home, work);
        view = std::make_unique<JourneySearchViewState>(*store, screenAnalytics, testsupport::appAlerts(),
                                                        handOff, host,
                                                        JourneySearchViewState::JourneySearchType::all);
        // The queue is run after sending so that the request has gone out by the time its index is
        // looked up below. The choice goes to the store; the view was made with the type `all`,
        // and its chips still show that.
        store->sendSearchFilter({QStringLiteral("public_transport")});
        scheduler.runUntilIdle();
        // The last argument is the departure, in minutes after 9:05. The tram leaves at 9:10 and
        // takes 1500 seconds, 25 minutes, so it arrives at 9:35; the drive runs from 9:05 to 9:20
        // and the ride from 9:07 to 9:29. Sorted by arrival the rows are therefore drive 0, ride
        // 1, tram 2, and the tests rely on those numbers.
        auto transit =
            journey(JourneyTransportType::publicTransport, 1500,
                    {moveLeg(JourneyLegType::walk, 240), rideLeg(JourneyLegType::tram, "r1", {"d1"}),
                     moveLeg(JourneyLegType::walk, 180)},
                    5);
        transit.routeId = QStringLiteral("route-3a");
        auto drive = journey(JourneyTransportType::drive, 900, {moveLeg(JourneyLegType::drive, 900)}, 0);
        auto ride = cycleJourney(1320, 2);
        // The ride's row gives these as 5.4km, 42m up and 17m down; changing one means changing
        // the spoken text expected further down.
        ride.distanceMeters = 5400;
        ride.ascent = 42;
        ride.descent = 17;
        // The ids tie the answer together: the tram leg names r1 and d1, and the route and the
        // disruption supplied here turn them into "86 Tram" and "Possible delays". The order of
        // the journeys is not the order shown, as the tram comes first here and last on the
        // screen.
        backend.answer(backend.lastIndexOf(QStringLiteral("public_transport")),
                       model::JourneyRoutes{{transit, drive, ride}, {route("r1", "86")}, {disruption("d1")}});
        // Carries the answer through to the view; until then its sorted items are not there for
        // detailOf() to index.
        scheduler.runUntilIdle();
    }
    std::shared_ptr<model::JourneyDetailItem> detailOf(qsizetype sortedIndex)
    {
        // Needs plan() first, as the view is null before it. The index counts in order of arrival:
        // 1 is the ride and 2 the tram.
        return view->sortedItems().at(sortedIndex)->makeDetailItem(home, work);
    }
    // The card, raised to a position where its body shows.
    void openCard(const std::shared_ptr<model::JourneyDetailItem>& item, const QString& screenshot,
                  CardRest mode = CardRest::normal)
    {
        // Made once and shared by both appearances, so a test sets the item's directions, the
        // features and the callbacks of cardHost before it calls openCard().
        card = std::make_unique<JourneyDetailsCardState>(item, features, screenAnalytics, disruptions, clock,
                                                         cardHost);
        // The assertion inside returns from this lambda alone. If the drag is not found the
        // failure is recorded, but the test that called goes on to its own checks.
        const auto openIt = [&] {
            load(QStringLiteral("JourneyDetailsCardView"),
                 {{QStringLiteral("cardState"), QVariant::fromValue<QObject*>(card.get())},
                  {QStringLiteral("mapStore"), QVariant::fromValue<QObject*>(&mapStore)},
                  {QStringLiteral("showsMapControls"), false},
                  {QStringLiteral("safeAreaTop"), 47}});
            auto* drag = harness.root()->findChild<cards::CardDrag*>();
            ASSERT_TRUE(drag);
            // The enum is passed as its number: fullScreen 0, normal 1, minimized 2. Its order has
            // to stay that of the drag's own rests, and the tests cast viewMode back the same way.
            drag->goToRest(int(mode));
            // Settling lets the change of rest take hold and the advance plays its animation. The
            // second round does the same for movement that the first one sets off, and the settle
            // after the loop brings the scene to its final layout.
            for (int i = 0; i < 2; ++i) {
                settle();
                harness.advanceAnimations(400);
            }
            settle();
        };
        // With no name the card is loaded once, in the appearance already set, and no picture is
        // saved.
        if (screenshot.isEmpty())
            openIt();
        else
            screenshots(screenshot, openIt);
    }

    // The order of these members matters: opener comes before the members built on it, and mapsApp
    // before handOff, which dereferences it. Members are destroyed in reverse, so the harness goes
    // first and the opener last.
    platform::RecordingUrlOpener opener{{"https"}};
    testsupport::RouteUrlOpener routeUrls{opener};
    std::unique_ptr<kit::SystemMapsApp> mapsApp = kit::SystemMapsApp::viaUrlOpener(opener);
    ScreenAnalytics screenAnalytics;
    FakeFeatures features;
    journeys::JourneyMapsHandOff handOff{opener, *mapsApp};
    JourneySearchViewState::Host host;
    // Its callbacks are empty until a test assigns the one it wants to observe, which it does
    // before openCard() hands the host to the card.
    JourneyDetailsCardState::Host cardHost;
    stops::DisruptionAlerts disruptions{screenAnalytics, testsupport::appModals(),
                                        testsupport::appUrlOpener()};
    // Filled by the callback set in the constructor, in the order the rows were opened.
    QList<std::shared_ptr<model::JourneyDetailItem>> selected;
    std::unique_ptr<JourneySearchViewState> view;
    std::unique_ptr<JourneyDetailsCardState> card;
    CardMapStore mapStore;
    testsupport::QmlHarness harness;
};

TEST_F(JourneyViewsTest, ThePlannerListsTheJourneysByArrivalAndOpensOne)
{
    plan();
    screenshots(QStringLiteral("journey-planner-results"), [&] {
        load(QStringLiteral("JourneySearchView"),
             {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())},
              {QStringLiteral("topInset"), 47}});
    });
    EXPECT_TRUE(visible(QStringLiteral("journey-result-0")));
    EXPECT_TRUE(visible(QStringLiteral("journey-result-2")));
    EXPECT_FALSE(visible(QStringLiteral("journey-loading")));
    EXPECT_EQ(harness.text(QStringLiteral("journey-from-field-value")), home->name());
    // The drive arrives first and hands off; the ride's row shows its distance.
    QQuickItem* first = harness.find(QStringLiteral("journey-result-0"));
    ASSERT_TRUE(first);
    // Searched for under the first row and not in the whole scene, so a link in another row could
    // not satisfy the check.
    auto* link = first->findChild<QQuickItem*>(QStringLiteral("journey-open-in-maps"));
    ASSERT_TRUE(link);
    EXPECT_TRUE(link->isVisible());
    // The identifier label is drawn, read as drawn, between the times and the duration.
    const auto part = [first](const char* name) {
        return first->findChild<QQuickItem*>(QString::fromLatin1(name));
    };
    QQuickItem* label = part("journey-row-identifier");
    ASSERT_TRUE(label && part("journey-row-times") && part("journey-row-duration"));
    EXPECT_TRUE(label->isVisible());
    EXPECT_FALSE(label->property("text").toString().isEmpty());
    // The three parts may have different parents, so their own x values cannot be compared; scene
    // coordinates give them a common origin.
    const auto sceneX = [](const QQuickItem* item, qreal x) { return item->mapToScene(QPointF(x, 0)).x(); };
    // The end of a text is taken from its implicit width, the room its full content needs. A label
    // squeezed into a narrower item is thus still measured at full length. Touching is allowed,
    // overlapping is not.
    EXPECT_LE(sceneX(part("journey-row-times"), part("journey-row-times")->implicitWidth()),
              sceneX(label, 0));
    EXPECT_LE(sceneX(label, label->implicitWidth()), sceneX(part("journey-row-duration"), 0));

    // Row 2 is the tram, which reports through the host, while row 0 is the drive, which adds to
    // the hand-off count instead.
    ASSERT_TRUE(harness.click(QStringLiteral("journey-result-2")));
    settle();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->transportType, JourneyTransportType::publicTransport);
    ASSERT_TRUE(harness.click(QStringLiteral("journey-result-0")));
    settle();
    EXPECT_EQ(handOff.handOffCount(), 1);
}

// The keyboard alone: Tab goes on from the time row to the journeys, each one control; Up and Down
// move along them and Return opens the one that has the focus.
TEST_F(JourneyViewsTest, TabReachesTheJourneysAndReturnOpensOne)
{
    plan();
    load(QStringLiteral("JourneySearchView"),
         {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())}});
    QQuickWindow* window = harness.window();
    // Gives an empty string when nothing has the focus, so the comparisons fail with a readable
    // value instead of dereferencing null.
    const auto focused = [window]() -> QString {
        QQuickItem* item = window->activeFocusItem();
        return item ? item->objectName() : QString();
    };
    QQuickItem* timeRow = harness.find(QStringLiteral("journey-time-row"));
    ASSERT_TRUE(timeRow);
    // The Tab reason makes the row take the focus as if the user had tabbed to it.
    timeRow->forceActiveFocus(Qt::TabFocusReason);
    // How many stops lie between the time row and the list is left open. The limit of 20 ends the
    // loop if the focus never gets there, and the next check then reports where it stopped.
    for (int press = 0; press < 20 && !focused().startsWith(QStringLiteral("journey-result-")); ++press) {
        QTest::keyClick(window, Qt::Key_Tab);
        settle();
    }
    EXPECT_EQ(focused(), QStringLiteral("journey-result-0"));
    QTest::keyClick(window, Qt::Key_Tab);
    settle();
    EXPECT_EQ(focused(), QStringLiteral("journey-result-1"));
    QTest::keyClick(window, Qt::Key_Down);
    settle();
    EXPECT_EQ(focused(), QStringLiteral("journey-result-2"));
    // Up leaves the last row for row 1 and Down returns to row 2, so the Return that follows opens
    // the tram.
    QTest::keyClick(window, Qt::Key_Up);
    QTest::keyClick(window, Qt::Key_Down);
    settle();
    ASSERT_EQ(focused(), QStringLiteral("journey-result-2"));
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->transportType, JourneyTransportType::publicTransport);
}

// A screen reader hears each journey as one button whose name carries what the row draws, and each
// mode chip as on or off.
TEST_F(JourneyViewsTest, ThePlannerReadsEachJourneyAsOneButtonAndItsChipsOnOrOff)
{
    plan();
    load(QStringLiteral("JourneySearchView"),
         {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())}});
    // Null both for an item that is not found and for one without an accessible interface; the
    // ASSERTs below stop the test before either is used.
    const auto heard = [this](const QString& name) -> QAccessibleInterface* {
        QQuickItem* item = harness.find(name);
        return item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    };
    const struct {
        const char* row;
        const char* name;
    } rows[] = {
        // The ride: its distance and its climb; its minutes in words.
        {"journey-result-1",
         "depart at 9:07am, arrive by 9:29am, 22 minutes, Cycle for 22 minutes, 5.4km, 42m up, 17m down"},
        // The tram: its legs one after the other, and its label.
        {"journey-result-2",
         "depart at 9:10am, arrive by 9:35am, 25 minutes, Walk for 4 minutes, then Take "
         "the 86 Tram,  9:10am from Flinders St, then Walk for 3 minutes, Possible delays"},
    };
    for (const auto& row : rows) {
        QAccessibleInterface* button = heard(QString::fromLatin1(row.row));
        ASSERT_TRUE(button) << row.row;
        EXPECT_EQ(button->role(), QAccessible::Button) << row.row;
        // The whole sentence is compared, so the wording, the units and the order of the parts are
        // all fixed by it. The numbers come from plan(): 1320 seconds are 22 minutes, and the
        // walks of 240 and 180 seconds are 4 and 3 minutes.
        EXPECT_EQ(button->text(QAccessible::Name).toStdString(), row.name) << row.row;
        // Read once: no hint gives the times again, and nothing inside (the route capsules) is read
        // after it.
        EXPECT_EQ(button->text(QAccessible::Description), QString()) << row.row;
        QStringList inside;
        // A std::function, because the walk calls itself by name. An invisible child is passed
        // over with everything below it.
        std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
            for (int i = 0; i < node->childCount(); ++i) {
                QAccessibleInterface* child = node->child(i);
                if (!child || child->state().invisible)
                    continue;
                inside << child->text(QAccessible::Name);
                walk(child);
            }
        };
        walk(button);
        // Containers without a name are allowed inside the button, as they say nothing; only text
        // that would be read a second time counts.
        inside.removeAll(QString());
        EXPECT_EQ(inside, QStringList()) << row.row;
    }
    // Both are checked so that a chip stuck in one state fails. `all` is on because the view was
    // made with that type, although plan() sends public_transport to the store.
    for (const auto& [chip, on] :
         {std::pair{"filter-transport-all", true}, std::pair{"filter-transport-public_transport", false}}) {
        QAccessibleInterface* radio = heard(QString::fromLatin1(chip));
        ASSERT_TRUE(radio) << chip;
        EXPECT_EQ(radio->role(), QAccessible::RadioButton) << chip;
        EXPECT_TRUE(radio->state().checkable) << chip;
        // The state is a one-bit field; as a bool it compares with `on` like for like.
        EXPECT_EQ(bool(radio->state().checked), on) << chip;
    }
}

// Every mode chip by the keyboard: Tab reaches each in turn, Space or Return chooses it, and a screen
// reader is offered its toggle and press once each.
TEST_F(JourneyViewsTest, TabReachesEveryModeChipAndSpaceOrReturnChoosesIt)
{
    plan();
    load(QStringLiteral("JourneySearchView"),
         {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())}});
    QQuickWindow* window = harness.window();
    // The same rules, held apart from the screen, say what each tap should give, so the test needs
    // no table of its own and takes in a chip added later.
    const journeys::TransportFilterChips rules;
    const QStringList chips = rules.chips();
    // Guards the loop below, which would pass without checking anything if the list were empty.
    ASSERT_GE(chips.size(), 5);
    QQuickItem* row = harness.find(QStringLiteral("filter-transport"));
    ASSERT_TRUE(row);
    const auto selection = [row] { return row->property("activeFilters").toStringList(); };
    harness.find(QStringLiteral("journey-time-row"))->forceActiveFocus(Qt::BacktabFocusReason);
    for (qsizetype i = 0; i < chips.size(); ++i) {
        const QString chip = QStringLiteral("filter-transport-") + chips[i];
        SCOPED_TRACE(chip.toStdString());
        ASSERT_TRUE(testsupport::tabTo(window, chip, [this] { settle(); }));
        EXPECT_EQ(testsupport::accessibleActions(window->activeFocusItem()), testsupport::choiceActions());
        // Read again for each chip, since the result of a tap depends on what the chips before it
        // have left selected.
        const QStringList before = selection();
        // The keys alternate: Space for chips 0, 2 and 4, Return for 1 and 3.
        QTest::keyClick(window, i % 2 ? Qt::Key_Return : Qt::Key_Space);
        settle();
        EXPECT_EQ(selection(), rules.tap(before, chips[i]));
        // The chip stays in sight in the row that scrolls it.
        QQuickItem* item = harness.find(chip);
        // The chip's rectangle in the row's own coordinates. A chip scrolled off to the left has a
        // negative left edge, and one off to the right ends beyond the row's width.
        const QRectF inRow = item->mapRectToItem(row, QRectF(0, 0, item->width(), item->height()));
        EXPECT_GE(inRow.left(), 0);
        EXPECT_LE(inRow.right(), row->width());
    }
}

TEST_F(JourneyViewsTest, TheTimeRowOpensThePickerOverThePlanner)
{
    plan();
    screenshots(QStringLiteral("journey-time-picker"), [&] {
        // The view outlives the scene, so after the light pass it still has the picker presented.
        // Closing it first lets the click open it afresh in the dark pass.
        view->setIsTimePickerPresented(false);
        load(QStringLiteral("JourneySearchView"),
             {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())},
              {QStringLiteral("topInset"), 47}});
        ASSERT_TRUE(harness.click(QStringLiteral("journey-time-row")));
        settle();
        harness.advanceAnimations(400); // the dimming fades in
        settle();
    });
    EXPECT_TRUE(view->isTimePickerPresented());
    EXPECT_TRUE(visible(QStringLiteral("journey-time-picker")));
}

TEST_F(JourneyViewsTest, TheLoadingPlaceholderRowsFollowTheScreenWidth)
{
    // plan() is not used here because it answers the search; this test needs the request to stay
    // open.
    make(home, work);
    view =
        std::make_unique<JourneySearchViewState>(*store, screenAnalytics, testsupport::appAlerts(), handOff,
                                                 host, JourneySearchViewState::JourneySearchType::all);
    scheduler.runUntilIdle(); // the plan is sent, nothing answered
    ASSERT_EQ(view->resultArea(), JourneySearchViewState::ResultArea::Loading);
    load(QStringLiteral("JourneySearchView"),
         {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())}});
    // Other than the 390 that load() sets, so a row of fixed width would be found out. At 375 the
    // row is 343 wide, which leaves 32 for the margins.
    harness.window()->resize(375, 812);
    qobject_cast<QQuickItem*>(harness.root())->setSize(QSizeF(375, 812));
    settle();
    const QSizeF row = harness.size(QStringLiteral("journey-loading-row"));
    EXPECT_DOUBLE_EQ(row.width(), 343);
    EXPECT_DOUBLE_EQ(row.height(), 48);
    // Drawn in the second system grey, in each appearance.
    for (bool dark : {false, true}) {
        // The scene is not loaded again: the placeholder's colour has to follow the theme by
        // itself. The loop ends in the dark, and the fixture's destructor restores the light.
        testsupport::appTheme().setIsDark(dark);
        EXPECT_EQ(
            harness.find(QStringLiteral("journey-loading-image"))->property("color").value<QColor>(),
            kit::SystemColor::systemGray2().resolved(dark ? kit::Appearance::dark : kit::Appearance::light));
    }
}

// Every line of the sample cities, as the badge of a journey row in the dark: its name stands at 4.5:1
// or more against the line's colour, with the white or dark text the badge chooses for that colour.
TEST_F(JourneyViewsTest, EverySampleLinesBadgeInAJourneyRowIsReadable)
{
    QList<model::Route> routes;
    QList<model::Journey> journeys;
    // Kinds of line in the sample data and the leg each is drawn as: regional lines count as
    // trains and night buses as buses. A kind that is not listed here is left out of the test.
    const QHash<QString, JourneyLegType> legTypes{{"train", JourneyLegType::train},
                                                  {"regional", JourneyLegType::train},
                                                  {"tram", JourneyLegType::tram},
                                                  {"bus", JourneyLegType::bus},
                                                  {"night_bus", JourneyLegType::bus}};
    for (const char* city : {"lumra", "qorin"}) {
        QFile file(QStringLiteral(":/sample-backend/cities/%1.json").arg(QLatin1String(city)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << city;
        // Text that does not parse gives an empty document and so no lines; the count after the
        // loops catches that.
        for (const QJsonValue& line : QJsonDocument::fromJson(file.readAll())["lines"].toArray()) {
            const QString kind = line["kind"].toString();
            if (!legTypes.contains(kind))
                continue; // a ferry leg has no badge
            // The city is part of the id, so lines of the same name in two cities keep their own
            // route and colour.
            const QString id = QStringLiteral("%1-%2").arg(QLatin1String(city), line["name"].toString());
            routes.append(model::Route{id, line["name"].toString(), line["colour"].toString(), false});
            // The number of journeys so far serves as the departure in minutes: the first line
            // leaves at 0, the fifth at 4. With 900 seconds for each, the order of arrival is the
            // order in which the lines are read.
            journeys.append(journey(JourneyTransportType::publicTransport, 900, {rideLeg(legTypes[kind], id)},
                                    int(journeys.size()), journeys.size()));
        }
    }
    ASSERT_GT(journeys.size(), 10);

    make(home, work);
    view =
        std::make_unique<JourneySearchViewState>(*store, screenAnalytics, testsupport::appAlerts(), handOff,
                                                 host, JourneySearchViewState::JourneySearchType::all);
    store->sendSearchFilter({QStringLiteral("public_transport")});
    scheduler.runUntilIdle();
    backend.answer(backend.lastIndexOf(QStringLiteral("public_transport")),
                   model::JourneyRoutes{journeys, routes, {}});
    scheduler.runUntilIdle();
    // Before load(), which paints the window's background from the theme; the contrast below is
    // measured in that window.
    testsupport::appTheme().setIsDark(true);
    load(QStringLiteral("JourneySearchView"),
         {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())}});
    // Tall enough for every row at once.
    harness.window()->resize(390, 200 + 120 * int(journeys.size()));
    qobject_cast<QQuickItem*>(harness.root())->setSize(QSizeF(harness.window()->size()));
    settle();
    harness.saveScreenshot(QStringLiteral("journey-planner-sample-lines-dark"));

    QList<QQuickItem*> names;
    testsupport::walkItems(harness.root(), true, [&](QQuickItem* item) {
        if (item->objectName() == QLatin1String("journey-chain-capsule-name") &&
            !item->property("text").toString().isEmpty())
            names.append(item);
        return false;
    });
    // The train lines go by no name: their badges are blank.
    ASSERT_EQ(names.size(), 20);
    for (QQuickItem* name : names) {
        SCOPED_TRACE(name->property("text").toString().toStdString());
        EXPECT_GE(kituitest::drawnContrast(*harness.window(), *name), 4.5);
    }
}

// The time row is a link: it takes the edition's link colour, "vesk" its own set.
TEST_F(JourneyViewsTest, TheTimeRowTakesTheEditionsLinkColour)
{
    plan();
    for (const char* edition : {"lumra", "vesk"}) {
        // In force until the end of each turn of the loop, so the scene is loaded and the expected
        // colour looked up under the same edition.
        testsupport::ScopedEdition scoped(QString::fromLatin1(edition));
        // The expected colour is resolved for the light, so the scene has to be light too.
        testsupport::appTheme().setIsDark(false);
        load(QStringLiteral("JourneySearchView"),
             {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())}});
        EXPECT_EQ(harness.find(QStringLiteral("journey-time-text"))->property("color").value<QColor>(),
                  kit::LumraUIColor::highlightLinkColor().resolved(kit::Appearance::light))
            << edition;
    }
    testsupport::appTheme().setIsDark(false);
}

// An unselected chip must show against the list: its fill or its outline at 3:1 at least, as a control's
// edge. In light its shadow shows it; in dark the fill all but matches the list.
TEST_F(JourneyViewsTest, UnselectedChipsStandOutOnTheDarkList)
{
    plan();
    testsupport::appTheme().setIsDark(true);
    screenshots(QStringLiteral("journey-planner-chips"), [&] {
        load(QStringLiteral("JourneySearchView"),
             {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())}});
    });
    // Needed again because screenshots() leaves the theme light. The scene is still the one from
    // its dark pass.
    testsupport::appTheme().setIsDark(true);
    const QColor list =
        testsupport::appTheme().colors()->value(QStringLiteral("listViewBackground")).value<QColor>();
    QQuickItem* chip = harness.find(QStringLiteral("filter-transport-public_transport-fill"));
    ASSERT_TRUE(chip);
    const QColor fill = chip->property("color").value<QColor>();
    // The border is a grouped property, an object of its own, so its colour takes two steps to
    // reach.
    const QColor outline = chip->property("border").value<QObject*>()->property("color").value<QColor>();
    // Either one is enough. A fill equal to the list has a contrast of 1, and then the outline
    // must reach 3 alone.
    EXPECT_GE(std::max(testsupport::contrast(fill, list), testsupport::contrast(outline, list)), 3.0);
    testsupport::appTheme().setIsDark(false);
}

TEST_F(JourneyViewsTest, TheCyclingFaceShowsItsDirectionsAndStartsGuidance)
{
    plan();
    // Set before the card is opened, like the callback below, because the card is built from both.
    features.turnByTurnOn = true;
    QList<std::shared_ptr<model::JourneyDetailItem>> started;
    cardHost.presentTurnByTurnNavigation = [&](const auto& item) { started.append(item); };
    auto item = detailOf(1); // the ride
    ASSERT_TRUE(item->isCycleJourney);
    QList<model::Direction> directions;
    for (const auto& [instruction, metres] :
         QList<std::pair<QString, double>>{{"Start on Swanston St", 0},
                                           {"Turn left onto Flinders Lane", 320.44},
                                           {"Turn right onto Elizabeth St", 1234.56},
                                           {"Arrive", 15.04}}) {
        model::Direction d;
        d.instruction = instruction;
        d.action = model::DirectionAction::left;
        d.distanceForward = metres;
        directions.append(d);
    }
    // Four directions are numbered from 0, so the last is row 3, the one checked below.
    item->directions = directions;
    openCard(item, QStringLiteral("journey-details-cycling"));
    EXPECT_TRUE(visible(QStringLiteral("journey-start-button")));
    EXPECT_TRUE(visible(QStringLiteral("journey-details-elevation")));
    EXPECT_TRUE(visible(QStringLiteral("journey-direction-row-3")));
    ASSERT_TRUE(harness.click(QStringLiteral("journey-start-button")));
    ASSERT_EQ(started.size(), 1);
    // Compares the pointers: the card must pass on the very item it was given, not an equal copy.
    EXPECT_EQ(started.first(), item);

    // START by the keyboard: Tab reaches it, Return and Space start; a screen reader has one press.
    QQuickWindow* window = harness.window();
    ASSERT_TRUE(testsupport::tabTo(window, QStringLiteral("journey-start-button"), [this] { settle(); }));
    EXPECT_EQ(testsupport::accessibleActions(window->activeFocusItem()), testsupport::buttonActions());
    // The callback does no more than record, so the card stays open with the focus on the button
    // and Space can follow Return. With the click before them that makes three starts.
    QTest::keyClick(window, Qt::Key_Return);
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(started.size(), 3);
}

TEST_F(JourneyViewsTest, EmptyDirectionsDrawNoRows)
{
    plan();
    auto item = detailOf(1);
    // Set after plan() and before the card is made, so the card meets a ride whose list of
    // directions is empty.
    item->directions = QList<model::Direction>();
    openCard(item, QString());
    EXPECT_TRUE(visible(QStringLiteral("journey-details")));
    EXPECT_FALSE(visible(QStringLiteral("journey-direction-row-0")));
    EXPECT_FALSE(visible(QStringLiteral("journey-start-button"))); // no turn-by-turn section
}

TEST_F(JourneyViewsTest, TheOtherFaceShowsTheLegsAndClosesWithoutAnimation)
{
    plan();
    QList<std::pair<bool, bool>> presented;
    cardHost.setPresented = [&](bool on, bool animated) { presented.append({on, animated}); };
    auto item = detailOf(2); // the tram journey
    // Makes sure the index still points at the tram, since this flag tells a ride from the other
    // journeys and the checks below are for the face without directions.
    ASSERT_FALSE(item->isCycleJourney);
    openCard(item, QStringLiteral("journey-details-public-transport"));
    EXPECT_TRUE(visible(QStringLiteral("journey-leg-list")));
    EXPECT_FALSE(visible(QStringLiteral("journey-start-button")));
    EXPECT_TRUE(visible(QStringLiteral("journey-leg-row-0")));
    EXPECT_EQ(harness.text(QStringLiteral("journey-details-destination")), work->name());
    ASSERT_TRUE(harness.click(QStringLiteral("journey-details-back")));
    EXPECT_EQ(presented, (QList<std::pair<bool, bool>>{{false, true}}));
}

// A leg's "Alerts (1)" by the keyboard: Tab reaches it, Return and Space open the leg's alerts; a
// screen reader has one press.
TEST_F(JourneyViewsTest, TheKeyboardOpensALegsAlerts)
{
    plan();
    QList<kit::Modal> modals;
    // The publisher belongs to the whole program, so the subscription is kept in this test's own
    // set. Declared after the list its sink writes to, the set is destroyed before it.
    rx::CancellableSet subscriptions;
    testsupport::appModals()
        .presentModalPublisher()
        .publisher()
        .sink([&](const kit::Modal& modal) { modals.append(modal); })
        .storeIn(subscriptions);
    // Opened at its full height. The tram leg is the one with an alert, through the disruption d1
    // that plan() answers with.
    openCard(detailOf(2), QString(), CardRest::fullScreen);
    QQuickWindow* window = harness.window();
    ASSERT_TRUE(testsupport::tabTo(window, QStringLiteral("journey-leg-disruptions"), [this] { settle(); }));
    EXPECT_EQ(testsupport::accessibleActions(window->activeFocusItem()), testsupport::buttonActions());
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_EQ(modals.size(), 1);
    QTest::keyClick(window, Qt::Key_Space);
    // The modal is only recorded and no scene opens over the card, so the focus stays on the link
    // and a second key gives a second modal.
    settle();
    EXPECT_EQ(modals.size(), 2);
}

} // namespace

namespace {

// The names a screen reader can reach under an element, depth first.
QStringList reachable(QAccessibleInterface* node)
{
    // A null or invisible node gives an empty list and its children are not visited, so what lies
    // under a hidden element counts as out of reach even if it has a name.
    QStringList names;
    if (!node || node->state().invisible)
        return names;
    if (!node->text(QAccessible::Name).isEmpty())
        names.append(node->text(QAccessible::Name));
    for (int i = 0; i < node->childCount(); ++i)
        names += reachable(node->child(i));
    return names;
}

// The details card shows only its summary until dragged: a screen reader finds its expander over the
// grab bar, named by the card's heading, hears whether it is expanded and asks it to expand or
// collapse; so does the keyboard, without a finger.
TEST_F(JourneyViewsTest, TheDetailsCardExpandsAndCollapsesWithoutAFinger)
{
    plan();
    // Starts at the lowest rest, so that the first Expand has the whole way to go.
    openCard(detailOf(2), QString(), CardRest::minimized);
    auto* drag = harness.root()->findChild<cards::CardDrag*>();
    ASSERT_TRUE(drag);
    QQuickItem* expander = harness.find(QStringLiteral("journey-card-expander"));
    QAccessibleInterface* node = expander ? QAccessible::queryAccessibleInterface(expander) : nullptr;
    ASSERT_TRUE(node && node->actionInterface());
    EXPECT_EQ(node->role(), QAccessible::Button);
    // The journey's own heading, as the card shows it, not a plain "Card".
    EXPECT_EQ(node->text(QAccessible::Name), harness.text(QStringLiteral("journey-details-destination")));
    // Without this the comparison above would also hold if both texts were empty.
    EXPECT_FALSE(node->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(node->state().expandable);
    EXPECT_TRUE(node->state().collapsed);
    // One action at a time, named for what it would do next; after expanding it must be Collapse
    // alone.
    EXPECT_EQ(node->actionInterface()->actionNames(), QStringList{QStringLiteral("Expand")});
    // First in the card's reading order, before its heading.
    QQuickItem* body = harness.find(QStringLiteral("journey-expandable-card-body"));
    ASSERT_TRUE(body);
    // Asked of the focus chain and not of positions: the first stop after the card's body has to
    // be the expander.
    EXPECT_EQ(body->nextItemInFocusChain(true), expander);

    // The same rounds as in openCard(): the rest and the state are read only after the card's
    // movement has run out.
    const auto settleCard = [this] {
        for (int i = 0; i < 2; ++i) {
            settle();
            harness.advanceAnimations(400);
        }
        settle();
    };
    node->actionInterface()->doAction(QStringLiteral("Expand"));
    settleCard();
    // Expanding goes from the lowest rest straight to the full screen, past the normal one, and
    // collapsing goes all the way back.
    EXPECT_EQ(CardRest(drag->property("viewMode").toInt()), CardRest::fullScreen);
    EXPECT_TRUE(visible(QStringLiteral("journey-leg-row-0")));
    EXPECT_TRUE(node->state().expanded);
    EXPECT_EQ(node->actionInterface()->actionNames(), QStringList{QStringLiteral("Collapse")});
    node->actionInterface()->doAction(QStringLiteral("Collapse"));
    settleCard();
    EXPECT_EQ(CardRest(drag->property("viewMode").toInt()), CardRest::minimized);
    EXPECT_FALSE(node->state().expanded);

    // The keyboard: Return or Space flips it, Down collapses and Up expands; Page Up and Page Down
    // from any control inside the card.
    expander->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Return);
    settleCard();
    EXPECT_EQ(CardRest(drag->property("viewMode").toInt()), CardRest::fullScreen);
    QTest::keyClick(harness.window(), Qt::Key_Down);
    settleCard();
    EXPECT_FALSE(drag->property("isExpanded").toBool());
    QTest::keyClick(harness.window(), Qt::Key_Up);
    settleCard();
    EXPECT_TRUE(drag->property("isExpanded").toBool());
    QTest::keyClick(harness.window(), Qt::Key_Space);
    settleCard();
    EXPECT_FALSE(drag->property("isExpanded").toBool());
    QTest::keyClick(harness.window(), Qt::Key_PageUp);
    settleCard();
    EXPECT_TRUE(drag->property("isExpanded").toBool());
    QTest::keyClick(harness.window(), Qt::Key_PageDown);
    settleCard();
    EXPECT_FALSE(drag->property("isExpanded").toBool());
}

// What the place search or the time picker covers is neither read nor reached by Tab; the picker's
// Escape gives the focus back to the time row that opened it.
TEST_F(JourneyViewsTest, ThePlannerUnderItsSearchOrItsPickerIsNeitherReadNorReached)
{
    plan();
    load(QStringLiteral("JourneySearchView"),
         {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())}});
    QQuickWindow* window = harness.window();
    // Walks the window's accessible tree anew at each call, because opening the picker changes
    // what can be reached.
    const auto heard = [window] { return reachable(QAccessible::queryAccessibleInterface(window)); };
    const QString swap = QStringLiteral("Swap start and destination");
    // Has to hold first: the absence checked below means something only if the button could be
    // heard before.
    ASSERT_TRUE(heard().contains(swap));

    QQuickItem* timeRow = harness.find(QStringLiteral("journey-time-row"));
    ASSERT_TRUE(timeRow);
    timeRow->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    ASSERT_TRUE(view->isTimePickerPresented());
    EXPECT_FALSE(heard().contains(swap)) << heard().join(QStringLiteral(" | ")).toStdString();
    // The picker itself must be heard, so a window that has fallen silent altogether does not
    // pass.
    EXPECT_TRUE(heard().contains(QStringLiteral("Hour")));
    QStringList reached;
    // Eight presses, with each stop recorded. The focus has to stay among the picker's controls
    // throughout, and a press that leaves nothing focused adds an empty name, which fails as well.
    for (int i = 0; i < 8; ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        settle();
        reached.append(window->activeFocusItem() ? window->activeFocusItem()->objectName() : QString());
    }
    for (const QString& name : reached)
        EXPECT_TRUE(name.startsWith(QStringLiteral("time-picker-")))
            << reached.join(QStringLiteral(" > ")).toStdString();

    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(view->isTimePickerPresented());
    ASSERT_TRUE(window->activeFocusItem());
    // Checked by name after Escape, so that a keyboard user goes on from where the picker was
    // opened.
    EXPECT_EQ(window->activeFocusItem()->objectName(), QStringLiteral("journey-time-row"));
}

// The swap button lies whole inside the screen, at a phone's widths and a tablet's.
TEST_F(JourneyViewsTest, TheSwapButtonIsWholeAtEveryWidth)
{
    plan();
    load(QStringLiteral("JourneySearchView"),
         {{QStringLiteral("viewState"), QVariant::fromValue<QObject*>(view.get())}});
    for (const int width : {320, 390, 700}) {
        SCOPED_TRACE(width);
        // The scene is kept and resized, so the button has to move with the width and not merely
        // be placed well at load.
        harness.resize(QSize(width, 844));
        settle();
        QQuickItem* button = harness.find(QStringLiteral("journey-swap-button"));
        ASSERT_TRUE(button);
        // Taken in scene coordinates, since the button's own x counts from its parent and not from
        // the window's edge.
        const QRectF drawn = button->mapRectToScene(QRectF(0, 0, button->width(), button->height()));
        EXPECT_LE(drawn.right(), width);
        QQuickItem* circle = harness.find(QStringLiteral("journey-swap-circle"));
        ASSERT_TRUE(circle);
        const QRectF disc = circle->mapRectToScene(QRectF(0, 0, circle->width(), circle->height()));
        // A stricter limit than the one for the button: at a width of 320 the disc must end at 312
        // or before.
        EXPECT_LE(disc.right(), width - 8) << "the disc keeps clear of the edge";
        const QStringList faults = harness.layoutFaults();
        // The harness reports on the whole scene; faults that do not name the swap button are left
        // aside here.
        for (const QString& fault : faults)
            EXPECT_FALSE(fault.contains(QStringLiteral("journey-swap"))) << fault.toStdString();
        harness.saveScreenshot(QStringLiteral("journey-planner-swap-") + QString::number(width));
    }
}

} // namespace
