/*
 * Checks how a stop query ends when no answer comes. A region set on the map store starts a query
 * in the stop area store, the client gives up after its idle limit, and the error lands in the map
 * store's region query. Two clocks are in play, the scheduler's virtual one for the waits and real
 * time for the sockets, and the test has to move both.
 */
#include "backend/identity_provider.h"
#include "backend/network_manager.h"
#include "backend/scripted_identity_service.h"
#include "backend/user_store.h"
#include "map/map_store_fixture.h"
#include "platform/device_info.h"
#include "platform/memory_user_defaults.h"
#include "platform/network_http_client.h"
#include "support/loopback_server.h"
#include "support/qml_singletons.h"

#include <QTest>

using namespace maptest;
using namespace std::chrono_literals;

namespace {

// The stop query over the real backend client, against a loopback server that reads the request and
// never answers.
class StalledQueryTest : public MapStoreFixture {
protected:
    // Declared ahead of the client, which takes the server's address as it is constructed. Members
    // are destroyed in reverse order, so the server also outlasts the client.
    testsupport::LoopbackServer m_server;
    std::shared_ptr<backend::ScriptedIdentityService> m_identity =
        std::make_shared<backend::ScriptedIdentityService>();
    platform::MemoryUserDefaults m_defaults;
    std::shared_ptr<backend::FirebaseProvider> m_provider =
        backend::FirebaseProvider::create(m_identity, m_defaults, backend::FirebaseProvider::Options{true});
    backend::UserStore m_userStore{m_provider, m_defaults};
    // The idle limit cut short, so that a stalled answer times out quickly.
    backend::NetworkManager m_client{
        std::make_shared<platform::NetworkHttpClient>(platform::NetworkHttpClient::Limits{150ms, 20s}),
        std::nullopt,
        m_userStore,
        m_provider,
        std::make_shared<platform::FixedDeviceInfo>(),
        m_clock,
        m_server.url(QStringLiteral("/api")).toString()};
};

TEST_F(StalledQueryTest, AStalledStopAnswerTimesOutAsAFailureNotAsACancellation)
{
    m_server.setAnswer(QStringLiteral("/api/points-of-interest"),
                       testsupport::LoopbackServer::Answer::stall());
    map::MapStore store(m_location, map::MapStore::Configuration(m_configuration),
                        map::MapStoreType::publicTransport, std::make_shared<map::OfferDiscountSource>(),
                        m_favourites, m_views);
    stops::StopAreaStore stopArea(store, m_client);
    store.setMapRegion(region(cbdLatitude, cbdLongitude));

    // Virtual time runs on (the debounce, the retry's delay) while the loopback sockets turn.
    const bool failed = QTest::qWaitFor(
        [&] {
            // Each poll moves virtual time on by 50 ms, and between polls QTest turns the real
            // event loop. The whole wait is bounded by ten seconds of real time.
            m_scheduler.advance(50);
            return store.regionQuery().error().has_value();
        },
        10000);
    // The next line dereferences the error, so the test has to stop here without one.
    ASSERT_TRUE(failed) << "the query never failed";
    const backend::BackendError& error = *store.regionQuery().error();
    EXPECT_FALSE(error.isCancelledURLError()) << "a timeout must not raise the update alert";
    ASSERT_TRUE(error.urlError());
    EXPECT_EQ(error.urlError()->code, platform::UrlError::TimedOut);
    EXPECT_TRUE(store.regionQuery().isFailed());
    EXPECT_EQ(m_server.requests().size(), 2) << "sent, then tried once more";
}

} // namespace
