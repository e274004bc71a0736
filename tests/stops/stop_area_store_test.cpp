/*
 * Checks the path from a map region to the stops on the map. A region set on the store has to rest
 * for 200 ms; then the filters and the change of distance or zoom decide whether a stop or a
 * parking query goes out, and its answer ends up as the store's stop list and query state. Time is
 * virtual, so queries and answers wait until a test moves the scheduler, while a retry sends at
 * once. The fake data source keeps the requests, and the tests answer them by hand.
 */
#include "map/handing_parking_side.h"
#include "map/map_store_fixture.h"

#include "model/answer_memory.h"
#include "support/resident_memory.h"

#include <QRegularExpression>

#include <malloc.h>

#include <chrono>
#include <functional>

using namespace map;
using maptest::MapStoreFixture;
using maptest::region;

namespace {

class StopQuery : public MapStoreFixture {
protected:
    // The region chain's parking queries reach the data source through it.
    maptest::HandingParkingSide m_parkingSide{store(), m_data};

    // What the region chain asked for so far, in order: "stop" or "parking".
    QStringList queries() const
    {
        // The two recorded lists are joined, stops ahead of parking, so a result such as "stop
        // stop" gives the count of each kind.
        QStringList out;
        for (int i = 0; i < m_data.stops.size(); ++i)
            out << "stop";
        for (int i = 0; i < m_data.parking.size(); ++i)
            out << "parking";
        return out;
    }
};

TEST_F(StopQuery, TheFirstRegionQueriesOnceTheMapHasRested)
{
    QList<std::optional<backend::BackendError>> errors;
    rx::CancellableSet subscriptions;
    subscriptions.insert(store().presentErrorAlertPublisher().sink(
        [&](const std::optional<backend::BackendError>& e) { errors.append(e); }));

    store().setMapRegion(region(cbdLatitude, cbdLongitude, 14.25));
    m_scheduler.advance(199);
    EXPECT_TRUE(m_data.stops.isEmpty());
    m_scheduler.advance(1);
    ASSERT_EQ(m_data.stops.size(), 1);
    const auto& request = m_data.stops[0];
    EXPECT_EQ(request.type, "public_transport");
    EXPECT_EQ(request.latitude, cbdLatitude);
    EXPECT_EQ(request.longitude, cbdLongitude);
    EXPECT_EQ(request.radius, 1700); // 1,000 m and 70% more
    EXPECT_EQ(request.zoom, 14.25);
    EXPECT_TRUE(store().regionQuery().isLoading());
    EXPECT_EQ(errors.size(), 2); // the replayed none, then the none of the start
    EXPECT_FALSE(errors.last());
}

TEST_F(StopQuery, RegionsInQuickSuccessionMakeOneQueryForTheLast)
{
    store().setMapRegion(region(cbdLatitude, cbdLongitude));
    m_scheduler.advance(150);
    store().setMapRegion(region(cbdLatitude + 0.05, cbdLongitude));
    // By now 300 ms have passed since the first region but 150 since the second, so a wait that
    // did not start over would already have sent a query. The next 50 ms complete the 200.
    m_scheduler.advance(150);
    EXPECT_TRUE(m_data.stops.isEmpty());
    m_scheduler.advance(50);
    ASSERT_EQ(m_data.stops.size(), 1);
    EXPECT_EQ(m_data.stops[0].latitude, cbdLatitude + 0.05);
}

// One pair of regions under fixed filters. The first region is the same in each case, so
// northwards and secondZoom say how the second differs; queries is what both together should send,
// empty for none.
struct ChainCase {
    const char* name;
    FilterPOIType chosen; // lastFilterActive
    FilterPOIType shown;  // filterActive
    double northwards;    // degrees the second region moves (0.001 is about 111 m)
    double secondZoom;
    const char* queries;
};

// GoogleTest finds this through the argument's namespace; without it a failing case would be shown
// as raw bytes.
void PrintTo(const ChainCase& c, std::ostream* os)
{
    *os << c.name;
}

class RegionChain : public StopQuery, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(RegionChain, TheChosenFilterPicksTheQueryAndTheDistanceToMove)
{
    const ChainCase& c = GetParam();
    // Both filters are in place before the first region, so they govern its query as well: with
    // cycling chosen not even that one goes out.
    store().setLastFilterActive(c.chosen);
    store().setFilterActive(c.shown);
    store().setMapRegion(region(cbdLatitude, cbdLongitude, 14));
    rest();
    store().setMapRegion(region(cbdLatitude + c.northwards, cbdLongitude, c.secondZoom));
    rest();
    EXPECT_EQ(queries().join(' '), c.queries);
}

using F = FilterPOIType;
// In the filter cases a move of 0.01 degrees, about 1.1 km, is past both thresholds, so an empty
// result comes from the filters. With stops or parking shown the chain runs; then stops chosen
// gives a stop query, cycling gives none, and none or petrol falls through to parking. The petrol
// row moves just 44 m and gets a single query, so the 50 m rule holds there too.
INSTANTIATE_TEST_SUITE_P(
    Cases, RegionChain,
    ::testing::Values(
        // Stops need a move of 0.49 x the search radius (490 m here), or another zoom.
        ChainCase{"stops, 444 m", F::public_transport, F::public_transport, 0.0040, 14, "stop"},
        ChainCase{"stops, 533 m", F::public_transport, F::public_transport, 0.0048, 14, "stop stop"},
        ChainCase{"stops, zoom only", F::public_transport, F::public_transport, 0, 14.5, "stop stop"},
        ChainCase{"stops, the same region", F::public_transport, F::public_transport, 0, 14, "stop"},
        // Parking needs 50 m.
        ChainCase{"parking, 44 m", F::parking, F::parking, 0.0004, 14, "parking"},
        ChainCase{"parking, 55 m", F::parking, F::parking, 0.0005, 14, "parking parking"},
        // The shown layer gates the chain, the chosen filter picks the query.
        ChainCase{"chosen cycling", F::cycling, F::public_transport, 0.01, 15, ""},
        ChainCase{"chosen cycling, parking shown", F::cycling, F::parking, 0.01, 15, ""},
        ChainCase{"cycling shown", F::public_transport, F::cycling, 0.01, 15, ""},
        ChainCase{"nothing shown", F::public_transport, F::none, 0.01, 15, ""},
        ChainCase{"petrol shown", F::public_transport, F::petrol, 0.01, 15, ""},
        ChainCase{"parking shown, stops chosen", F::public_transport, F::parking, 0.01, 15, "stop stop"},
        ChainCase{"chosen none", F::none, F::public_transport, 0.01, 15, "parking parking"},
        ChainCase{"chosen petrol", F::petrol, F::public_transport, 0.0004, 14, "parking"}));

TEST_F(StopQuery, AFilterChangeAtRestStartsNoQuery)
{
    store().setMapRegion(region(cbdLatitude, cbdLongitude));
    rest();
    // Hiding the stops and showing them again leaves the region as it was, and a filter change
    // alone does not set the chain going.
    store().setFilterActive(FilterPOIType::cycling);
    rest();
    store().setFilterActive(FilterPOIType::public_transport);
    rest();
    store().setFilterActive(FilterPOIType::parking);
    rest();
    EXPECT_EQ(queries(), QStringList{"stop"});
}

TEST_F(StopQuery, TheRadiusAndZoomFollowTheRegionAndTheConfiguration)
{
    // The half of the visible distance is cut to whole metres before the padding is added: from
    // 166.5 m the 333 case would reach 283, not 282. Zooms under 10.5 are sent as 10.5, so 9 is
    // raised and 16.2 stays.
    const struct {
        double zoom;
        double visibleDistance;
        double padding;
        qint64 radius;
        double sentZoom;
    } cases[] = {
        {9, 2000, 0.7, 1700, 10.5}, {10.5, 2001, 0.7, 1700, 10.5}, {16.2, 0, 0.7, 0, 16.2},
        {14, 2000, 0.5, 1500, 14},  {14, 333, 0.7, 282, 14}, // 166 + 116.2 with the fraction dropped
    };
    stopArea().retryFetchPointsOfInterest(); // nothing without a region
    EXPECT_TRUE(m_data.stops.isEmpty());
    double latitude = cbdLatitude;
    for (const auto& c : cases) {
        m_configuration.searchPadding = c.padding;
        latitude += 1;
        store().setMapRegion(region(latitude, cbdLongitude, c.zoom, c.visibleDistance));
        // A retry skips the 200 ms wait. The scheduler is not advanced here, so setMapRegion sends
        // nothing itself and five cases come to five requests.
        stopArea().retryFetchPointsOfInterest();
        EXPECT_EQ(m_data.stops.last().radius, c.radius) << c.visibleDistance;
        EXPECT_EQ(m_data.stops.last().zoom, c.sentZoom) << c.zoom;
    }
    EXPECT_EQ(m_data.stops.size(), 5);
}

TEST_F(StopQuery, AConfiguredPaddingChangesTheMoveNeeded)
{
    m_configuration.searchPadding = 0.5; // R = 1,000 m: a margin of 500 m, a move of 350 m
    store().setMapRegion(region(cbdLatitude, cbdLongitude));
    rest();
    store().setMapRegion(region(cbdLatitude + 0.0030, cbdLongitude)); // 333 m
    rest();
    EXPECT_EQ(m_data.stops.size(), 1);
    // The region that was refused does not become the new starting point: the 366 m count from the
    // first one. Measured from the second, the move would be about 33 m and no query would follow.
    store().setMapRegion(region(cbdLatitude + 0.0033, cbdLongitude)); // 366 m
    rest();
    EXPECT_EQ(m_data.stops.size(), 2);
}

TEST_F(StopQuery, EachCheckWritesItsFigures)
{
    store().setMapRegion(region(cbdLatitude, cbdLongitude));
    rest();
    m_console.clear();
    store().setMapRegion(region(cbdLatitude + 0.0048, cbdLongitude));
    rest();
    ASSERT_GE(m_console.lines().size(), 2);
    EXPECT_EQ(m_console.lines()[0], "");
    // The needed distance is worked out in floating point here too, not written as 490, because
    // 0.7 has no exact binary value and the printed digits may show it.
    const QString expected =
        QStringLiteral("Radius           : 1000 Padding          : 700.0 Dist Reqired     : ") +
        platform::Console::text(0.7 * 700.0) + QStringLiteral(" Trigger fetching  : true");
    // 0.0048 degrees is about 533 m. The digits after 53 depend on the distance formula, so the
    // known tail is cut off and the rest matched loosely.
    EXPECT_TRUE(QRegularExpression("^Distance Moved   : 53\\d\\.\\d+ $")
                    .match(m_console.lines()[1].chopped(expected.size()))
                    .hasMatch())
        << m_console.lines()[1].toStdString();
    EXPECT_TRUE(m_console.lines()[1].endsWith(expected)) << m_console.lines()[1].toStdString();

    store().setActiveMap(FilterPOIType::parking);
    m_console.clear();
    // This is 0.0004 degrees, about 44 m, on from the region last queried, short of the 50 m that
    // parking needs.
    store().setMapRegion(region(cbdLatitude + 0.0052, cbdLongitude));
    rest();
    ASSERT_GE(m_console.lines().size(), 2);
    EXPECT_TRUE(m_console.lines()[1].endsWith("Trigger fetching parking : false"))
        << m_console.lines()[1].toStdString();
}

TEST_F(StopQuery, ARegionWithoutAValidCentreIsIgnored)
{
    // Latitude runs to 90 and longitude to 180, bounds included: 91 and 181 are dropped without a
    // query, while -90 and 180 pass.
    store().setMapRegion(region(91, cbdLongitude));
    rest();
    store().setMapRegion(region(cbdLatitude, 181));
    rest();
    EXPECT_TRUE(queries().isEmpty());
    store().setMapRegion(region(-90, 180));
    rest();
    EXPECT_EQ(queries(), QStringList{"stop"});
}

TEST_F(StopQuery, TheAnswerBecomesTheStopsOnALaterTurn)
{
    store().setMapRegion(region(cbdLatitude, cbdLongitude));
    rest();
    QList<MapStore::RegionQuery> stateWhenStopsArrive;
    rx::CancellableSet subscriptions;
    // dropFirst passes over the value replayed on subscribing. The state is noted inside the
    // callback because the stops are published while the query is still loading; a listener
    // reacting to them must not expect the loaded state yet.
    subscriptions.insert(store().pointAnnotationsPublisher().dropFirst().sink(
        [&](const MapStore::OptionalStopList&) { stateWhenStopsArrive.append(store().regionQuery()); }));

    auto& answer = *m_data.stops[0].answer;
    answer.send(maptest::readFixture("points-of-interest/region.json"));
    answer.finish();
    EXPECT_FALSE(store().pointAnnotations());
    m_scheduler.runUntilIdle();
    ASSERT_TRUE(store().pointAnnotations());
    EXPECT_EQ(store().pointAnnotations()->size(), 4);
    EXPECT_EQ(stateWhenStopsArrive, QList<MapStore::RegionQuery>{MapStore::RegionQuery::loading()});
    EXPECT_TRUE(store().regionQuery().isLoaded());
}

TEST_F(StopQuery, AFailureIsReportedAndTheStopsStay)
{
    store().setMapRegion(region(cbdLatitude, cbdLongitude));
    rest();
    answerStops(maptest::readFixture("points-of-interest/region.json"));
    const auto stops = store().pointAnnotations();

    // Same centre, other zoom: that alone is enough for a second query while the first one's stops
    // are on the map.
    store().setMapRegion(region(cbdLatitude, cbdLongitude, 15));
    rest();
    m_console.clear();
    const backend::BackendError failure(backend::APIError::badResponse());
    m_data.stops.last().answer->fail(failure);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(m_console.lines(), QStringList{"Map Store Error : " + failure.description()});
    EXPECT_EQ(store().regionQuery().error(), failure);
    EXPECT_TRUE(store().regionQuery().isFailed());
    EXPECT_EQ(store().pointAnnotations(), stops);

    stopArea().retryFetchPointsOfInterest();
    EXPECT_FALSE(store().regionQuery().error());
    EXPECT_TRUE(store().regionQuery().isLoading());
}

TEST_F(StopQuery, AnAnswerThatIsNoJsonLeavesNoStopsAndNoAlert)
{
    store().setMapRegion(region(cbdLatitude, cbdLongitude));
    rest();
    answerStops(maptest::readFixture("points-of-interest/region.json"));
    ASSERT_EQ(store().pointAnnotations()->size(), 4);

    store().setMapRegion(region(cbdLatitude, cbdLongitude, 15));
    rest();
    m_console.clear();
    // The array is cut short, so parsing fails. Unlike a failed request this still counts as an
    // answer: the four earlier stops give way to an empty list and the state becomes loaded, with
    // a console line as the trace.
    answerStops(R"({"type": "FeatureCollection", "features": [)");
    ASSERT_TRUE(store().pointAnnotations());
    EXPECT_TRUE(store().pointAnnotations()->isEmpty());
    EXPECT_TRUE(store().regionQuery().isLoaded());
    EXPECT_FALSE(store().regionQuery().error());
    ASSERT_EQ(m_console.lines().size(), 1);
    EXPECT_TRUE(m_console.lines()[0].startsWith("parse pointAnnotationsFromData error "));
}

TEST_F(StopQuery, ANewQueryCancelsTheRunningOne)
{
    store().setMapRegion(region(cbdLatitude, cbdLongitude));
    rest();
    store().setMapRegion(region(cbdLatitude, cbdLongitude, 15));
    rest();
    ASSERT_EQ(m_data.stops.size(), 2);
    EXPECT_EQ(m_data.stops[0].answer->subscriberCount(), 0u);
    // The first answer has no subscriber left, so its four stops must change nothing. The second
    // is empty, so the list it leaves can be told from those late stops.
    answerStops(maptest::readFixture("points-of-interest/region.json"), 0);
    EXPECT_FALSE(store().pointAnnotations());
    answerStops(R"({"type": "FeatureCollection", "features": []})", 1);
    ASSERT_TRUE(store().pointAnnotations());
    EXPECT_TRUE(store().pointAnnotations()->isEmpty());
}

TEST_F(StopQuery, AQueryOutlivingEitherSideIsLetGo)
{
    // The stop side goes first: its running query is cancelled.
    store().setMapRegion(region(cbdLatitude, cbdLongitude));
    rest();
    ASSERT_EQ(m_data.stops.size(), 1);
    m_stopArea.reset();
    EXPECT_EQ(m_data.stops[0].answer->subscriberCount(), 0u);

    // The map goes first: the answer arriving later finds nothing to hand the stops to.
    followStops(m_data);
    // The retry queries right away for the region the map still holds. That second request is
    // unanswered when the map goes.
    stopArea().retryFetchPointsOfInterest();
    ASSERT_EQ(m_data.stops.size(), 2);
    m_store.reset();
    // The stop side outlives the map here, so it may not count on the store being there, neither
    // when an answer comes nor when a retry is asked for.
    answerStops(maptest::readFixture("points-of-interest/region.json"));
    m_stopArea->retryFetchPointsOfInterest();
    EXPECT_EQ(m_data.stops.size(), 2) << "no map, no region to query";
}

// The markers of a 50,000-stop answer and the parser's buffers for it come to well over 100 MB; once
// another answer replaces them and the loop has been quiet for a second, the process is back near
// where it was.
TEST_F(StopQuery, ResidentMemoryComesBackOnceAFiftyThousandStopAnswerIsReplaced)
{
    if (!testsupport::residentMemoryFollowsFrees())
        GTEST_SKIP() << "the sanitizer's allocator keeps freed memory";
    // As the app's root does: the parser's memory is seen to once the loop has been quiet a while.
    const model::json::ScopedReleaseHook release(
        [this](std::chrono::milliseconds quiet, std::function<void()> work) {
            // Posted on the virtual clock, so the quiet second passes with the advance near the
            // end of the test and not in real time.
            return m_scheduler.postAfter(quiet, std::move(work));
        });
    // Both answers are built before the baseline is read, so the bytes of the large body are in
    // both readings and do not count toward the growth.
    const QByteArray small = testsupport::stopsAnswer(200);
    const QByteArray large = testsupport::stopsAnswer(50000);
    store().setMapRegion(region(cbdLatitude, cbdLongitude));
    rest();
    answerStops(small);
    ASSERT_TRUE(store().pointAnnotations());
    ASSERT_EQ(store().pointAnnotations()->size(), 200);
    malloc_trim(0); // the level to come back to, with nothing left over from making the answers
    const qint64 before = testsupport::residentBytes();
    ASSERT_GT(before, 0);

    store().setMapRegion(region(cbdLatitude, cbdLongitude, 15));
    rest();
    answerStops(large);
    ASSERT_EQ(store().pointAnnotations()->size(), 50000);
    store().setMapRegion(region(cbdLatitude, cbdLongitude, 16));
    rest();
    // Ending on the same 200 stops as at the baseline means that growth left over is memory not
    // given back, not stops still held.
    answerStops(small);
    ASSERT_EQ(store().pointAnnotations()->size(), 200);
    m_scheduler.advance(1000);
    EXPECT_LT(testsupport::residentBytes() - before, 10 * 1024 * 1024);
}

} // namespace
