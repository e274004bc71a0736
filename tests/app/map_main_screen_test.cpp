/*
 * Loads the main map screen offscreen against fake services and checks what it shows and what it
 * asks the backend for. The fixture installs process-wide instances (user defaults, launch
 * configuration store, main screen) and its destructor takes them out again, so one test's state
 * does not reach the next. load() builds a fresh screen and QML harness for an appearance. The
 * tests then drive the screen by clicking chips or moving the camera, running the scheduler and
 * answering the recorded stop queries by hand.
 */
#include "app/map_main_screen.h"
#include "backend/launch_configuration_store.h"
#include "kit/ui/kit_theme.h"
#include "map/map_view_fixture.h"
#include "mapkit/map_item.h"
#include "platform/memory_user_defaults.h"
#include "rx/just.h"
#include "support/qml_harness.h"

#include <QQmlEngine>
#include <QQuickItem>

using namespace maptest;

namespace {

// The launch configuration's service: answers at once, with parking on.
class LaunchConfigurationWithParking final : public backend::LaunchConfigurationDataSource {
public:
    rx::Publisher<model::LaunchConfiguration, backend::BackendError> fetchLaunchConfiguration() override
    {
        model::LaunchConfiguration configuration;
        configuration.ios.minVersion = QStringLiteral("1.0");
        // Must be filled before the next line reaches through it to set parking.
        configuration.features = model::LaunchConfiguration::Feature{};
        configuration.features->parking = model::LaunchConfiguration::Parking{};
        return rx::Just<model::LaunchConfiguration, backend::BackendError>(configuration);
    }
};

// The app's main screen offscreen, as the root loads it: by address, reaching the installed screen.
class MapMainScreenTest : public MapViewFixture {
protected:
    MapMainScreenTest()
    {
        // install() returns the defaults that were in place; they are kept so that the destructor
        // can put them back.
        m_previousDefaults = platform::UserDefaults::install(&m_defaults);
        backend::LaunchConfigurationStore::setSharedInstance(&m_launchStore);
        m_scheduler.runUntilIdle();
    }
    ~MapMainScreenTest() override
    {
        // The order matters: the harness shows the screen's view, so it goes before the screen.
        // The shared pointers are then cleared while the members they point to still exist, since
        // members are destroyed after this body.
        m_harness.reset();
        m_screen.reset();
        app::MapMainScreen::setSharedInstance(nullptr);
        backend::LaunchConfigurationStore::setSharedInstance(nullptr);
        platform::UserDefaults::install(m_previousDefaults);
        // The theme outlives the fixture, so a test that ended in dark would otherwise hand dark
        // to the next one.
        kit::KitTheme::sharedInstance().setAppearance(kit::Appearance::light);
    }

    bool load(kit::Appearance appearance)
    {
        kit::KitTheme::sharedInstance().setAppearance(appearance);
        m_harness.reset();
        // Reset explicitly, because make_unique builds the new screen before the assignment would
        // destroy the old one, and two would exist at once.
        m_screen.reset();
        m_screen = std::make_unique<app::MapMainScreen>(m_data, m_location,
                                                        map::MapStore::Configuration(m_launchStore));
        // Installed before the harness loads the view, which reaches its screen through this
        // shared instance.
        app::MapMainScreen::setSharedInstance(m_screen.get());
        m_harness = std::make_unique<testsupport::QmlHarness>();
        // As the app's engine: the modules sit at qrc:/Lumra/<Name>.
        m_harness->engine().addImportPath(QStringLiteral("qrc:/"));
        const bool loaded = m_harness->load(m_screen->view());
        // An expectation rather than an assertion, as the function returns a value; callers wrap
        // load() in ASSERT_TRUE to stop there.
        EXPECT_TRUE(loaded) << m_harness->errors().toStdString();
        m_scheduler.runUntilIdle();
        return loaded;
    }
    map::MapStore& screenStore() { return *m_screen->store(); }
    bool visible(const char* objectName) const
    {
        const QQuickItem* item = m_harness->find(QString::fromLatin1(objectName));
        // A missing item counts as not visible, and so does one laid out with no area, which
        // isVisible() alone would accept.
        return item && item->isVisible() && item->width() > 0 && item->height() > 0;
    }

    platform::MemoryUserDefaults m_defaults;
    platform::UserDefaults* m_previousDefaults = nullptr;
    // Declared before the store that is constructed with it. The screen and harness come last, so
    // they are also the first members destroyed.
    LaunchConfigurationWithParking m_launchAnswers;
    backend::LaunchConfigurationStore m_launchStore{m_launchAnswers, QStringLiteral("2.4"),
                                                    QStringLiteral("118")};
    std::unique_ptr<app::MapMainScreen> m_screen;
    std::unique_ptr<testsupport::QmlHarness> m_harness;
};

TEST_F(MapMainScreenTest, ShowsTheMapWithItsChipsAndControlsAndTheStopsOfTheAreaInBothAppearances)
{
    for (kit::Appearance appearance : {kit::Appearance::light, kit::Appearance::dark}) {
        const bool dark = appearance == kit::Appearance::dark;
        // The fake data outlives each load(), so without this the second appearance would also
        // count the first one's query below.
        m_data.stops.clear();
        ASSERT_TRUE(load(appearance));
        EXPECT_FALSE(m_screen->requiresFullScreenSubject().value());
        for (const char* name : {"map-view", "filter-poi-view", "filter-chip-public_transport",
                                 "filter-chip-cycling", "filter-chip-parking", "map-legend-button"})
            EXPECT_TRUE(visible(name)) << name;
        EXPECT_TRUE(m_harness->find("map-overlay-controls"));
        auto* mapItem = qobject_cast<mapkit::MapItem*>(m_harness->find("map-view"));
        ASSERT_TRUE(mapItem);
        EXPECT_EQ(mapItem->engine().styleUri()->toString(),
                  dark ? "lumra://styles/standard-dark" : "lumra://styles/standard-light");

        // The map opens on the edition's city and asks for its stops once the camera rests.
        rest();
        // Asserted, because the next lines index the first query. The tolerance of 0.05 degrees is
        // about 5.5 km of latitude.
        ASSERT_EQ(m_data.stops.size(), 1);
        EXPECT_NEAR(m_data.stops[0].latitude, cbdLatitude, 0.05);
        EXPECT_NEAR(m_data.stops[0].longitude, cbdLongitude, 0.05);
        answerStops(readFixture("points-of-interest/map-view.json"));
        ASSERT_TRUE(screenStore().pointAnnotationManager);
        EXPECT_EQ(screenStore().pointAnnotationManager->annotations().size(), 16);
        EXPECT_FALSE(
            m_harness->saveScreenshot(dark ? "app-map-main-screen-dark" : "app-map-main-screen-light")
                .isEmpty());
    }
}

TEST_F(MapMainScreenTest, TheChipsSwitchTheMapBetweenTheFilters)
{
    ASSERT_TRUE(load(kit::Appearance::light));
    rest();
    ASSERT_TRUE(m_harness->click("filter-chip-cycling"));
    m_scheduler.runUntilIdle();
    EXPECT_EQ(screenStore().filterActive(), map::FilterPOIType::cycling);
    auto* mapItem = qobject_cast<mapkit::MapItem*>(m_harness->find("map-view"));
    EXPECT_EQ(mapItem->engine().styleUri()->toString(), "lumra://styles/cycling-light");

    // Parking follows the camera: the next pan asks for the car parks around it.
    ASSERT_TRUE(m_harness->click("filter-chip-parking"));
    m_scheduler.runUntilIdle();
    EXPECT_EQ(screenStore().filterActive(), map::FilterPOIType::parking);
    mapkit::CameraOptions pan;
    // 0.005 degrees of latitude moves the centre roughly 550 m north.
    pan.center = mapkit::LatLng{cbdLatitude + 0.005, cbdLongitude};
    mapItem->engine().setCamera(pan);
    m_scheduler.runUntilIdle();
    rest();
    // Counts the whole test: choosing the chip and panning together have led to a single parking
    // query.
    EXPECT_EQ(m_data.parking.size(), 1);
}

} // namespace
