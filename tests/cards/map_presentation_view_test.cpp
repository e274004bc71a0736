#include "card_view_fixture.h"
#include "cards_fixture.h"

#include "backend/identity_provider.h"
#include "backend/launch_configuration_store.h"
#include "backend/user_store.h"
#include "cards/map_presentation_controller.h"
#include "platform/string_table.h"
#include "rx/just.h"
#include "support/qml_singletons.h"

#include <QJSEngine>
#include <QRegularExpression>
#include <QTest>

using namespace cardstest;

namespace {

// GeoJSON puts longitude first, so [144.1, -37.1] matches longPress(-37.1, 144.1). Name and
// address differ on purpose: the card is expected to show the address, "1 High St", and not
// "First".
const QByteArray firstAnswer = R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [144.1, -37.1]},
     "properties": {"id": "place-1", "name": "First", "address": "1 High St"}}]})";
const QByteArray secondAnswer = R"({"type": "FeatureCollection", "features": [
    {"type": "Feature", "geometry": {"type": "Point", "coordinates": [144.2, -37.2]},
     "properties": {"id": "place-2", "name": "Second", "address": "2 Low St"}}]})";

// Fixed feature switches, so what the screen offers does not depend on any fetched configuration.
class Features final : public backend::FeaturesConfiguration {
public:
    bool isParkingEnabled() const override { return true; }
    bool isTurnByTurnEnabled() const override { return true; }
    bool isFavouritesEnabled() const override { return true; }
    bool isOffersAndDiscountsEnabled() const override { return false; }
    std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const override { return std::nullopt; }
};

// The launch configuration's service: answers at once, with parking on.
class LaunchConfigurationWithParking final : public backend::LaunchConfigurationDataSource {
public:
    rx::Publisher<model::LaunchConfiguration, backend::BackendError> fetchLaunchConfiguration() override
    {
        model::LaunchConfiguration configuration;
        configuration.ios.minVersion = QStringLiteral("1.0");
        // The features must be filled in before the next line reaches through them with the arrow
        // operator. A default Parking is enough, as no field of it is set here.
        configuration.features = model::LaunchConfiguration::Feature{};
        configuration.features->parking = model::LaunchConfiguration::Parking{};
        return rx::Just<model::LaunchConfiguration, backend::BackendError>(configuration);
    }
};

// The map screen offscreen over a plain stand-in for the map: a long press reaches the screen as the
// map view sends it, a pin on the map's pin subject. The dropped-pin and home slots hold small cards
// that show the chosen place's name.
class MapPresentationViewTest : public CardsFixture {
protected:
    MapPresentationViewTest()
    {

        start();
        // Built in the body rather than as a member initialiser, so that start() has run before
        // the coordinator is dereferenced.
        m_controller = std::make_unique<cards::MapPresentationController>(
            *m_coordinator, cards::MapPresentationController::Services{m_user, m_features, m_location, false});
        settle();
        // The unique_ptr owns the controller, so the QML engine must never collect it as well.
        // Explicit C++ ownership rules out a double delete when the object is handed to the scene.
        QJSEngine::setObjectOwnership(m_controller.get(), QJSEngine::CppOwnership);
    }
    // The theme object outlives a single test, and the light and dark loop ends on dark, so it is
    // put back to light for whatever runs next.
    ~MapPresentationViewTest() override { testsupport::appTheme().setIsDark(false); }

    // Loads the screen with the controller as an initial property and settles it. A failure is
    // recorded here with the QML errors and also returned, so callers wrap the call in ASSERT_TRUE
    // to stop before touching a missing scene. With animatesCards left false, tests check the
    // result right after settling, without advancing the clock.
    bool load(bool animatesCards = false)
    {
        // The 844 height is what the animation checks measure against: a card at y 844 is just
        // below the bottom edge. The dropped-pin text is bound to the controller's
        // selectedPlaceName, so reading it tests the path from controller to view.
        const QByteArray qml = R"(
import QtQuick
import Lumra.Cards

MapPresentationView {
    id: screen
    width: 390
    height: 844
    mapLayer: Component {
        Rectangle {
            objectName: "stand-in-map"
            color: "#9fc4a8"
            // A marker the map draws, clear of the chips and the card.
            Item {
                objectName: "stand-in-marker"
                x: 180; y: 300; width: 30; height: 30
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "Stop A"
            }
        }
    }
    homeCard: Component {
        Rectangle {
            objectName: "home-card"
            y: parent.height - 200
            width: parent.width
            height: 200
            color: "#ffffff"
            Item {
                objectName: "home-card-search"
                x: 16; y: 24; width: parent.width - 32; height: 36
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: "Where to?"
            }
        }
    }
    settingsPanel: Component {
        Rectangle {
            objectName: "settings-panel"
            color: "#ffffff"
        }
    }
    cardPlaces: [
        {name: "parking-stay-picker", z: 12, shownBy: "parkingStayPicker", covers: "screenDimmed", card: stayPicker},
        {name: "sort-picker", z: 12, shownBy: "sortPicker", covers: "screenDimmed", card: sortPicker}
    ]
    Component {
        id: stayPicker
        Rectangle {
            objectName: "stay-picker-stand-in"
            color: "#80000000"
        }
    }
    Component {
        id: sortPicker
        Rectangle {
            objectName: "sort-picker-stand-in"
            color: "#4d000000"
        }
    }
    droppedPin: Component {
        Rectangle {
            objectName: "dropped-pin-card"
            y: parent.height - 240
            width: parent.width
            height: 240
            radius: 20
            color: "#ffffff"
            Text {
                objectName: "dropped-pin-name"
                x: 20
                y: 24
                font.pixelSize: 20
                text: screen.controller.selectedPlaceName
            }
        }
    }
}
)";
        const bool loaded =
            m_harness.loadData(qml, {{QStringLiteral("controller"), QVariant::fromValue(m_controller.get())},
                                     {QStringLiteral("animatesCards"), animatesCards}});
        EXPECT_TRUE(loaded) << m_harness.errors().toStdString();
        settleView();
        return loaded;
    }
    // Runs the loop's work and lets the cards that left go.
    void settleView()
    {
        settle();
        // Objects released with deleteLater() go only when their DeferredDelete event is
        // delivered, which plain event processing outside a running loop may not do. A null
        // receiver means the events of all objects.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A long press on the map, as the map view reports it.
    map::PinOnMapAnnotationPtr longPress(double latitude, double longitude)
    {
        auto pin = std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{latitude, longitude});
        // The returned pin is the same object that was sent, so a test can later compare its
        // identity and read the id a lookup gave it.
        m_controller->mapViewSubjects()->selectedPinOnMapAnnotation->send({pin, false});
        settleView();
        return pin;
    }
    // Answers one lookup by its index in the order they were made; that lookup must already exist.
    // The body is sent before the finish, as a finished subject passes on no more values.
    void answer(qsizetype lookup, const QByteArray& body)
    {
        auto& subject = m_fakes.placeSearch.lookups.at(lookup)->answer;
        subject.send(body);
        subject.finish();
        settleView();
    }
    // True only for an item that exists and is visible along with all its parents. A missing item
    // and a hidden one both give false, so tests that need the item gone use find() instead.
    // Opacity plays no part.
    bool shown(const char* objectName) const
    {
        const QQuickItem* item = m_harness.find(QString::fromLatin1(objectName));
        return item && item->isVisible();
    }
    QString placeName() const { return m_harness.text(QStringLiteral("dropped-pin-name")); }

    ScopedStringTable m_strings{{{"unknown_location_pin", {"Unknown spot", {}, false}}}};
    std::shared_ptr<backend::ScriptedIdentityService> m_identityService =
        std::make_shared<backend::ScriptedIdentityService>();
    // Members are initialised in declaration order, so the identity service has to stand above the
    // store that is built from it.
    backend::UserStore m_user{backend::FirebaseProvider::create(m_identityService, m_defaults,
                                                                backend::FirebaseProvider::Options{true}),
                              m_defaults};
    Features m_features;
    LaunchConfigurationWithParking m_launchAnswers;
    backend::LaunchConfigurationStore m_launchStore{m_launchAnswers, QStringLiteral("2.4"),
                                                    QStringLiteral("118")};
    std::unique_ptr<cards::MapPresentationController> m_controller;
    // Declared last and therefore destroyed first: the scene, whose bindings read the controller,
    // goes before the controller does.
    testsupport::QmlHarness m_harness;
};

TEST_F(MapPresentationViewTest, ALongPressOpensTheDroppedPinCardThatTheLookupNames)
{
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        testsupport::appTheme().setIsDark(dark);
        ASSERT_TRUE(load());
        ASSERT_TRUE(shown("home-card"));
        // Lookups pile up over both rounds, so the count before the press is the index of the
        // lookup that the press makes: 0 in the light round, 1 in the dark one.
        const int lookups = int(m_fakes.placeSearch.lookups.size());

        longPress(-37.1, 144.1);
        // At once, before the lookup answers: the unnamed place's card in place of the home card.
        EXPECT_TRUE(shown("dropped-pin-card"));
        EXPECT_TRUE(shown("dropped-pin-back-button"));
        EXPECT_FALSE(shown("home-card"));
        EXPECT_FALSE(shown("map-filter-bar"));
        EXPECT_EQ(placeName(), QString());

        answer(lookups, firstAnswer);
        EXPECT_EQ(placeName(), "1 High St");
        EXPECT_FALSE(
            m_harness.saveScreenshot(dark ? "map-screen-dropped-pin-dark" : "map-screen-dropped-pin-light")
                .isEmpty());

        // Back to the home card for the next round.
        ASSERT_TRUE(m_harness.click(QStringLiteral("dropped-pin-back-button")));
        settleView();
        EXPECT_TRUE(shown("home-card"));
        // Checks for removal, not just hiding, which works because settleView() has delivered the
        // deferred deletions.
        EXPECT_FALSE(m_harness.find(QStringLiteral("dropped-pin-card")));
    }
}

TEST_F(MapPresentationViewTest, TwoQuickLongPressesNameTheSecondPlace)
{
    ASSERT_TRUE(load());
    const auto first = longPress(-37.1, 144.1);
    const auto second = longPress(-37.2, 144.2);
    ASSERT_EQ(m_fakes.placeSearch.lookups.size(), 2);
    // The first lookup was given up; were it to answer late, it would name nothing.
    EXPECT_TRUE(*m_fakes.placeSearch.lookups.at(0)->cancelled);
    // Index 1 is the second press's lookup; the first one is left unanswered.
    answer(1, secondAnswer);
    EXPECT_EQ(placeName(), "2 Low St");
    EXPECT_EQ(second->pointId(), "place-2");
    EXPECT_EQ(first->pointId(), QString());
    // The pins are shared pointers, so this compares identity: the store holds the second pin
    // itself and the first is gone from it.
    EXPECT_EQ(mapStore().pins(), QList{second});
}

TEST_F(MapPresentationViewTest, CardsMoveInFromAndOutToTheBottomEdgeWithTheCardAnimation)
{
    ASSERT_TRUE(load(true));
    // Gives the slot's first child, the item that the animation moves, or null while the slot is
    // missing or empty.
    const auto slotContent = [this] {
        QQuickItem* slot = m_harness.find(QStringLiteral("slot-dropped-pin"));
        return slot && !slot->childItems().isEmpty() ? slot->childItems().first() : nullptr;
    };
    longPress(-37.1, 144.1);
    QQuickItem* content = slotContent();
    ASSERT_TRUE(content);
    ASSERT_TRUE(m_harness.find(QStringLiteral("dropped-pin-card")));
    m_harness.advanceAnimations(150);
    // Ease-in: less than half the way after half the time.
    EXPECT_GT(content->y(), 844.0 / 2);
    EXPECT_LT(content->y(), 844.0);
    // 150 + 200 = 350 ms runs past the end of the movement, so the card must rest at exactly 0.
    m_harness.advanceAnimations(200);
    EXPECT_EQ(content->y(), 0);

    // Leaving, the card stays until it is out of sight.
    m_controller->actions().closeDroppedPinCard();
    m_controller->actions().backFromDroppedPin();
    settle();
    m_harness.advanceAnimations(150);
    EXPECT_TRUE(m_harness.find(QStringLiteral("dropped-pin-card")));
    EXPECT_GT(content->y(), 0);
    m_harness.advanceAnimations(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The content pointer may dangle once the deletions are delivered, so this check goes by name
    // and no longer touches it.
    EXPECT_FALSE(m_harness.find(QStringLiteral("dropped-pin-card")));
}

TEST_F(MapPresentationViewTest, TheSettingsPanelFadesInPlaceWithTheDefaultAnimation)
{
    ASSERT_TRUE(load(true));
    const auto slotContent = [this] {
        QQuickItem* slot = m_harness.find(QStringLiteral("slot-settings-panel"));
        return slot && !slot->childItems().isEmpty() ? slot->childItems().first() : nullptr;
    };
    m_controller->actions().openSettings();
    settle();
    QQuickItem* content = slotContent();
    ASSERT_TRUE(content);
    ASSERT_TRUE(m_harness.find(QStringLiteral("settings-panel")));
    // In place from the start; half faded in at half of the default animation's 350 ms (ease in-out).
    m_harness.advanceAnimations(175);
    // A y of 0 halfway through tells a fade from a slide. Ease in-out is symmetric, so half the
    // time gives half the opacity, within a small tolerance.
    EXPECT_EQ(content->y(), 0);
    EXPECT_NEAR(content->opacity(), 0.5, 0.05);
    // 175 + 200 = 375 ms, past the 350 ms end, hence exactly 1.
    m_harness.advanceAnimations(200);
    EXPECT_EQ(content->opacity(), 1);

    m_controller->actions().closeSettings();
    settle();
    m_harness.advanceAnimations(175);
    EXPECT_TRUE(m_harness.find(QStringLiteral("settings-panel")));
    EXPECT_EQ(content->y(), 0);
    EXPECT_LT(content->opacity(), 1);
    m_harness.advanceAnimations(200);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(m_harness.find(QStringLiteral("settings-panel")));
}

// A picker over the cards takes them off the screen reader's path while it is in, and the map with them:
// the map stays in sight through the picker's backdrop as a still picture of it.
TEST_F(MapPresentationViewTest, APickerOverTheCardsHidesThemWhileItIsIn)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(shown("home-card"));
    for (const bool sort : {false, true}) {
        SCOPED_TRACE(sort ? "sort" : "stay");
        if (sort)
            viewState().setShowSortByParkingTimePickerPresented(true);
        else
            viewState().setIsParkingTimePickerPresented(true);
        settleView();
        EXPECT_TRUE(shown(sort ? "sort-picker-stand-in" : "stay-picker-stand-in"));
        EXPECT_FALSE(shown("home-card"));
        EXPECT_FALSE(shown("stand-in-map"));
        EXPECT_TRUE(shown("map-slot-still"));
        // Both flags are cleared whichever one was set, so every round starts with no picker.
        viewState().setShowSortByParkingTimePickerPresented(false);
        viewState().setIsParkingTimePickerPresented(false);
        settleView();
        EXPECT_TRUE(shown("home-card"));
        EXPECT_TRUE(shown("stand-in-map"));
        EXPECT_FALSE(shown("map-slot-still"));
    }
}

TEST_F(MapPresentationViewTest, TabRunsFromTheTopOverTheMapAndOnToTheHomeCardAndShiftTabBack)
{
    ASSERT_TRUE(load());
    QQuickWindow* window = m_harness.window();
    // Key focus is only tracked as active in an active window.
    window->requestActivate();
    const auto focused = [window] {
        QQuickItem* item = window->activeFocusItem();
        return item ? item->objectName() : QString();
    };
    QStringList order;
    // Stops at the home card's search item, or after 12 presses if the focus chain never gets
    // there.
    for (int i = 0; i < 12 && !order.contains(u"home-card-search"_qs); ++i) {
        QTest::keyClick(window, Qt::Key_Tab);
        order.append(focused());
    }
    const QString path = order.join(u" > "_qs);
    const qsizetype settings = order.indexOf(u"map-settings-button"_qs);
    const qsizetype firstChip = order.indexOf(QRegularExpression(u"filter-chip-.*"_qs));
    const qsizetype marker = order.indexOf(u"stand-in-marker"_qs);
    const qsizetype search = order.indexOf(u"home-card-search"_qs);
    // indexOf gives -1 for a missing item, which would pass the next comparison if only settings
    // were missing. With settings known to be at least 0, the chain below also fails for a missing
    // chip, marker or search item. For example, settings 0, chips 1 and 2, marker 3 and search 4
    // pass: 0 < 1, 1 < 3 and 4 = 3 + 1.
    ASSERT_GE(settings, 0) << path.toStdString();
    EXPECT_LT(settings, firstChip) << path.toStdString();
    EXPECT_LT(firstChip, marker) << "the chips and settings over the map before its markers: " << path.toStdString();
    EXPECT_EQ(search, marker + 1) << "the home card after the map: " << path.toStdString();

    // Focus rests on the search item where the loop stopped, so one step back must land on the
    // marker.
    QTest::keyClick(window, Qt::Key_Backtab);
    EXPECT_EQ(focused(), u"stand-in-marker"_qs);
}

} // namespace
