/*
 * Loads the QML views of the favourites, the editor and the dashboard's row for a stop, and works
 * them by mouse and keyboard as a user would. Each test fills the real store through the fake
 * backend, builds a view state on it, loads the view with that state and then looks at items by
 * their object names. Clicks go through the view state to the store or to callbacks the test
 * counts. settle() must follow an action before its effect is checked. Except where a test is
 * about that very case, the view is deleted before its state.
 */
#include "favourites_fixture.h"

#include "favourites/dashboard_favourite_route_view_state.h"
#include "favourites/edit_favourite_view_state.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/limited_text_model.h"
#include "model/destination_result.h"
#include "model/json_reader.h"
#include "model/scheduled_departures.h"
#include "platform/manual_clock.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFile>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace favourites_test;
using favourites::DashboardFavouriteRouteViewState;
using favourites::EditFavouriteViewState;

namespace {

// The same offset as the fixture's clock, so the recorded departures and the store's idea of now
// fall on one time line.
const QTimeZone plusTen(10 * 3600);

QString scheme(bool dark)
{
    return dark ? u"dark"_qs : u"light"_qs;
}

model::ScheduledDepartures departuresAnswer()
{
    QFile file(QStringLiteral(LUMRA_FIXTURES_DIR "/departures/flinders_street.json"));
    // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and can't
    // be used in a function that returns one.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    auto decoded = model::decode<model::ScheduledDepartures>(file.readAll(), plusTen);
    EXPECT_TRUE(decoded.ok());
    return decoded.value();
}

class FavouritesViewTest : public FavouritesTest {
protected:
    FavouritesViewTest() = default;
    ~FavouritesViewTest() override
    {
        // Runs before the base class takes the store down, so the view never outlives it. Tests
        // that deleted their view come through here as well, which relies on root() giving null
        // after that.
        delete harness.root();
        settle();
        // The theme is shared by all tests in the process, and the loops below end on dark, so it
        // is put back for the next test.
        testsupport::appTheme().setIsDark(false);
    }

    // This overload hides the fixture's load(entries), which is why the tests spell out
    // FavouritesTest::load to fill the store.
    bool load(const QString& view, const QVariantMap& properties, QSize window)
    {
        const bool loaded = harness.load(QUrl(u"qrc:/Lumra/Favourites/"_qs + view + u".qml"_qs), properties);
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        // Returns before root() and window() are used; the caller's ASSERT_TRUE then ends the
        // test.
        if (!loaded)
            return false;
        harness.window()->resize(window);
        auto* root = qobject_cast<QQuickItem*>(harness.root());
        if (view == u"EditFavouriteView") {
            root->setSize(QSizeF(window));
            harness.window()->setColor(testsupport::appTheme().isDark() ? QColor(u"#3A3A3C"_qs)
                                                                        : QColor(u"#D8DCE3"_qs));
        } else {
            // As the dashboard's list lays it out: 16 points in from each side, on the card.
            root->setX(16);
            root->setWidth(window.width() - 32);
            // The row is told the whole window's width besides its own: in a window of 390 it is
            // 358 wide, while screenWidth is 390.
            root->setProperty("screenWidth", window.width());
            harness.window()->setColor(
                testsupport::appTheme().colors()->value(u"appSystemBackground"_qs).value<QColor>());
        }
        settle();
        return true;
    }
    void settle()
    {
        // The scheduler runs within the harness's settling because the two feed each other: a
        // click may post work to the virtual loop, and that work changes properties the view still
        // has to react to.
        harness.settle([this] { scheduler.runUntilIdle(); });
    }
    bool shown(const QString& name) const
    {
        QQuickItem* item = harness.find(name);
        // An item of no height counts as not shown, even if it is marked visible. A name that
        // isn't found gives false, so a misspelt name would satisfy an EXPECT_FALSE.
        return item && item->isVisible() && item->height() > 0;
    }

    EditFavouriteViewState::Actions recording()
    {
        // Saving and deleting reach the real store, so a test can check the result there. Going
        // back is only counted, as there is no screen to return to.
        EditFavouriteViewState::Actions actions;
        actions.backAction = [this] { ++backs; };
        actions.selectFavouriteItem = [this](const EditFavouriteViewState::Item& item) {
            store->saveFavourite(item);
        };
        actions.deleteFavouriteItem = [this](const EditFavouriteViewState::Item& item) {
            store->deleteFavourite(item);
        };
        return actions;
    }

    testsupport::QmlHarness harness;
    // One model for the whole test, so its text carries over from one loop pass to the next. The
    // limit of 25 leaves room for "Queen Victoria Market", which has 21 characters.
    kit::LimitedTextModel nickname{25};
    int backs = 0;
};

} // namespace

TEST_F(FavouritesViewTest, EditorOfANewPlace)
{
    // With a home already stored, the editor has one kind fewer to offer.
    FavouritesTest::load({placeEntry(u"Home"_qs, u"home"_qs, 1.0, 2.0)});
    const auto pin = std::make_shared<model::DestinationResult>(
        u"place-7"_qs, model::Geometry::point(-37.8, 144.9), u"Queen Victoria Market"_qs,
        std::optional<QString>(u"513 Elizabeth St, Melbourne VIC 3000"_qs), QString());
    for (const bool dark : {false, true}) {
        testsupport::appTheme().setIsDark(dark);
        // The state lives for one pass of the loop, so the view that reads it has to be deleted
        // before the end of the pass.
        EditFavouriteViewState editor(*store, false, pin, std::nullopt, nickname, recording());
        ASSERT_TRUE(load(u"EditFavouriteView"_qs,
                         {{u"viewState"_qs, QVariant::fromValue<QObject*>(&editor)},
                          {u"mapStore"_qs, QVariant::fromValue<QObject*>(nullptr)}},
                         QSize(390, 844)));
        // Home is held by another favourite: work, education and other are offered, other chosen.
        EXPECT_FALSE(shown(u"favourite-kind-0"_qs));
        // The number in the name is that of the kind and not of the position: work keeps 1
        // although home, 0, is hidden and work comes first in the row.
        EXPECT_TRUE(shown(u"favourite-kind-1"_qs));
        EXPECT_TRUE(shown(u"edit-favourite-nickname"_qs));
        EXPECT_EQ(harness.text(u"edit-favourite-nickname-field"_qs), u"Queen Victoria Market"_qs);
        // For a place that isn't a favourite yet there is nothing to delete, so the second button
        // says cancel.
        EXPECT_EQ(harness.text(u"edit-favourite-delete-title"_qs),
                  testsupport::appTheme().text(u"shared_cancel"_qs).toUpper());
        // Three chips share what is left of the width after 78 points: (390 - 78) / 3 = 104.
        EXPECT_NEAR(harness.find(u"favourite-kind-1"_qs)->width(), (390.0 - 78) / 3, 0.01);
        harness.saveScreenshot(u"favourite-editor-place-"_qs + scheme(dark));

        // Work hides the nickname; other brings it back with its text.
        ASSERT_TRUE(harness.click(u"favourite-kind-1"_qs));
        settle();
        EXPECT_FALSE(shown(u"edit-favourite-nickname"_qs));
        ASSERT_TRUE(harness.click(u"favourite-kind-3"_qs));
        settle();
        EXPECT_TRUE(shown(u"edit-favourite-nickname"_qs));
        EXPECT_EQ(harness.text(u"edit-favourite-nickname-field"_qs), u"Queen Victoria Market"_qs);

        // The clear button empties the field; the save button then stays disabled.
        ASSERT_TRUE(harness.click(u"edit-favourite-nickname-clear"_qs));
        settle();
        EXPECT_EQ(harness.text(u"edit-favourite-nickname-field"_qs), QString());
        // A place of the kind other needs a nickname, so an empty field blocks the save.
        EXPECT_FALSE(harness.property(u"edit-favourite-save"_qs, "enabled").toBool());
        ASSERT_TRUE(harness.click(u"edit-favourite-close"_qs));
        // The counter isn't reset between the passes: light is first and leaves 1, dark makes it
        // 2.
        EXPECT_EQ(backs, dark ? 2 : 1);
        delete harness.root();
        settle();
    }
}

// The editor's close is the round close button of the feedback sheets, in its grey, the only control
// read as "Close" (the nickname's clear button says what it clears); closing ends the typing: the field
// gives up the keyboard's focus.
TEST_F(FavouritesViewTest, TheCloseButtonIsTheRoundOneAndEndsTheTyping)
{
    FavouritesTest::load({});
    const auto pin = std::make_shared<model::DestinationResult>(
        u"place-7"_qs, model::Geometry::point(-37.8, 144.9), u"Queen Victoria Market"_qs,
        std::optional<QString>(u"513 Elizabeth St, Melbourne VIC 3000"_qs), QString());
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(scheme(dark).toStdString());
        testsupport::appTheme().setIsDark(dark);
        // Compared as a difference, since backs goes on counting over both passes.
        const int backsBefore = backs;
        EditFavouriteViewState editor(*store, false, pin, std::nullopt, nickname, recording());
        ASSERT_TRUE(load(u"EditFavouriteView"_qs,
                         {{u"viewState"_qs, QVariant::fromValue<QObject*>(&editor)},
                          {u"mapStore"_qs, QVariant::fromValue<QObject*>(nullptr)}},
                         QSize(390, 844)));
        ASSERT_TRUE(shown(u"edit-favourite-nickname"_qs));

        // The round button: 20 points of symbol with 16 of padding each way, at the card's edge.
        QQuickItem* close = harness.find(u"edit-favourite-close"_qs);
        ASSERT_TRUE(close);
        EXPECT_EQ(harness.size(u"edit-favourite-close"_qs), QSizeF(52, 52));
        // Maps the button's top right corner to the window. 390 is the window's width, so the
        // button ends exactly at the edge.
        EXPECT_EQ(close->mapToScene(QPointF(close->width(), 0)).x(), 390);
        EXPECT_EQ(harness.property(u"edit-favourite-close-image"_qs, "color").value<QColor>(),
                  testsupport::appTheme().colors()->value(u"Close"_qs).value<QColor>());

        // Every button the editor shows is told apart by its name.
        QHash<QString, QString> buttons;
        for (QQuickItem* item : harness.root()->findChildren<QQuickItem*>()) {
            // Hidden items are left out, because a button the user can't see may share a name with
            // a visible one without confusing anyone.
            QAccessibleInterface* node =
                item->isVisible() ? QAccessible::queryAccessibleInterface(item) : nullptr;
            if (!node || node->role() != QAccessible::Button || node->text(QAccessible::Name).isEmpty())
                continue;
            const QString name = node->text(QAccessible::Name);
            // Checked before the insert below, which would overwrite the earlier button; the
            // message can then name both.
            EXPECT_FALSE(buttons.contains(name))
                << name.toStdString() << ": " << buttons.value(name).toStdString() << " and "
                << item->objectName().toStdString();
            buttons.insert(name, item->objectName());
        }
        EXPECT_EQ(buttons.value(u"Close"_qs), u"edit-favourite-close"_qs);
        EXPECT_EQ(buttons.value(u"Clear nickname"_qs), u"edit-favourite-nickname-clear"_qs);

        harness.window()->requestActivate();
        QQuickItem* field = harness.find(u"edit-favourite-nickname-field"_qs);
        ASSERT_TRUE(field);
        field->forceActiveFocus(Qt::MouseFocusReason);
        // Without this the later check that the field has lost the focus would pass even if the
        // field had never had it.
        ASSERT_TRUE(field->hasActiveFocus());
        ASSERT_TRUE(harness.click(u"edit-favourite-close"_qs));
        settle();
        EXPECT_EQ(backs, backsBefore + 1);
        EXPECT_FALSE(field->hasActiveFocus());
        // Focus may rest nowhere, on the window's content item or on some other control, but not
        // on a text input. QQuickTextInput is the class behind QML's TextInput.
        EXPECT_FALSE(harness.window()->activeFocusItem() &&
                     harness.window()->activeFocusItem() != harness.window()->contentItem() &&
                     harness.window()->activeFocusItem()->inherits("QQuickTextInput"));
        delete harness.root();
        settle();
    }
}

// The kinds side by side, each at least its share of the row and wide enough for its title whole at its
// size ("Education" is wider than a share), on a phone's width and on a narrower one; Tab goes from the
// chips on to the nickname, which takes typing.
TEST_F(FavouritesViewTest, TheKindChipsStandApartWithWholeTitlesAndTabReachesTheNickname)
{
    // The store is empty, so no kind is taken and all four chips are offered.
    FavouritesTest::load({});
    const auto pin = std::make_shared<model::DestinationResult>(
        u"place-7"_qs, model::Geometry::point(-37.8, 144.9), u"Queen Victoria Market"_qs,
        std::optional<QString>(u"513 Elizabeth St, Melbourne VIC 3000"_qs), QString());
    for (const int width : {390, 375}) {
        SCOPED_TRACE(width);
        EditFavouriteViewState editor(*store, false, pin, std::nullopt, nickname, recording());
        ASSERT_TRUE(load(u"EditFavouriteView"_qs,
                         {{u"viewState"_qs, QVariant::fromValue<QObject*>(&editor)},
                          {u"mapStore"_qs, QVariant::fromValue<QObject*>(nullptr)}},
                         QSize(width, 844)));
        // The row may still be scrolling a chip into sight.
        settle();
        QList<QRectF> chips;
        for (int kind = 0; kind < 4; ++kind) {
            const QString name = u"favourite-kind-"_qs + QString::number(kind);
            QQuickItem* chip = harness.find(name);
            QQuickItem* title = harness.find(name + u"-title"_qs);
            ASSERT_TRUE(chip && title) << name.toStdString();
            // Chip and title are both mapped to the window, as their own coordinates have
            // different origins and could not be compared.
            const QRectF box = chip->mapRectToScene(QRectF(0, 0, chip->width(), chip->height()));
            const QRectF drawn = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
            EXPECT_TRUE(box.contains(drawn)) << name.toStdString();
            // The share is 104 points at a width of 390 and 99 at 375; 0.01 allows for rounding.
            // Four chips of 104 with gaps of 15 need at least 461, more than the window, so the
            // row has to scroll.
            EXPECT_GE(box.width(), (width - 78.0) / 3 - 0.01) << name.toStdString();
            // implicitWidth is what the text needs when nothing limits it. Half a point is allowed
            // for rounding.
            EXPECT_GE(title->width() + 0.5, title->implicitWidth())
                << title->property("text").toString().toStdString() << " is cut or shrunk";
            EXPECT_FALSE(title->property("truncated").toBool()) << name.toStdString();
            // Together with the width check this rules out a title that fits only because its font
            // was made smaller.
            EXPECT_EQ(title->property("font").value<QFont>().pixelSize(), 15) << name.toStdString();
            chips << box;
        }
        for (int i = 1; i < chips.size(); ++i)
            EXPECT_GE(chips[i].left() - chips[i - 1].right(), 15 - 0.01) << "chips " << i - 1 << " and " << i;

        // The field starts with the place's name. It is emptied so that the typed letters are the
        // whole text in the check below.
        nickname.setText(QString());
        settle();
        harness.window()->requestActivate();
        harness.find(u"favourite-kind-3"_qs)->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        QQuickItem* focused = harness.window()->activeFocusItem();
        ASSERT_TRUE(focused);
        EXPECT_EQ(focused->objectName(), u"edit-favourite-nickname-field"_qs);
        for (const char key : {'M', 'a', 'r', 'k', 'e', 't'})
            QTest::keyClick(harness.window(), key);
        settle();
        // Read from the model and not from the field, so the typing is known to have reached the
        // state behind the view.
        EXPECT_EQ(nickname.text(), u"Market"_qs);
        QTest::keyClick(harness.window(), Qt::Key_Backtab);
        EXPECT_EQ(harness.window()->activeFocusItem(), harness.find(u"favourite-kind-3"_qs));
        nickname.setText(QString());
        delete harness.root();
        settle();
    }
}

TEST_F(FavouritesViewTest, EditorOfAStopWithChosenRoutesAndWhileLoading)
{
    const QList<model::Route> routes{model::Route{u"R-86"_qs, u"86"_qs, u"FFB531"_qs, false},
                                     model::Route{u"R-10"_qs, u"10"_qs, u"008C5C"_qs, false},
                                     model::Route{u"R-2"_qs, u"2"_qs, u"00A7E5"_qs, false},
                                     model::Route{u"R-NB"_qs, u"Night Bus"_qs, u"1D1D1B"_qs, true}};
    // Routes 86 and 2 are chosen and 10 is not, so that clicking 10 below is a real change.
    auto flinders = stop(u"19843"_qs, {routes[0], routes[2]}, routes);
    flinders.name = u"Flinders Street Station"_qs;
    flinders.address = u"Flinders St, Melbourne VIC 3000"_qs;
    FavouritesTest::load({});
    // Stored before the editor opens, so the editor edits an existing favourite and its second
    // button offers to delete it.
    store->adddFavouritePOIItem(flinders);
    for (const bool dark : {false, true}) {
        testsupport::appTheme().setIsDark(dark);
        EditFavouriteViewState editor(*store, true, nullptr, flinders, nickname, recording());
        ASSERT_TRUE(load(u"EditFavouriteView"_qs,
                         {{u"viewState"_qs, QVariant::fromValue<QObject*>(&editor)},
                          {u"mapStore"_qs, QVariant::fromValue<QObject*>(nullptr)}},
                         QSize(390, 844)));
        EXPECT_FALSE(shown(u"edit-favourite-kinds"_qs));
        EXPECT_FALSE(shown(u"edit-favourite-nickname"_qs));
        EXPECT_TRUE(shown(u"edit-favourite-routes"_qs));
        EXPECT_EQ(harness.text(u"edit-favourite-delete-title"_qs),
                  testsupport::appTheme().text(u"delete_favourite_btn"_qs).toUpper());
        // The editor opens with the choice that is already stored, so there is nothing to save
        // yet.
        EXPECT_FALSE(harness.property(u"edit-favourite-save"_qs, "enabled").toBool());
        harness.saveScreenshot(u"favourite-editor-stop-"_qs + scheme(dark));

        // Choosing another route enables the save.
        ASSERT_TRUE(harness.click(u"edit-favourite-route-R-10"_qs));
        settle();
        EXPECT_TRUE(harness.property(u"edit-favourite-save"_qs, "enabled").toBool());

        // While the favourites load, a placeholder stands in for the choices and buttons.
        auto fetched = store->fetchFavouritesFromServer();
        // The fetch stays unanswered here, which holds the store in its loading state for as long
        // as the checks need.
        settle();
        EXPECT_TRUE(shown(u"edit-favourite-loading"_qs));
        EXPECT_FALSE(shown(u"edit-favourite-routes"_qs));
        EXPECT_FALSE(harness.find(u"edit-favourite-save"_qs)->isVisible());
        if (!dark)
            harness.saveScreenshot(u"favourite-editor-loading-light"_qs);
        // Any valid answer ends the loading. This one is empty, and the editor must still show its
        // routes, since it was given the stop itself.
        backend.loads.back().resolve(answer({}));
        settle();
        EXPECT_TRUE(shown(u"edit-favourite-routes"_qs));
        delete harness.root();
        settle();
    }
}

// By the keyboard alone: Tab reaches each line, space chooses one, and Return on the save button saves.
TEST_F(FavouritesViewTest, TheStopEditorsLinesAndButtonsAreReachedAndPressedByTheKeyboard)
{
    const QList<model::Route> routes{model::Route{u"R-86"_qs, u"86"_qs, u"FFB531"_qs, false},
                                     model::Route{u"R-10"_qs, u"10"_qs, u"008C5C"_qs, false}};
    auto stopItem = stop(u"19843"_qs, {}, routes);
    FavouritesTest::load({});
    EditFavouriteViewState editor(*store, true, nullptr, stopItem, nickname, recording());
    ASSERT_TRUE(load(u"EditFavouriteView"_qs,
                     {{u"viewState"_qs, QVariant::fromValue<QObject*>(&editor)},
                      {u"mapStore"_qs, QVariant::fromValue<QObject*>(nullptr)}},
                     QSize(390, 844)));
    harness.window()->requestActivate();
    QStringList reached;
    // Twelve presses are more than the controls this editor has. Only whether each one is reached
    // is checked, not the order. The save button is missing from the names below because it is
    // disabled until a route is chosen, and Tab passes over disabled items.
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        const QQuickItem* focused = harness.window()->activeFocusItem();
        reached << (focused ? focused->objectName() : QString());
    }
    for (const char* name : {"edit-favourite-all-lines", "edit-favourite-route-R-86",
                             "edit-favourite-route-R-10", "edit-favourite-delete"})
        EXPECT_TRUE(reached.contains(QString::fromLatin1(name)))
            << name << " in " << reached.join(u", "_qs).toStdString();

    harness.find(u"edit-favourite-route-R-10"_qs)->forceActiveFocus(Qt::TabFocusReason);
    QTest::keyClick(harness.window(), Qt::Key_Space);
    settle();
    ASSERT_TRUE(harness.property(u"edit-favourite-save"_qs, "enabled").toBool());
    QStringList toSave;
    // Bounded, so that a focus chain without the save button fails at the assertion below, with
    // the path taken in its message, and does not loop for ever.
    for (int i = 0; i < 12 && harness.window()->activeFocusItem()->objectName() != u"edit-favourite-save"_qs;
         ++i) {
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        toSave << harness.window()->activeFocusItem()->objectName();
    }
    ASSERT_EQ(harness.window()->activeFocusItem()->objectName(), u"edit-favourite-save"_qs)
        << toSave.join(u", "_qs).toStdString();
    QTest::keyClick(harness.window(), Qt::Key_Return);
    settle();
    // Return went through the view state's action to saveFavourite(). The save to the backend is
    // still unanswered, so the store counts the stop as a favourite from its own list.
    EXPECT_TRUE(store->isPOIFavourited(stopItem.id));
    // The view goes before its state.
    delete harness.root();
    settle();
}

TEST_F(FavouritesViewTest, DashboardRowOfAFavouriteStop)
{
    // A favourite stop of two routes, its details loaded, and its departures answered.
    FavouritesTest::load({stopEntry(u"Flinders Street Station"_qs, u"19843"_qs, {})});
    // Built by hand, because the store's entry knows the stop by label and id only, while the row
    // needs named and coloured routes to draw its capsules.
    auto favourite = stop(u"19843"_qs, {},
                          {model::Route{u"R-86"_qs, u"86"_qs, u"FFB531"_qs, false},
                           model::Route{u"R-10"_qs, u"10"_qs, u"008C5C"_qs, false}});
    favourite.name = u"Flinders Street Station"_qs;
    auto& departuresStore = *store->favouriteStopStores().first()->scheduledDeparturesStore();
    scheduler.runUntilIdle();
    ASSERT_FALSE(departures.requests.empty());
    // The stored favourite has no chosen routes, so its departures are asked for without a route
    // filter.
    EXPECT_TRUE(departures.requests.back().routeIds.isEmpty());
    departures.requests.back().resolve(departuresAnswer());
    scheduler.runUntilIdle();

    QList<model::PointOfInterest> opened;
    // One state serves all the views loaded below, so a new view has to pick up whatever the state
    // holds when it is created.
    DashboardFavouriteRouteViewState row(favourite, departuresStore,
                                         [&](const model::PointOfInterest& poi) { opened.append(poi); });
    for (const bool dark : {false, true}) {
        testsupport::appTheme().setIsDark(dark);
        ASSERT_TRUE(load(u"DashboardFavouriteRouteView"_qs,
                         {{u"viewState"_qs, QVariant::fromValue<QObject*>(&row)}}, QSize(390, 200)));
        EXPECT_TRUE(shown(u"favourite-stop-routes"_qs));
        EXPECT_TRUE(shown(u"favourite-stop-departure"_qs));
        EXPECT_FALSE(shown(u"favourite-stop-loading"_qs));
        EXPECT_TRUE(harness.property(u"favourite-stop-route-0-capsule"_qs, "isFilled").toBool());
        harness.saveScreenshot(u"favourite-stop-row-"_qs + scheme(dark));
        delete harness.root();
        settle();
    }

    ASSERT_TRUE(load(u"DashboardFavouriteRouteView"_qs,
                     {{u"viewState"_qs, QVariant::fromValue<QObject*>(&row)}}, QSize(390, 200)));
    // The departure opens the stop's card.
    ASSERT_TRUE(harness.click(u"favourite-stop-departure"_qs));
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().id, u"19843"_qs);

    // A capsule narrows the departures to its route: the list empties until the answer.
    const auto before = departures.requests.size();
    // The capsules follow the order of the stop's routes, counted from 0: this one is R-10, and
    // R-86 is capsule 0.
    ASSERT_TRUE(harness.click(u"favourite-stop-route-1"_qs));
    settle();
    // Exactly one more request: the click must neither be ignored nor ask twice.
    EXPECT_EQ(departures.requests.size(), before + 1);
    EXPECT_EQ(departures.requests.back().routeIds, QStringList{u"R-10"_qs});
    EXPECT_EQ(departuresStore.filteredRouteIds(), QStringList{u"R-10"_qs});
    EXPECT_TRUE(harness.property(u"favourite-stop-route-1-capsule"_qs, "isFilled").toBool());
    // The request for R-10 is left unanswered, so the row has no departures to show and falls back
    // to its placeholder.
    EXPECT_TRUE(shown(u"favourite-stop-loading"_qs));
    harness.saveScreenshot(u"favourite-stop-row-loading-light"_qs);
    // The favourite stop store's own filter is left alone.
    EXPECT_TRUE(store->favouriteStopStores().first()->selectedRoutesFilters().isEmpty());
    // The row goes before its state, which lives in this test only.
    delete harness.root();
    settle();
}

TEST_F(FavouritesViewTest, RowOfAPlaceholderStop)
{
    // Chosen routes known by id only: a strip without capsules; no chosen routes: no strip.
    FavouritesTest::load(
        {stopEntry(u"Central"_qs, u"1"_qs, {u"R1"_qs}), stopEntry(u"Other"_qs, u"2"_qs, {})});
    // The stops come in the order of the entries: the first has a chosen route, the second none.
    const auto stops = store->favouriteStops();
    DashboardFavouriteRouteViewState bare(stops[0],
                                          *store->favouriteStopStores()[0]->scheduledDeparturesStore(), {});
    EXPECT_TRUE(bare.hasRouteStrip());
    ASSERT_TRUE(load(u"DashboardFavouriteRouteView"_qs,
                     {{u"viewState"_qs, QVariant::fromValue<QObject*>(&bare)}}, QSize(390, 200)));
    // Asks the item itself and not shown(): the capsule must exist and be hidden, whereas shown()
    // would also be false if it were absent.
    EXPECT_FALSE(harness.find(u"favourite-stop-route-0"_qs)->isVisible());
    EXPECT_TRUE(shown(u"favourite-stop-loading"_qs));
    EXPECT_TRUE(shown(u"favourite-stop-divider"_qs));
    delete harness.root();
    settle();

    DashboardFavouriteRouteViewState none(stops[1],
                                          *store->favouriteStopStores()[1]->scheduledDeparturesStore(), {});
    EXPECT_FALSE(none.hasRouteStrip());
    // A route no longer in the list fills the first capsule.
    none.doFocusOnRoute(model::Route{u"R-X"_qs, u"X"_qs, QString(), false});
    // This stop has no routes at all, so R-X can't be found and the filter falls back to index 0.
    EXPECT_EQ(none.activeFilter(), 0);
}

namespace {

// On a log-out the favourites are cleared: each dashboard row's state goes at once and its view a
// turn later. In between the view reads nothing from the state that went, and says nothing of it.
TEST_F(FavouritesViewTest, ARowOutlivesItsStateWhenTheFavouritesAreCleared)
{
    FavouritesTest::load({stopEntry(u"Flinders Street Station"_qs, u"19843"_qs, {})});
    auto favourite = stop(u"19843"_qs, {},
                          {model::Route{u"R-86"_qs, u"86"_qs, u"FFB531"_qs, false},
                           model::Route{u"R-10"_qs, u"10"_qs, u"008C5C"_qs, false}});
    auto& departuresStore = *store->favouriteStopStores().first()->scheduledDeparturesStore();
    scheduler.runUntilIdle();
    departures.requests.back().resolve(departuresAnswer());
    scheduler.runUntilIdle();
    // Held by a pointer so that the state can be destroyed while its view is still on screen, the
    // reverse of the order in the other tests.
    auto row = std::make_unique<DashboardFavouriteRouteViewState>(favourite, departuresStore,
                                                                  [](const model::PointOfInterest&) {});
    ASSERT_TRUE(load(u"DashboardFavouriteRouteView"_qs,
                     {{u"viewState"_qs, QVariant::fromValue<QObject*>(row.get())}}, QSize(390, 200)));
    // The view must have shown something from the state first; otherwise its disappearance below
    // would prove nothing.
    ASSERT_TRUE(shown(u"favourite-stop-route-1"_qs));

    row.reset();
    settle();
    // A QML binding that reads a property of an object that has become null logs a TypeError, so
    // an empty list shows that the bindings coped with the missing state.
    EXPECT_TRUE(harness.warnings().messages().isEmpty())
        << harness.warnings().messages().join(u'\n').toStdString();
    // The view is still loaded at this point and merely shows nothing; the fixture's destructor
    // deletes it.
    EXPECT_FALSE(shown(u"favourite-stop-routes"_qs));
    EXPECT_FALSE(shown(u"favourite-stop-departure"_qs));
}

} // namespace
