#include "app/map_presentation_screen.h"
#include "backend/firebase_provider.h"
#include "backend/launch_configuration_store.h"
#include "backend/scripted_identity_service.h"
#include "backend/search_place_data_source.h"
#include "backend/user_store.h"
#include "kit/ui/kit_theme.h"
#include "map/map_view_fixture.h"
#include "mapkit/map_item.h"
#include "platform/memory_user_defaults.h"
#include "platform/notification_center.h"
#include "rx/just.h"
#include "support/qml_harness.h"

#include <QLineF>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

using namespace maptest;

namespace {

// The launch configuration's service: answers at once, with parking on.
class LaunchConfigurationWithParking final : public backend::LaunchConfigurationDataSource {
public:
    rx::Publisher<model::LaunchConfiguration, backend::BackendError> fetchLaunchConfiguration() override
    {
        model::LaunchConfiguration configuration;
        configuration.ios.minVersion = QStringLiteral("1.0");
        configuration.features = model::LaunchConfiguration::Feature{};
        configuration.features->parking = model::LaunchConfiguration::Parking{};
        return rx::Just<model::LaunchConfiguration, backend::BackendError>(configuration);
    }
};

// A place named by a reverse lookup.
class NamedPlace final : public model::LocationSearchResult {
public:
    QString id() const override { return QStringLiteral("-37.8102,144.9628"); }
    model::Geometry geometry() const override { return model::Geometry::point(-37.8102, 144.9628); }
    QString name() const override { return QStringLiteral("Swanston Street"); }
    std::optional<QString> address() const override { return QStringLiteral("Melbourne VIC 3000"); }
};

// The app's main screen offscreen, as the root loads it: by address, reaching the installed screen.
// A reverse lookup that never answers: the dropped pin keeps its unnamed title.
class SilentPlaceSearch final : public backend::SearchPlaceDataSource {
public:
    rx::Publisher<QByteArray, backend::BackendError> searchPlaceData(const model::Coordinate&) override
    {
        return {};
    }
};

class MapPresentationScreenTest : public MapViewFixture {
protected:
    MapPresentationScreenTest()
    {
        m_previousDefaults = platform::UserDefaults::install(&m_defaults);
        backend::LaunchConfigurationStore::setSharedInstance(&m_launchStore);
        backend::UserStore::setSharedInstance(&m_user);
        m_scheduler.runUntilIdle();
    }
    ~MapPresentationScreenTest() override
    {
        m_harness.reset();
        m_screen.reset();
        app::MapPresentationScreen::setSharedInstance(nullptr);
        backend::UserStore::setSharedInstance(nullptr);
        backend::LaunchConfigurationStore::setSharedInstance(nullptr);
        platform::UserDefaults::install(m_previousDefaults);
        kit::KitTheme::sharedInstance().setAppearance(kit::Appearance::light);
    }

    bool load(kit::Appearance appearance)
    {
        kit::KitTheme::sharedInstance().setAppearance(appearance);
        m_harness.reset();
        m_screen.reset();
        m_screen = std::make_unique<app::MapPresentationScreen>(app::MapPresentationScreen::Services{
            m_data, m_placeSearch, m_location, map::MapStore::Configuration(m_launchStore), *m_identity,
            m_defaults, m_user, m_launchStore, m_notifications, true});
        app::MapPresentationScreen::setSharedInstance(m_screen.get());
        m_harness = std::make_unique<testsupport::QmlHarness>();
        // As the app's engine: the modules sit at qrc:/Lumra/<Name>.
        m_harness->engine().addImportPath(QStringLiteral("qrc:/"));
        const bool loaded = m_harness->load(m_screen->view());
        EXPECT_TRUE(loaded) << m_harness->errors().toStdString();
        m_scheduler.runUntilIdle();
        return loaded;
    }
    map::MapStore& screenStore() { return m_screen->store().mapStore(); }
    // Runs the loop's work and lets the cards that left go.
    void settle()
    {
        m_scheduler.runUntilIdle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    mapkit::MapItem* mapItem() const { return qobject_cast<mapkit::MapItem*>(m_harness->find("map-view")); }
    bool visible(const char* objectName) const
    {
        const QQuickItem* item = m_harness->find(QString::fromLatin1(objectName));
        return item && item->isVisible() && item->width() > 0 && item->height() > 0;
    }
    // The map's stops once the camera rests on the edition's city.
    void showStops()
    {
        rest();
        ASSERT_FALSE(m_data.stops.isEmpty());
        answerStops(readFixture("points-of-interest/map-view.json"));
    }
    void screenshot(const char* name, kit::Appearance appearance)
    {
        const QString suffix = appearance == kit::Appearance::dark ? "-dark" : "-light";
        EXPECT_FALSE(m_harness->saveScreenshot(QString::fromLatin1(name) + suffix).isEmpty());
    }

    platform::MemoryUserDefaults m_defaults;
    SilentPlaceSearch m_placeSearch;
    platform::NotificationCenter m_notifications;
    platform::UserDefaults* m_previousDefaults = nullptr;
    LaunchConfigurationWithParking m_launchAnswers;
    backend::LaunchConfigurationStore m_launchStore{m_launchAnswers, QStringLiteral("2.4"),
                                                    QStringLiteral("118")};
    std::shared_ptr<backend::ScriptedIdentityService> m_identity =
        std::make_shared<backend::ScriptedIdentityService>();
    backend::UserStore m_user{
        backend::FirebaseProvider::create(m_identity, backend::FirebaseProvider::Options{true}), m_defaults};
    std::unique_ptr<app::MapPresentationScreen> m_screen;
    std::unique_ptr<testsupport::QmlHarness> m_harness;
};

TEST_F(MapPresentationScreenTest, ShowsTheMapWithTheFilterBarTheSettingsButtonAndTheHomeCard)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        const bool dark = appearance == kit::Appearance::dark;
        m_data.stops.clear();
        ASSERT_TRUE(load(appearance));
        EXPECT_FALSE(m_screen->viewState().requiresFullScreen());
        for (const char* name : {"map-view", "map-filter-bar", "filter-chip-public_transport",
                                 "filter-chip-parking", "map-settings-button", "placeholder-dashboard-card"})
            EXPECT_TRUE(visible(name)) << name;
        ASSERT_TRUE(mapItem());
        EXPECT_EQ(mapItem()->engine().styleUri()->toString(),
                  dark ? "lumra://styles/standard-dark" : "lumra://styles/standard-light");
        showStops();
        ASSERT_TRUE(screenStore().pointAnnotationManager);
        EXPECT_EQ(screenStore().pointAnnotationManager->annotations().size(), 16);
        screenshot("app-map-screen-home", appearance);
    }
}

TEST_F(MapPresentationScreenTest, TappingAStopOpensItsCardOverTheMapAndItsCloseButtonReturnsHome)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        m_data.stops.clear();
        ASSERT_TRUE(load(appearance));
        showStops();
        // A stop in the open middle of the map, clear of the others.
        const auto stops = *screenStore().pointAnnotations();
        map::PointOfInterestAnnotationPtr tram;
        QPointF at;
        for (const auto& candidate : stops) {
            const QPointF p = mapItem()->engine().pointFor(candidate->pointAnnotation().point);
            const bool clear = std::none_of(stops.begin(), stops.end(), [&](const auto& other) {
                const QPointF q = mapItem()->engine().pointFor(other->pointAnnotation().point);
                return other != candidate && QLineF(p, q).length() < 40;
            });
            if (clear && p.x() > 40 && p.x() < 350 && p.y() > 150 && p.y() < 550) {
                tram = candidate;
                at = p;
                break;
            }
        }
        ASSERT_TRUE(tram);
        QTest::mouseClick(m_harness->window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        settle();

        ASSERT_TRUE(visible("placeholder-stop-card"));
        ASSERT_TRUE(screenStore().selectedAnnotation());
        EXPECT_EQ(screenStore().selectedAnnotation()->pointID(), tram->pointID());
        // The stop card covers the home card and the filter bar; the map keeps 30 % of the screen.
        EXPECT_FALSE(visible("placeholder-dashboard-card"));
        EXPECT_FALSE(visible("map-filter-bar"));
        EXPECT_DOUBLE_EQ(m_screen->controller()->layers().availableTopSpace, 0.3 * 844);
        screenshot("app-map-screen-stop-card", appearance);

        ASSERT_TRUE(m_harness->click("placeholder-stop-card-close"));
        settle();
        EXPECT_FALSE(m_harness->find("placeholder-stop-card"));
        EXPECT_FALSE(screenStore().selectedAnnotation());
        EXPECT_TRUE(visible("placeholder-dashboard-card"));
        EXPECT_TRUE(visible("map-settings-button"));
    }
}

TEST_F(MapPresentationScreenTest, ADroppedPinShowsItsPlacesCardInPlaceOfTheHomeCard)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        m_data.stops.clear();
        ASSERT_TRUE(load(appearance));
        rest();
        // As the coordinator leaves a long press: the pin on the map and its place chosen.
        screenStore().setPinOnMapAnnotations(
            {std::make_shared<map::PinOnMapAnnotation>(mapkit::LatLng{-37.8102, 144.9628})});
        m_screen->store().setSelectedSearchResult(std::make_shared<NamedPlace>());
        m_screen->viewState().setPinOnMapDetailInfoCardPresented(true);
        settle();
        ASSERT_TRUE(visible("placeholder-dropped-pin-card"));
        EXPECT_TRUE(visible("dropped-pin-back-button"));
        EXPECT_EQ(m_harness->text("placeholder-dropped-pin-card-detail"), "Swanston Street");
        EXPECT_FALSE(visible("placeholder-dashboard-card"));
        EXPECT_FALSE(visible("map-filter-bar"));
        screenshot("app-map-screen-dropped-pin", appearance);

        // Closing the card leaves the layer's back button, which goes back home.
        ASSERT_TRUE(m_harness->click("placeholder-dropped-pin-card-close"));
        settle();
        EXPECT_FALSE(m_screen->store().selectedSearchResult());
        EXPECT_FALSE(m_harness->find("placeholder-dropped-pin-card"));
        ASSERT_TRUE(m_harness->click("dropped-pin-back-button"));
        settle();
        EXPECT_FALSE(visible("dropped-pin-back-button"));
        EXPECT_TRUE(visible("placeholder-dashboard-card"));
        EXPECT_TRUE(visible("map-filter-bar"));
    }
}

TEST_F(MapPresentationScreenTest, TheSettingsButtonOpensThePanelAboveEverythingAndItsBackButtonClosesIt)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    ASSERT_TRUE(m_harness->click("map-settings-button"));
    settle();
    EXPECT_TRUE(visible("placeholder-settings-panel"));
    EXPECT_FALSE(visible("map-settings-button"));
    ASSERT_TRUE(m_harness->click("placeholder-settings-panel-close"));
    settle();
    EXPECT_FALSE(m_screen->viewState().isSettingPresented());
    EXPECT_TRUE(visible("map-settings-button"));
}

TEST_F(MapPresentationScreenTest, TheChipsSwitchTheMapBetweenTheFilters)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    ASSERT_TRUE(m_harness->click("filter-chip-cycling"));
    settle();
    EXPECT_EQ(screenStore().filterActive(), map::FilterPOIType::cycling);
    EXPECT_EQ(mapItem()->engine().styleUri()->toString(), "lumra://styles/cycling-light");
}

} // namespace
