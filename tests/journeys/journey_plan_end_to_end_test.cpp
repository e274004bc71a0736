#include "journeys_fakes.h"

#include "backend/firebase_provider.h"
#include "backend/http_identity_service.h"
#include "backend/network_manager.h"
#include "backend/outside_services.h"
#include "backend/user_store.h"
#include "journeys/journey_search_store.h"
#include "kit/bundle.h"
#include "kit/lumra_static_content.h"
#include "platform/info_list.h"
#include "platform/manual_clock.h"
#include "platform/memory_secret_store.h"
#include "platform/network_http_client.h"
#include "platform/recording_analytics.h"
#include "support/backend_support.h"

#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace journeys_test;
using model::JourneyTransportType;

const QTimeZone kZone(11 * 3600);
const QDateTime kNow(QDate(2026, 3, 2), QTime(8, 0), kZone);

// The planner against the sample backend on loopback, through the app's backend client.
struct JourneyPlanEndToEnd : testsupport::BackendTest {
    platform::ManualClock clock{kNow, kZone};
    platform::ScopedClock scopedClock{clock};
    platform::MemorySecretStore secrets;
    testsupport::SampleBackendOnLoopback server;
    std::shared_ptr<platform::NetworkHttpClient> http = std::make_shared<platform::NetworkHttpClient>();
    std::shared_ptr<backend::FirebaseProvider> identity;
    std::unique_ptr<backend::UserStore> userStore;
    std::unique_ptr<backend::NetworkManager> client;
    FakeUserLocation location;
    FakeDestinationSearchFactory search;
    FakeAnalytics analytics;
    platform::RecordingAppMeasurement measurement;
    backend::ScopedOutsideServices outside{backend::OutsideServices{&measurement}};

    void SetUp() override
    {
        platform::InfoList::install({{u"APP_FLAVOUR"_qs, u"lumra"_qs},
                                     {u"CFBundleShortVersionString"_qs, u"2.3.1"_qs},
                                     {u"CFBundleVersion"_qs, u"456"_qs}});
        kit::LumraStaticContent::resetCacheForTesting();
        kit::Bundle::resetCacheForTesting();
        ASSERT_TRUE(server.start(kNow));
        auto service = std::make_shared<backend::HttpIdentityService>(
            server->identityBase(), http,
            backend::IdentityServiceOptions{u"lumra-dev"_qs, u"1:lumra:linux"_qs, u"development-key"_qs},
            defaults, secrets);
        backend::FirebaseProvider::Options identityOptions;
        identityOptions.appVerificationDisabledForTesting = true;
        identity = backend::FirebaseProvider::create(service, identityOptions);
        userStore = std::make_unique<backend::UserStore>(identity, defaults);
        client = std::make_unique<backend::NetworkManager>(http, std::nullopt, *userStore, identity,
                                                           std::make_shared<platform::FixedDeviceInfo>(),
                                                           server->apiBase().toString());
        scheduler.runUntilIdle();
    }

    void TearDown() override
    {
        client.reset();
        userStore.reset();
        platform::InfoList::install({});
        kit::LumraStaticContent::resetCacheForTesting();
        kit::Bundle::resetCacheForTesting();
    }
};

TEST_F(JourneyPlanEndToEnd, EveryModeGivesOneMergedListOfDistinctJourneys)
{
    journeys::JourneySearchStore store(place("centre", -37.8124517, 144.9595111),
                                       place("south", -37.8324517, 144.9845111), std::nullopt, *client,
                                       location, search, analytics);
    store.searchFilterChanged().send({JourneyTransportType::all});
    ASSERT_TRUE(store.isLoading());
    // Done once the three cycling profiles have been merged: one count per cycling answer.
    ASSERT_TRUE(settle([&] { return measurement.events().size() == 3 && !store.isLoading(); }, 20000));
    scheduler.runUntilIdle();

    EXPECT_FALSE(store.hasError());
    const auto& list = store.journeyListItems();
    ASSERT_FALSE(list.isEmpty());
    QSet<QString> identities;
    QSet<JourneyTransportType> kinds;
    for (const auto& item : list) {
        EXPECT_FALSE(identities.contains(item->idWithNoOrderIndex())) << item->id().toStdString();
        identities.insert(item->idWithNoOrderIndex());
        kinds.insert(item->journey().transportType);
        EXPECT_FALSE(item->departingTime().isEmpty());
        EXPECT_EQ(item->journeyTripChain().size(), item->journey().legs.size());
        EXPECT_GE(item->journey().departingTime.date, kNow);
    }
    EXPECT_TRUE(kinds.contains(JourneyTransportType::cycle));
    EXPECT_TRUE(kinds.contains(JourneyTransportType::publicTransport));
    EXPECT_TRUE(kinds.contains(JourneyTransportType::walk));
    // Each profile's best cycling-only route carries its label.
    QSet<model::RouteCondition> labels;
    for (const auto& item : store.journeyCycleListItems()) {
        for (const auto condition : item->routeConditions())
            labels.insert(condition);
    }
    EXPECT_TRUE(labels.contains(model::RouteCondition::fastest));
    EXPECT_TRUE(labels.contains(model::RouteCondition::leastCongested));
    EXPECT_TRUE(labels.contains(model::RouteCondition::leastEffort));
    // Ranked for display by arrival, the list holds every journey once.
    auto ranked = list;
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a->journey().arrivingTime.date < b->journey().arrivingTime.date;
    });
    EXPECT_EQ(ranked.size(), identities.size());
    EXPECT_LE(ranked.first()->journey().arrivingTime.date, ranked.last()->journey().arrivingTime.date);
}

} // namespace
