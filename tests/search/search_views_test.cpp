/*
 * Loads the search screen, the place cards and the find-on-map overlay from their QML and checks
 * what they show, how they are laid out, what a screen reader is told and where the keyboard goes.
 * A test prepares the state in the fixture, hands it to a view through load, clicks or types,
 * settles, and then looks up items by object name or reads the fixture's records. The views hold
 * bare pointers to their state, so a view has to go before the state it shows. The theme is shared
 * between tests, so its dark flag is put back after use.
 */
#include "kit-ui/drawn_contrast.h"
#include "kit/localized_string.h"
#include "kit/lumra_ui_color.h"
#include "kit/system_color.h"
#include "kit/ui/kit_theme.h"
#include "model/favourite_item.h"
#include "search/destination_detail_state.h"
#include "search/search_destination_list_item_row.h"
#include "search_screen_fixture.h"
#include "support/drawn_scene.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QQmlEngine>
#include <QQmlPropertyMap>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace searchtest;

namespace {

// A map store as the cards read it: only whether the user's position is known.
struct CardMapStore : QQmlPropertyMap {
    // The key has to exist before a card binds to it. No test here changes it, so the cards are
    // seen without a user position.
    CardMapStore() { insert(u"hasUserLocation"_qs, false); }
};

class SearchViewsTest : public SearchScreenFixture {
protected:
    SearchViewsTest() = default;
    // The view goes first, while the state it is bound to is still alive, and settling runs what
    // its removal has queued. Some tests have deleted the root themselves by now, so root() has to
    // give null once its item is gone. The theme outlives the test, hence the reset of its dark
    // flag.
    ~SearchViewsTest() override
    {
        delete harness.root();
        settle();
        testsupport::appTheme().setIsDark(false);
    }

    // Replaces the view on show: the old root is deleted and settled before the next one is
    // loaded. A failure is recorded here with the QML errors, so a caller may ignore the result
    // unless its next steps need the view.
    bool load(const QString& view, const QVariantMap& properties)
    {
        delete harness.root();
        settle();
        const bool loaded = harness.load(QUrl(u"qrc:/Lumra/Search/"_qs + view + u".qml"_qs), properties);
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        if (loaded) {
            // The layout checks count on this width: the sums in the place card test start from
            // 390.
            const QSize window(390, 844);
            harness.window()->resize(window);
            qobject_cast<QQuickItem*>(harness.root())->setSize(QSizeF(window));
            // The colour is copied and not bound, so the light or dark appearance has to be chosen
            // before load is called.
            harness.window()->setColor(
                testsupport::appTheme().colors()->value(u"listViewBackground"_qs).value<QColor>());
        }
        settle();
        return loaded;
    }
    // Hides the fixture's settle and lets the harness settle the window as well, running the
    // virtual scheduler along the way. searchAndAnswer still uses the fixture's own, which runs
    // the scheduler alone.
    void settle()
    {
        harness.settle([this] { device.scheduler.runUntilIdle(); });
    }
    bool visible(const QString& name) const { return harness.isVisible(name); }
    // Calls open once for each appearance, and open has to load the view again, since load copies
    // the background colour. The view left standing afterwards is the one opened in dark, with the
    // theme switched back to light under it; checks that follow a call read that view.
    void screenshots(const QString& name, const std::function<void()>& open)
    {
        for (bool dark : {false, true}) {
            testsupport::appTheme().setIsDark(dark);
            open();
            harness.saveScreenshot(name + (dark ? u"-dark"_qs : u"-light"_qs));
        }
        testsupport::appTheme().setIsDark(false);
    }

    // Above the harness, so it is destroyed after it: the loaded view points to this state.
    std::unique_ptr<ViewState> screen;
    CardMapStore mapStore;
    testsupport::QmlHarness harness;

    // The screen with the phone's position known and two favourites, Home and Work.
    void openWithLocationAndFavourites()
    {
        location.location.send(model::Coordinate{kCentreLatitude, kCentreLongitude, -1, -1});
        // Both options have to be asked for. With the defaults the screen offers neither the
        // user's position nor the favourites, even when the position is known.
        ViewState::Options options;
        options.allowsUserLocationSelection = true;
        options.showsFavourites = true;
        favourites = {model::FavouriteItem(u"f1"_qs, u"Home"_qs, u"Home"_qs, std::nullopt, -37.8, 144.9,
                                           model::FavouriteType::home),
                      model::FavouriteItem(u"f2"_qs, u"Work"_qs, u"Work"_qs, std::nullopt, -37.8, 144.9,
                                           model::FavouriteType::work)};
        screen = makeViewState(options);
    }
};

// The position is known here but the options keep their defaults, so the checks show that the
// position alone does not bring up the row for it.
TEST_F(SearchViewsTest, AnEmptyFieldShowsTheRecentSearchesAndTheFindOnMapLink)
{
    location.location.send(model::Coordinate{kCentreLatitude, kCentreLongitude, -1, -1});
    recentSearchItems.set(
        {recentItem(u"r1"_qs, u"National Gallery"_qs), recentItem(u"r2"_qs, u"Town Hall"_qs)});
    screen = makeViewState();
    screenshots(u"search-recent-searches"_qs, [&] {
        load(u"SearchDestinationView"_qs, {{u"viewState"_qs, QVariant::fromValue<QObject*>(screen.get())}});
    });
    EXPECT_TRUE(visible(u"search-recent-header"_qs));
    // Rows are counted from 0, so this is the second item, Town Hall.
    EXPECT_TRUE(visible(u"search-recent-row-1"_qs));
    EXPECT_FALSE(visible(u"search-not-found-hint"_qs));
    EXPECT_TRUE(visible(u"search-find-on-map"_qs));
    EXPECT_FALSE(visible(u"search-your-location"_qs));
    EXPECT_FALSE(visible(u"search-favourites"_qs));

    // A tap on a recent search sends its place.
    ASSERT_TRUE(harness.click(u"search-recent-row-1"_qs));
    settle();
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->name(), u"Town Hall"_qs);

    // The clear button empties them.
    ASSERT_TRUE(harness.click(u"search-clear-recent"_qs));
    // Lets the emptied list travel through the host's setter into the published value and back to
    // the view.
    settle();
    EXPECT_FALSE(visible(u"search-recent-header"_qs));
    EXPECT_TRUE(visible(u"search-find-on-map"_qs));
}

TEST_F(SearchViewsTest, ResultsShowTheirKindsDistancesAndTheViewOnMapLink)
{
    openWithLocationAndFavourites();
    // The offsets are in degrees. The third place lies 0.01 degrees of latitude from the centre,
    // about 1.11 km, which its row shows as 1.1 km. It also has no address, while the other two
    // have one.
    searchAndAnswer(u"town"_qs, {{u"p1"_qs, u"Town Hall"_qs, kCentreLatitude + 0.002, kCentreLongitude,
                                  u"90-130 Swanston St"_qs, u"location"_qs},
                                 {u"p2"_qs, u"Townsville Airport"_qs, kCentreLatitude + 0.5,
                                  kCentreLongitude + 0.3, u"Airport Dr"_qs, u"airport"_qs},
                                 {u"p3"_qs, u"Town Station"_qs, kCentreLatitude - 0.01, kCentreLongitude,
                                  std::nullopt, u"station"_qs}});
    screenshots(u"search-results"_qs, [&] {
        load(u"SearchDestinationView"_qs, {{u"viewState"_qs, QVariant::fromValue<QObject*>(screen.get())}});
    });
    EXPECT_TRUE(visible(u"search-results-header"_qs));
    EXPECT_TRUE(visible(u"search-your-location"_qs));
    EXPECT_TRUE(visible(u"search-favourite-1"_qs));
    EXPECT_TRUE(visible(u"search-not-found-hint"_qs));
    QQuickItem* third = harness.find(u"search-result-row-2"_qs);
    ASSERT_TRUE(third);
    // Looked up under the row and not in the whole window, because the rows use the same object
    // names for their parts. The item must exist and be hidden, as this place has no address.
    auto* address = third->findChild<QQuickItem*>(u"search-row-address"_qs);
    ASSERT_TRUE(address);
    EXPECT_FALSE(address->isVisible());
    auto* distance = third->findChild<QQuickItem*>(u"search-row-distance"_qs);
    ASSERT_TRUE(distance);
    EXPECT_EQ(distance->property("text").toString(), u"1.1 km"_qs);
    // Each row is one button that reads its name, address and distance; nothing inside it is read
    // again, and nothing inside it goes nameless.
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(third);
    // Fatal, since each check below reads through this pointer.
    ASSERT_TRUE(button);
    EXPECT_EQ(button->role(), QAccessible::Button);
    EXPECT_TRUE(button->text(QAccessible::Name).startsWith(u"Town Station"_qs));
    EXPECT_EQ(button->childCount(), 0);

    // Typing into the field reaches the store.
    ASSERT_TRUE(harness.typeText(u"search-bar-text-field-input"_qs, u"x"_qs));
    settle();
    // The field held "town", so one more letter makes five. Where the letter lands depends on the
    // cursor, so the check below only asks that it is there.
    EXPECT_EQ(store.searchText().size(), 5);
    EXPECT_TRUE(store.searchText().contains(u'x'));

    ASSERT_TRUE(harness.click(u"search-view-on-map"_qs));
    settle();
    // Tells a missing request from an empty one before the size is read: the map must be given the
    // same three results the list shows.
    ASSERT_TRUE(shownOnMap);
    EXPECT_EQ(shownOnMap->size(), 3);
}

// Each result row ends in a divider at least a whole device pixel high: wherever the rows above leave
// it, it covers a pixel's centre, so a renderer that draws no part-pixels still draws it. Half a point
// high, it fell between centres on every second row.
TEST_F(SearchViewsTest, EveryResultRowsDividerIsAWholePixelLine)
{
    openWithLocationAndFavourites();
    QList<Place> places;
    // The second and fifth places have no address, so the dividers are measured under rows with an
    // address line and rows without one. The offsets of 0.001 degrees give each place a point of
    // its own.
    for (int i = 0; i < 6; ++i) {
        places.append({u"p"_qs + QString::number(i), u"Town place "_qs + QString::number(i),
                       kCentreLatitude + 0.001 * i, kCentreLongitude,
                       i % 3 == 1 ? std::nullopt : std::optional<QString>(u"Swanston St"_qs),
                       u"location"_qs});
    }
    searchAndAnswer(u"town"_qs, places);
    load(u"SearchDestinationView"_qs, {{u"viewState"_qs, QVariant::fromValue<QObject*>(screen.get())}});
    harness.saveScreenshot(u"search-results-dividers"_qs);
    const qreal ratio = harness.window()->effectiveDevicePixelRatio();
    int rows = 0;
    for (int i = 0; i < 6; ++i) {
        QQuickItem* row = harness.find(u"search-result-row-"_qs + QString::number(i));
        // Rows further down may not be made or shown at this window height; the count at the end
        // makes sure that enough of them were measured.
        if (!row || !row->isVisible())
            continue;
        ++rows;
        SCOPED_TRACE(i);
        // The thin full-width rectangle under the row's texts.
        QQuickItem* divider = nullptr;
        // QQuickRectangle is a private class of Qt Quick, so it is recognised by name. A match is
        // stored and the walk is not told to stop, so if several rectangles fit, the last one
        // visited is measured.
        testsupport::walkItems(row, true, [&](QQuickItem* item) {
            if (item->inherits("QQuickRectangle") && item->height() < 2 && item->width() > row->width() / 2)
                divider = item;
            return false;
        });
        ASSERT_TRUE(divider);
        // Points times the ratio gives device pixels. At a ratio of 1 a height of 0.5 fails and 1
        // passes; at a ratio of 2 a height of 0.5 is one whole pixel and passes.
        EXPECT_GE(divider->height() * ratio, 1.0);
    }
    // Without this the test would pass with no row measured at all.
    EXPECT_GE(rows, 4);
}

// The keyboard alone: Tab and Shift+Tab walk the screen in reading order, from the back button through
// the field and its clear button, the favourites and the links to each result row; Up and Down move
// along the rows, Left and Right along the favourites, and Return opens the row that has the focus.
TEST_F(SearchViewsTest, TabWalksTheScreenInReadingOrderAndReturnOpensARow)
{
    openWithLocationAndFavourites();
    searchAndAnswer(u"town"_qs, {{u"p1"_qs, u"Town Hall"_qs, kCentreLatitude + 0.002, kCentreLongitude},
                                 {u"p2"_qs, u"Town Station"_qs, kCentreLatitude - 0.01, kCentreLongitude}});
    ASSERT_TRUE(
        load(u"SearchDestinationView"_qs, {{u"viewState"_qs, QVariant::fromValue<QObject*>(screen.get())}}));
    QQuickWindow* window = harness.window();
    // Asks the window anew at each call. With no focus it gives an empty string, so the comparison
    // fails and names the expected item instead of reading a null pointer.
    const auto focused = [window]() -> QString {
        QQuickItem* item = window->activeFocusItem();
        return item ? item->objectName() : QString();
    };
    QQuickItem* field = harness.find(u"search-bar-text-field-input"_qs);
    ASSERT_TRUE(field);
    // The walk starts inside the field, so the first Tab is expected on the field's clear button.
    field->forceActiveFocus(Qt::TabFocusReason);

    // Ten stops make a full ring: from the field down the screen, round to the back button, and
    // with the tenth Tab into the field again.
    const QStringList forward = {u"search-bar-clear-button"_qs, u"search-your-location-button"_qs,
                                 u"search-favourite-0"_qs,      u"search-favourite-1"_qs,
                                 u"search-view-on-map"_qs,      u"search-result-row-0"_qs,
                                 u"search-result-row-1"_qs,     u"search-find-on-map"_qs,
                                 u"search-back-button"_qs,      u"search-bar-text-field-input"_qs};
    for (const QString& next : forward) {
        QTest::keyClick(window, Qt::Key_Tab);
        settle();
        EXPECT_EQ(focused(), next);
    }
    // Depending on the platform, Shift+Tab arrives as Key_Backtab or as Key_Tab with the shift
    // modifier, so the first step back uses one form and the next two use the other.
    QTest::keyClick(window, Qt::Key_Backtab);
    settle();
    EXPECT_EQ(focused(), u"search-back-button"_qs);
    for (const QString& back : {u"search-find-on-map"_qs, u"search-result-row-1"_qs}) {
        QTest::keyClick(window, Qt::Key_Tab, Qt::ShiftModifier);
        settle();
        EXPECT_EQ(focused(), back);
    }

    // Along the rows with the arrows, stopping at either end.
    QTest::keyClick(window, Qt::Key_Up);
    settle();
    EXPECT_EQ(focused(), u"search-result-row-0"_qs);
    QTest::keyClick(window, Qt::Key_Up);
    settle();
    // Row 0 is the topmost, so the second Up has nowhere to go and must leave the focus there
    // rather than move it out of the list.
    EXPECT_EQ(focused(), u"search-result-row-0"_qs);
    QTest::keyClick(window, Qt::Key_Down);
    settle();
    EXPECT_EQ(focused(), u"search-result-row-1"_qs);

    QTest::keyClick(window, Qt::Key_Return);
    settle();
    // Return has to send the place exactly once, and it must be the second one, as Down has just
    // moved the focus to row 1.
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.first()->name(), u"Town Station"_qs);

    // Along the favourites with Left and Right.
    harness.find(u"search-favourite-0"_qs)->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Right);
    settle();
    EXPECT_EQ(focused(), u"search-favourite-1"_qs);
    QTest::keyClick(window, Qt::Key_Left);
    settle();
    EXPECT_EQ(focused(), u"search-favourite-0"_qs);
}

// The first search succeeds, so there is a result to hide when the second one fails. Without it,
// the check that no row is visible would prove little.
TEST_F(SearchViewsTest, AFailedSearchShowsOnlyTheError)
{
    screen = makeViewState();
    searchAndAnswer(u"town"_qs, {{u"p1"_qs, u"Town Hall"_qs}});
    // Done step by step because searchAndAnswer can only send a well-formed answer. The text
    // differs from the first one, so it is a new search with a request of its own.
    store.setSearchText(u"town h"_qs);
    device.scheduler.runOneTurn();
    device.scheduler.advance(search::SearchDestinationStore::debounceDelay);
    // An HTML page is no JSON: the request itself finishes normally, and the failure comes from
    // the decoder.
    places.requests.back()->answer("<html>");
    settle();
    ASSERT_TRUE(
        load(u"SearchDestinationView"_qs, {{u"viewState"_qs, QVariant::fromValue<QObject*>(screen.get())}}));
    EXPECT_TRUE(visible(u"search-error"_qs));
    EXPECT_FALSE(visible(u"search-result-row-0"_qs));
    EXPECT_FALSE(visible(u"search-results-header"_qs));
    // The error's text for the user, as the other screens show it, and no find-on-map link under it.
    ASSERT_TRUE(store.error());
    EXPECT_EQ(harness.find(u"search-error"_qs)->property("subtext").toString(),
              store.error()->localizedDescription());
    // The two texts have to differ, or the check above could not tell which of them the screen
    // shows.
    EXPECT_NE(store.error()->localizedDescription(), store.error()->description());
    EXPECT_FALSE(visible(u"search-find-on-map"_qs));
    EXPECT_FALSE(visible(u"search-not-found-hint"_qs));
    screenshots(u"search-error"_qs, [&] {
        load(u"SearchDestinationView"_qs, {{u"viewState"_qs, QVariant::fromValue<QObject*>(screen.get())}});
    });
}

// A search that found nothing did not fail: the screen says no place was found and where to look
// instead, with the find-on-map link under it.
TEST_F(SearchViewsTest, ASearchThatFindsNothingSaysSoAndPointsToTheMap)
{
    screen = makeViewState();
    // Sends a valid collection with no places, so the decoder has nothing to object to and the
    // search ends without an error.
    searchAndAnswer(u"zzyzx"_qs, {});
    screenshots(u"search-no-result"_qs, [&] {
        load(u"SearchDestinationView"_qs, {{u"viewState"_qs, QVariant::fromValue<QObject*>(screen.get())}});
    });
    ASSERT_TRUE(visible(u"search-no-result"_qs));
    EXPECT_FALSE(visible(u"search-error"_qs));
    // Looked up only after the fatal check above has shown that the item is there.
    QQuickItem* noResult = harness.find(u"search-no-result"_qs);
    EXPECT_EQ(noResult->property("text").toString(), u"No places found"_qs);
    EXPECT_EQ(noResult->property("subtext").toString(),
              u"Try another name, or find the place on the map."_qs);
    EXPECT_TRUE(visible(u"search-find-on-map"_qs));
}

// Every link of the screen takes the edition's link colour: "vesk" has a set of its own.
TEST_F(SearchViewsTest, TheLinksTakeTheEditionsLinkColour)
{
    recentSearchItems.set({recentItem(u"r1"_qs, u"Town Hall"_qs)});
    screen = makeViewState();
    // Set in the light pass of "lumra" and compared in the light pass of "vesk", so "lumra" has to
    // stay first in the list.
    QColor mainEdition;
    for (const char* edition : {"lumra", "vesk"}) {
        SCOPED_TRACE(edition);
        // Lives for one pass of the outer loop, so both appearances are checked under the same
        // edition.
        ScopedEdition scoped(QString::fromLatin1(edition));
        for (bool dark : {false, true}) {
            testsupport::appTheme().setIsDark(dark);
            // Asked for while the edition is in force and resolved for the same appearance the
            // theme was just given, so it is the colour the view should show in this pass.
            const QColor link = kit::LumraUIColor::highlightLinkColor().resolved(
                dark ? kit::Appearance::dark : kit::Appearance::light);
            if (!dark && QLatin1String(edition) == QLatin1String("lumra")) {
                mainEdition = link;
            } else if (!dark) {
                // If both editions had the same link colour, the checks below would pass even for
                // a view that ignored the edition.
                EXPECT_NE(link, mainEdition) << "vesk reads the main edition's set";
            }
            // The pass before left "town" in the store. The two links checked first belong to the
            // empty field, so the text is cleared before the view is loaded.
            store.setSearchText(QString());
            settle();
            ASSERT_TRUE(load(u"SearchDestinationView"_qs,
                             {{u"viewState"_qs, QVariant::fromValue<QObject*>(screen.get())}}));
            for (const char* name : {"search-clear-recent", "search-find-on-map"})
                EXPECT_EQ(harness.find(QString::fromLatin1(name))->property("color").value<QColor>(), link)
                    << name << (dark ? " dark" : " light");
            // The view stays loaded and changes from the recent searches to the results, where the
            // link to view them on the map is found.
            searchAndAnswer(u"town"_qs, {{u"p1"_qs, u"Town Hall"_qs}});
            EXPECT_EQ(harness.find(u"search-view-on-map"_qs)->property("color").value<QColor>(), link)
                << (dark ? "dark" : "light");
            if (QLatin1String(edition) == QLatin1String("vesk"))
                harness.saveScreenshot(u"search-results-vesk"_qs + (dark ? u"-dark"_qs : u"-light"_qs));
        }
        testsupport::appTheme().setIsDark(false);
    }
}

TEST_F(SearchViewsTest, TheSelectedResultCard)
{
    testsupport::RecordedAnalytics reports;
    // Above the actions and the card, whose closures write to it by reference, so it outlives
    // them.
    QStringList log;
    search::DestinationDetailState::Actions actions;
    actions.route = [&log](const auto&, const auto& destination) {
        log << u"route to "_qs + destination->name();
    };
    actions.close = [&log] { log << u"close"_qs; };
    search::DestinationDetailState card(search::DestinationDetailState::Kind::searchResult, actions, true,
                                        reports.manager());
    card.setResult(std::make_shared<model::DestinationResult>(
        u"p1"_qs, model::Geometry::point(-37.8, 144.9), u"Royal Exhibition Building and Carlton Gardens"_qs,
        u"9 Nicholson St, Carlton VIC 3053"_qs, u"location"_qs));
    // The card's state is an object on the stack, passed to the view by address; it is the same
    // state for both appearances.
    screenshots(u"search-selected-result-card"_qs, [&] {
        load(u"SearchResultDestinationDetailView"_qs,
             {{u"cardState"_qs, QVariant::fromValue<QObject*>(&card)},
              {u"mapStore"_qs, QVariant::fromValue<QObject*>(&mapStore)}});
    });
    EXPECT_EQ(harness.text(u"search-result-card-address"_qs), u"9 Nicholson St, Carlton VIC 3053"_qs);
    ASSERT_TRUE(harness.click(u"search-result-card-route"_qs));
    ASSERT_TRUE(harness.click(u"search-result-card-close"_qs));
    // The whole log is compared, so the route button must not close the card as well. The extra
    // parentheses keep the macro from taking the comma in the braces as its own.
    EXPECT_EQ(log, (QStringList{u"route to Royal Exhibition Building and Carlton Gardens"_qs, u"close"_qs}));
    // The card goes before its state, which lives in this test only.
    delete harness.root();
    settle();
}

TEST_F(SearchViewsTest, TheDroppedPinCardWhileNamingAndOnceNamed)
{
    testsupport::RecordedAnalytics reports;
    QStringList log;
    search::DestinationDetailState::Actions actions;
    actions.route = [&log](const auto&, const auto& destination) {
        log << u"route to "_qs + destination->name();
    };
    actions.close = [&log] { log << u"back"_qs; };
    search::DestinationDetailState card(search::DestinationDetailState::Kind::pinOnMap, actions, true,
                                        reports.manager());
    // The pin has a point but no name or address yet, which the card shows with its loading
    // placeholder.
    card.setResult(std::make_shared<model::DestinationResult>(u""_qs, model::Geometry::point(-37.8, 144.9),
                                                              QString(), QString(), QString()));
    screenshots(u"search-dropped-pin-card-loading"_qs, [&] {
        load(u"PinOnMapDestinationDetailView"_qs,
             {{u"cardState"_qs, QVariant::fromValue<QObject*>(&card)},
              {u"mapStore"_qs, QVariant::fromValue<QObject*>(&mapStore)}});
    });
    // The view was opened in the dark pass, but screenshots has set the theme back to light since,
    // which is why the colour below is compared with the light one.
    EXPECT_TRUE(visible(u"dropped-pin-card-loading"_qs));
    // The placeholder is drawn in the second system grey.
    EXPECT_EQ(harness.find(u"dropped-pin-card-loading-image"_qs)->property("color").value<QColor>(),
              kit::SystemColor::systemGray2().resolved(kit::Appearance::light));
    EXPECT_FALSE(harness.find(u"dropped-pin-card-route"_qs)->isEnabled());
    EXPECT_DOUBLE_EQ(harness.find(u"dropped-pin-card-route"_qs)->opacity(), 0.3);
    // The click succeeds on a disabled button too, so its result does not show that the action
    // ran. The empty log is what proves that nothing was passed on.
    ASSERT_TRUE(harness.click(u"dropped-pin-card-route"_qs));
    EXPECT_TRUE(log.isEmpty());

    // The name and the address are the same text here, and the card is then titled as a dropped
    // pin with the address under it. In the layout test below, the same view gets a name that
    // differs from the address and shows that name as its title.
    card.setResult(std::make_shared<model::DestinationResult>(
        u"p9"_qs, model::Geometry::point(-37.8, 144.9), u"120 Spencer St, Melbourne VIC 3000"_qs,
        u"120 Spencer St, Melbourne VIC 3000"_qs, QString()));
    screenshots(u"search-dropped-pin-card"_qs, [&] {
        load(u"PinOnMapDestinationDetailView"_qs,
             {{u"cardState"_qs, QVariant::fromValue<QObject*>(&card)},
              {u"mapStore"_qs, QVariant::fromValue<QObject*>(&mapStore)}});
    });
    EXPECT_FALSE(visible(u"dropped-pin-card-loading"_qs));
    EXPECT_EQ(harness.text(u"dropped-pin-card-title"_qs),
              kit::LocalizedString::Map::FindingOnMap::dropped_pin());
    EXPECT_EQ(harness.text(u"dropped-pin-card-content"_qs), u"120 Spencer St, Melbourne VIC 3000"_qs);
    // The panel that holds the card's controls is a group named as the card is titled.
    QAccessibleInterface* panel =
        QAccessible::queryAccessibleInterface(harness.find(u"dropped-pin-card-panel"_qs));
    // The name is read through this pointer, so a panel without an accessible interface ends the
    // test here.
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->text(QAccessible::Name), kit::LocalizedString::Map::FindingOnMap::dropped_pin());
    ASSERT_TRUE(harness.click(u"dropped-pin-card-route"_qs));
    ASSERT_TRUE(harness.click(u"dropped-pin-card-close"_qs));
    EXPECT_EQ(log, (QStringList{u"route to 120 Spencer St, Melbourne VIC 3000"_qs, u"back"_qs}));
    // The card goes before its state, which lives in this test only.
    delete harness.root();
    settle();
}

// The two kinds of place card share one view and each keeps its own layout: where its parts sit on its
// panel, how wide its texts run, what a screen reader calls its panel, and the order Tab takes.
TEST_F(SearchViewsTest, EachKindOfPlaceCardKeepsItsLayoutNamesAndTabOrder)
{
    using Kind = search::DestinationDetailState::Kind;
    // One entry for each view. Positions are in points from the panel's top left corner, and the
    // sums start from the window width of 390 that load sets. The first title is 390 - 46 - 16 -
    // 80 = 248 wide and the second 390 - 46 - 80 = 264; the close buttons sit at (355, 15) and
    // (354, 18).
    const struct {
        const char* view;
        Kind kind;
        // The object names are put together from this, a hyphen and the part, as in
        // "search-result-card-address". The two texts have part names of their own in each view,
        // so these are listed as well.
        const char* card;
        const char* title;
        const char* content;
        // The pin card's panel is named after the place, the result card's by a fixed text
        // whatever place it shows.
        QString panelName;
        QPointF icon;
        QPointF titleAt;
        qreal titleWidth;
        qreal contentWidth;
        QPointF star;
        QPointF close;
    } kinds[] = {
        {"PinOnMapDestinationDetailView",
         Kind::pinOnMap,
         "dropped-pin-card",
         "title",
         "content",
         u"Museum"_qs,
         {0, 16},
         {46, 16},
         390 - 46 - 16 - 80,
         390 - 46 - 16,
         {390 - 90, 5},
         {390 - 50 + 15, 5 + 10}},
        {"SearchResultDestinationDetailView",
         Kind::searchResult,
         "search-result-card",
         "name",
         "address",
         kit::LocalizedString::text("accessibility_selected_place"),
         {0, 20},
         {46, 20},
         390 - 46 - 80,
         390 - 46 - 8,
         {390 - 6 - 80, 8},
         {390 - 6 - 40 + 10, 8 + 10}},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.view);
        testsupport::RecordedAnalytics reports;
        // The actions are left empty, since this test only moves the focus and presses none of the
        // buttons.
        search::DestinationDetailState card(k.kind, {}, true, reports.manager());
        card.setResult(std::make_shared<model::DestinationResult>(
            u"p1"_qs, model::Geometry::point(-37.8, 144.9), u"Museum"_qs, u"1 Main St"_qs, QString()));
        ASSERT_TRUE(
            load(QString::fromLatin1(k.view), {{u"cardState"_qs, QVariant::fromValue<QObject*>(&card)},
                                               {u"mapStore"_qs, QVariant::fromValue<QObject*>(&mapStore)}}));
        const QString prefix = QString::fromLatin1(k.card) + u"-"_qs;
        QQuickItem* panel = harness.find(prefix + u"panel"_qs);
        ASSERT_TRUE(panel);
        // Gives a part's top left corner in the panel's coordinates. A missing part gives (-1,
        // -1), which is none of the expected points, so the check fails without reading a null
        // pointer.
        const auto on = [&](const QString& part) {
            const QQuickItem* item = harness.find(prefix + part);
            return item ? item->mapToItem(panel, QPointF()) : QPointF(-1, -1);
        };
        EXPECT_EQ(on(u"icon"_qs), k.icon);
        EXPECT_EQ(on(QString::fromLatin1(k.title)), k.titleAt);
        EXPECT_EQ(harness.find(prefix + QString::fromLatin1(k.title))->width(), k.titleWidth);
        EXPECT_EQ(harness.find(prefix + QString::fromLatin1(k.content))->width(), k.contentWidth);
        EXPECT_EQ(harness.text(prefix + QString::fromLatin1(k.title)), u"Museum"_qs);
        EXPECT_EQ(harness.text(prefix + QString::fromLatin1(k.content)), u"1 Main St"_qs);
        EXPECT_EQ(on(u"star"_qs), k.star);
        EXPECT_EQ(on(u"close"_qs), k.close);
        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(panel);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->text(QAccessible::Name), k.panelName);

        // From the main button on, Tab takes the star, then the close button.
        const auto focusedPart = [&] {
            // The focus may sit on an item inside a button, so this climbs the parents to the
            // first one named with the card's prefix and returns the rest of the name:
            // "search-result-card-star" gives "star".
            for (const QQuickItem* item = harness.window()->activeFocusItem(); item;
                 item = item->parentItem())
                if (item->objectName().startsWith(prefix))
                    return item->objectName().mid(prefix.size());
            return QString();
        };
        harness.find(prefix + u"route"_qs)->forceActiveFocus(Qt::TabFocusReason);
        // Fatal, because the order below only means something when the walk starts at the main
        // button.
        ASSERT_EQ(focusedPart(), u"route"_qs);
        QStringList order;
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(harness.window(), Qt::Key_Tab);
            order << focusedPart();
        }
        EXPECT_EQ(order, (QStringList{u"star"_qs, u"close"_qs}));
        // The state lives for this pass of the loop only, so the view bound to it has to be gone
        // before the pass ends.
        delete harness.root();
        settle();
    }
}

TEST_F(SearchViewsTest, TheFindOnMapOverlayAsksForALongPress)
{
    screenshots(u"search-finding-on-map"_qs, [&] {
        // The back action is an invalid QVariant, since nothing in this test goes back.
        load(u"FindingOnMapView"_qs,
             {{u"mapStore"_qs, QVariant::fromValue<QObject*>(&mapStore)}, {u"backAction"_qs, QVariant()}});
    });
    // Read once the card has come to rest: its rise would move what is measured below.
    settle();
    EXPECT_TRUE(visible(u"finding-on-map-card"_qs));
    EXPECT_EQ(harness.text(u"finding-on-map-title"_qs),
              kit::LocalizedString::Map::FindingOnMap::choose_on_map());
    // From the card's top: a 27-point space, then the hand, the title and the hint each after the stack's
    // 8 points; the hint keeps 30 points to the card's foot.
    const QQuickItem* card = harness.find(u"finding-on-map-card"_qs);
    const QQuickItem* icon = harness.find(u"finding-on-map-icon"_qs);
    const QQuickItem* title = harness.find(u"finding-on-map-title"_qs);
    const QQuickItem* hint = harness.find(u"finding-on-map-hint"_qs);
    // Fatal for all four at once, as the measurements below read through each of these pointers.
    ASSERT_TRUE(card && icon && title && hint);
    // Measures from the card's own top edge, so the numbers do not depend on where the card stands
    // in the window.
    const auto top = [card](const QQuickItem* item) { return item->mapToItem(card, QPointF()).y(); };
    EXPECT_EQ(top(icon), 27 + 8);
    EXPECT_EQ(icon->height(), 29);
    // With the hand at 35 and 29 points high, the title starts at 35 + 29 + 8 = 72. Its own height
    // depends on the font, so the hint below is placed from the measured height and not from a
    // fixed number.
    EXPECT_EQ(top(title), top(icon) + 29 + 8);
    EXPECT_EQ(top(hint), top(title) + title->height() + 8);
    EXPECT_EQ(card->height() - top(hint) - hint->height(), 30);
}

// The hand is a graphic that says what to do: it stands at 3:1 or more against the card, as drawn, in
// the light appearance and the dark.
TEST_F(SearchViewsTest, TheFindOnMapHandStandsOutOnItsCardInBothAppearances)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        // Has to come before load, which takes the window's background from the theme as it stands
        // at that moment.
        testsupport::appTheme().setIsDark(dark);
        load(u"FindingOnMapView"_qs,
             {{u"mapStore"_qs, QVariant::fromValue<QObject*>(&mapStore)}, {u"backAction"_qs, QVariant()}});
        // The card rises when it opens, so it is settled once more before its pixels are read.
        settle();
        QQuickItem* icon = harness.find(u"finding-on-map-icon"_qs);
        ASSERT_TRUE(icon);
        EXPECT_GE(kituitest::drawnContrast(*harness.window(), *icon), 3.0);
    }
    // A fatal check above would leave the test before this; the fixture's destructor resets the
    // flag in that case.
    testsupport::appTheme().setIsDark(false);
}

} // namespace

// The row's badge reads its colours from the theme by these names, which no scan of the view sees; the
// white mark is drawn as it is, not read.
TEST(SearchRowBadge, ItsColoursAreThemeColours)
{
    using Row = search::SearchDestinationListItemRow;
    // A key the map does not have gives an invalid value, which converts to an invalid QColor, so
    // a misspelt colour name fails the checks below.
    const QQmlPropertyMap& colors = *testsupport::appTheme().colors();
    // Having no type is a case of its own, since a place in an answer may come without one.
    for (const std::optional<QString>& type :
         {std::optional<QString>(), std::optional(u"location"_qs), std::optional(u"airport"_qs),
          std::optional(u"station"_qs), std::optional(u"transit_hub"_qs), std::optional(u"harbour"_qs)}) {
        const QString kind = type.value_or(u"none"_qs);
        EXPECT_TRUE(colors.value(Row::bgIconColor(type)).value<QColor>().isValid()) << kind.toStdString();
        if (Row::fgIconColor(type) != u"white"_qs) {
            EXPECT_TRUE(colors.value(Row::fgIconColor(type)).value<QColor>().isValid()) << kind.toStdString();
        }
    }
}
