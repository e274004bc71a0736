/*
 * Sends one search for all transport modes through the search store and waits until the mode
 * answers and the cycling answers form a single list. It then checks that no journey is listed
 * twice, that cycling, public transport and walking are present, and that the three cycling labels
 * were given out. The recorded analytics events also tell the test when the cycling answers are
 * in.
 */
#include "journeys_fakes.h"

#include "backend/http_identity_service.h"
#include "backend/identity_provider.h"
#include "backend/network_manager.h"
#include "backend/user_store.h"
#include "journeys/journey_search_store.h"
#include "kit/bundle.h"
#include "kit/lumra_static_content.h"
#include "platform/info_list.h"
#include "platform/manual_clock.h"
#include "platform/memory_secret_store.h"
#include "platform/network_http_client.h"
#include "platform/recording_analytics.h"
#include "support/outside_analytics.h"
#include "support/sample_backend_session.h"

#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace journeys_test;
using model::JourneyTransportType;

// This is the session's time and not the machine's; departures are compared with it below.
const QDateTime& kNow = testsupport::sessionNow;

// The planner against the sample backend on loopback, through the app's backend client.
struct JourneyPlanEndToEnd : testsupport::SampleBackendSession {
    FakeUserLocation location;
    FakeDestinationSearchFactory search;
    // Declared before analytics, which receives its address.
    platform::RecordingAppMeasurement measurement;
    testsupport::OutsideAnalytics analytics{{&measurement}};

    void SetUp() override { startFor(u"lumra"_qs); }
};

TEST_F(JourneyPlanEndToEnd, EveryModeGivesOneMergedListOfDistinctJourneys)
{
    journeys::JourneySearchStore store(place("centre", -37.8124517, 144.9595111),
                                       place("south", -37.8324517, 144.9845111), std::nullopt, *client,
                                       location, search, analytics, clock);
    store.searchFilterChanged().send({JourneyTransportType::all});
    ASSERT_TRUE(store.isLoading());
    // Done once the three cycling profiles have been merged: one count per cycling answer.
    ASSERT_TRUE(settle([&] { return measurement.events().size() == 3 && !store.isLoading(); }, 20000));
    // Work queued by the last answer is finished before the list is read.
    scheduler.runUntilIdle();

    EXPECT_FALSE(store.hasError());
    const auto& list = store.journeyListItems();
    ASSERT_FALSE(list.isEmpty());
    QSet<QString> identities;
    QSet<JourneyTransportType> kinds;
    for (const auto& item : list) {
        // This identity leaves out the order index, so a journey returned at two positions counts
        // as one.
        EXPECT_FALSE(identities.contains(item->idWithNoOrderIndex())) << item->id().toStdString();
        identities.insert(item->idWithNoOrderIndex());
        kinds.insert(item->journey().transportType);
        EXPECT_FALSE(item->departingTime().isEmpty());
        // The chain has one item for each leg, so no leg is dropped or split on the way to the
        // list.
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
    // The sort works on a copy, so the store's own order stays as it was.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
        return a->journey().arrivingTime.date < b->journey().arrivingTime.date;
    });
    EXPECT_EQ(ranked.size(), identities.size());
    EXPECT_LE(ranked.first()->journey().arrivingTime.date, ranked.last()->journey().arrivingTime.date);
}

} // namespace
