/*
 * Runs the map screen's QML over a backend client that talks to a sample server on loopback, and
 * checks what appears under the public transport, cycling and parking filters. Two kinds of time
 * are involved: the scheduler's virtual time moves only when a test advances it, while the sockets
 * need the real event loop, and settle() turns both. A test first asserts that the server is up,
 * then calls load() for each appearance, drives the screen through its filter chips or the store,
 * and saves a screenshot. The client and the server are shared by both rounds of a test, but the
 * store and the scene are made anew.
 */
#include "backend/identity_provider.h"
#include "backend/launch_configuration_store.h"
#include "backend/network_manager.h"
#include "backend/scripted_identity_service.h"
#include "backend/user_store.h"
#include "handing_parking_side.h"
#include "kit/ui/kit_theme.h"
#include "map_view_fixture.h"
#include "platform/device_info.h"
#include "platform/memory_user_defaults.h"
#include "platform/network_http_client.h"
#include "rx/just.h"
#include "support/backend_support.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QTest>

using namespace maptest;
using map::FilterPOIType;

namespace {

// The map as the map screen lays it out (the map, the filter chips over its top, the floating controls
// at its bottom corner), over the backend client talking to the sample backend on loopback: the stops,
// car parks and on-street stretches of the edition's city.
class SampleCityMapViewTest : public MapViewFixture {
protected:
    // The client is built here and not in its member initialiser because the API address is known
    // only once the server has started. The address is read only if start() succeeded. A failed
    // start is remembered in m_serverUp, which the tests assert before anything else.
    SampleCityMapViewTest()
    {
        m_scheduler.runUntilIdle();
        m_serverUp = m_server.start(m_clock.now());
        m_client = std::make_unique<backend::NetworkManager>(
            std::make_shared<platform::NetworkHttpClient>(), std::nullopt, m_userStore, m_provider,
            std::make_shared<platform::FixedDeviceInfo>(), m_clock,
            m_serverUp ? m_server->apiBase().toString() : QString());
    }
    // The scene goes first because it was handed raw pointers to the store, the subjects and the
    // services. The store goes here too, ahead of m_launchStore, which it was built over and which
    // is destroyed with this class's own members, before those of the base. The theme is reached
    // through a function and not owned by the fixture, so light is put back for whichever test
    // comes next.
    ~SampleCityMapViewTest() override
    {
        m_harness.reset();
        m_controller.reset();
        m_stopArea.reset();
        m_store.reset();
        testsupport::appTheme().setAppearance(kit::Appearance::light);
    }

    // Builds a new store and scene for one appearance and can be called repeatedly. The theme is
    // set before the QML is loaded, so the scene is created in the right colours, and the old
    // scene is dropped before the store it points to is replaced. References taken from store() or
    // map() before a call must not be used after it.
    bool load(kit::Appearance appearance)
    {
        testsupport::appTheme().setAppearance(appearance);
        m_harness.reset();
        m_stopArea.reset();
        // The launch configuration's switches, as the app's store has them.
        m_store = std::make_unique<map::MapStore>(
            m_location, map::MapStore::Configuration(m_launchStore), map::MapStoreType::publicTransport,
            std::make_shared<map::OfferDiscountSource>(), m_favourites, m_views);
        followStops(*m_client);
        m_harness = std::make_unique<testsupport::QmlHarness>();
        m_loadedInto = m_harness.get();
        const bool loaded =
            m_harness->loadData(R"(
            import QtQuick
            import Lumra.Kit
            import Lumra.Map
            Rectangle {
                id: screen
                required property MapStore store
                required property MapViewSubjects subjects
                required property MapViewServices services
                color: Theme.colors.appSystemBackground
                LumraMapView {
                    objectName: "sample-city-map"
                    anchors.fill: parent
                    store: screen.store
                    subjects: screen.subjects
                    services: screen.services
                    availableTopSpace: screen.height - 250
                }
                FilterPOIView {
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    store: screen.store
                    screenWidth: screen.width
                }
                MapOverlayControlsView {
                    anchors.fill: parent
                    anchors.bottomMargin: 20
                    store: screen.store
                }
            })",
                                {{"store", QVariant::fromValue<QObject*>(m_store.get())},
                                 {"subjects", QVariant::fromValue<QObject*>(&m_subjects)},
                                 {"services", QVariant::fromValue<QObject*>(&m_viewServices)}});
        EXPECT_TRUE(loaded) << m_harness->errors().toStdString();
        return loaded;
    }
    // Looks the engine up in the current scene, so it needs a load() that has returned true.
    mapkit::MapEngine& map() { return qobject_cast<mapkit::MapItem*>(m_harness->find("map-view"))->engine(); }
    // Turns virtual time (the debounce, the answer's hop to the main loop) and the loopback sockets
    // until the condition holds.
    bool settle(const std::function<bool()>& done)
    {
        // The 10000 is a limit in real milliseconds, while each poll adds 50 ms of virtual time,
        // so twelve polls already cover 600 virtual milliseconds. Between polls qWaitFor processes
        // events, which lets the sockets deliver.
        return QTest::qWaitFor(
            [&] {
                m_scheduler.advance(50);
                return done();
            },
            10000);
    }
    // The name is made of the filter and the appearance, for example "sample-city-parking-dark",
    // so the two rounds of a test do not overwrite each other's picture.
    QString shot(const char* filter, kit::Appearance appearance)
    {
        return m_harness->saveScreenshot(
            QStringLiteral("sample-city-%1-%2")
                .arg(QLatin1String(filter), appearance == kit::Appearance::dark ? "dark" : "light"));
    }

    testsupport::SampleBackendOnLoopback m_server;
    bool m_serverUp = false;
    std::shared_ptr<backend::ScriptedIdentityService> m_identity =
        std::make_shared<backend::ScriptedIdentityService>();
    platform::MemoryUserDefaults m_defaults;
    // Initialised from m_identity and m_defaults, so it has to stay declared after them;
    // m_userStore below in turn needs the provider.
    std::shared_ptr<backend::FirebaseProvider> m_provider =
        backend::FirebaseProvider::create(m_identity, m_defaults, backend::FirebaseProvider::Options{true});
    LaunchConfigurationWithParking m_launchAnswers;
    backend::LaunchConfigurationStore m_launchStore{m_launchAnswers, QStringLiteral("2.4"),
                                                    QStringLiteral("118")};
    backend::UserStore m_userStore{m_provider, m_defaults};
    std::unique_ptr<backend::NetworkManager> m_client;
    std::unique_ptr<testsupport::QmlHarness> m_harness;
};

constexpr kit::Appearance appearances[] = {kit::Appearance::light, kit::Appearance::dark};

TEST_F(SampleCityMapViewTest, ShowsTheCitysStopsUnderThePublicTransportFilter)
{
    ASSERT_TRUE(m_serverUp);
    for (kit::Appearance appearance : appearances) {
        ASSERT_TRUE(load(appearance));
        ASSERT_TRUE(settle([&] { return store().pointAnnotations().has_value(); })) << "no stop answer";
        // The exact number of stops belongs to the sample data, so only a lower bound is asked
        // for. The next check then ties the markers drawn to the number of stops in the store.
        EXPECT_GT(store().pointAnnotations()->size(), 5);
        EXPECT_EQ(stopManager().annotations().size(), store().pointAnnotations()->size());
        EXPECT_FALSE(shot("public-transport", appearance).isEmpty());
    }
}

TEST_F(SampleCityMapViewTest, ShowsTheCyclingStyleUnderTheCyclingFilter)
{
    ASSERT_TRUE(m_serverUp);
    for (kit::Appearance appearance : appearances) {
        ASSERT_TRUE(load(appearance));
        ASSERT_TRUE(m_harness->click("filter-chip-cycling"));
        // Virtual time alone is enough here: the active filter and the style layer are checked
        // without waiting for an answer from the server.
        m_scheduler.advance(600);
        EXPECT_EQ(store().filterActive(), FilterPOIType::cycling);
        EXPECT_TRUE(map().style().layerExists("bike-safety-lanes"));
        EXPECT_FALSE(shot("cycling", appearance).isEmpty());
    }
}

TEST_F(SampleCityMapViewTest, ShowsTheCitysCarParksAndOnStreetParkingUnderTheParkingFilter)
{
    ASSERT_TRUE(m_serverUp);
    for (kit::Appearance appearance : appearances) {
        ASSERT_TRUE(load(appearance));
        // The store must know the map's region before the chip is clicked, since the parking query
        // that the filter sets off is made for that region.
        ASSERT_TRUE(settle([&] { return store().mapRegion().has_value(); }));
        ASSERT_TRUE(m_harness->click("filter-chip-parking"));
        // Close enough for the on-street stretches and the car parks one by one; the card coordinator queries
        // the region as the parking filter comes on.
        map().setCamera(mapkit::CameraOptions{{}, {}, 14.5, {}, {}});
        // Made inside the loop because it refers to this round's store, which the next load()
        // replaces.
        maptest::HandingParkingSide parkingSide(store(), *m_client);
        parkingSide.retry();
        ASSERT_TRUE(settle([&] { return store().pOIParkingAnnotations().has_value(); })) << "no answer";
        const auto& parking = *store().pOIParkingAnnotations();
        // An answer holding car parks alone would also have ended the wait above, so each kind is
        // counted separately.
        const auto count = [&](model::POIParkingType type) {
            return std::count_if(parking.cbegin(), parking.cend(),
                                 [type](const auto& item) { return item->type() == type; });
        };
        EXPECT_GT(count(model::POIParkingType::off_street), 0);
        EXPECT_GT(count(model::POIParkingType::on_street), 0);
        m_scheduler.advance(600);
        EXPECT_FALSE(shot("parking", appearance).isEmpty());
    }
}

} // namespace
