/*
 * Drives the parking area store and the map store together over a fake data source, clock,
 * location and scheduler. A test sets the region, filter, stay or position, lets the query go out,
 * reads the recorded request, then feeds an answer and checks the outcome. That outcome is split:
 * markers, selection and load state sit on the map store, while the off-street list and the
 * no-parking notice sit on the area store. Answers and stay changes take effect on a later
 * scheduler turn, so the turns must be run before the result is read. The ordering tests skip the
 * queries and sort lists made by hand.
 */
#include "map/map_store_fixture.h"
#include "parking/parking_area_store.h"

using namespace map;
using maptest::MapStoreFixture;
using maptest::melbourne;
using maptest::region;
using parking::ParkingAreaStore;
using parking::ParkingFilterStore;
using parking::ParkingTimeType;

namespace {

// A well-formed answer without features. It raises the no-parking notice by the ordinary route,
// unlike an answer that cannot be parsed.
const QByteArray noParking = R"({"type": "FeatureCollection", "features": []})";
// One on-street feature and nothing off-street, so its answer gives the marker "on_street_S-1" and
// an empty car park list.
const QByteArray streetOnly = R"({"type": "FeatureCollection", "features": [{"type": "Feature",
    "geometry": {"type": "LineString", "coordinates": [[144.96, -37.81], [144.97, -37.815]]},
    "properties": {"id": "S-1", "type": "on_street", "parking-availability": "full"}}]})";

// A missing list and an empty one both come out as an empty string list, so a test that cares
// about the difference checks the optional itself. Entries must not be null.
QStringList ids(const std::optional<MapStore::ParkingList>& items)
{
    QStringList out;
    for (const auto& item : items.value_or(MapStore::ParkingList()))
        out << item->pointID();
    return out;
}

// The area's parking over a map store, wired as the map screen wires them.
class AreaFixture : public MapStoreFixture {
protected:
    // Made on first use over the store and given the loop's first turn, as the app's is.
    ParkingAreaStore& area()
    {
        // The first call also runs the scheduler until idle, so whatever construction queued is
        // done before the caller acts. Later calls return the same store and run nothing.
        if (!m_area) {
            m_area = std::make_unique<ParkingAreaStore>(store(), m_data, m_location, m_stay);
            m_scheduler.runUntilIdle();
        }
        return *m_area;
    }
    // Declared before m_area, which is built with it, so that it is destroyed after the area
    // store.
    parking::ParkingTimeStore m_stay{m_clock};
    std::unique_ptr<ParkingAreaStore> m_area;
};

class ParkingQuery : public AreaFixture {
protected:
    void SetUp() override
    {
        // The area store has to exist before the region is set, or it would not be there when the
        // region's query falls due.
        area();
        // The active map decides what a region queries: with public_transport here, the same
        // region would ask for stops.
        store().setActiveMap(FilterPOIType::parking);
        // Setting the region sends nothing by itself. The query goes out in rest(), or at once
        // when a test calls retryFetchPOIParking().
        store().setMapRegion(region(cbdLatitude, cbdLongitude, 14.7));
    }
    // At least one request must have been recorded, since there is no last entry in an empty list.
    const maptest::FakeMapDataSource::ParkingRequest& lastRequest() const { return m_data.parking.last(); }
};

TEST_F(ParkingQuery, TheRegionQueriesTheParkingOfTheVisibleAreaForTheStay)
{
    rest();
    ASSERT_EQ(m_data.parking.size(), 1);
    const auto& r = lastRequest();
    // The plus of the offset is escaped as %2b, because a bare plus in a query string can be read
    // as a space.
    EXPECT_EQ(r.startTime, "2023-05-01T10:30:00%2b10:00");
    // The default stay is 30 minutes, so 10:30 gives 11:00.
    EXPECT_EQ(r.endTime, "2023-05-01T11:00:00%2b10:00");
    EXPECT_EQ(r.latitude, cbdLatitude);
    EXPECT_EQ(r.longitude, cbdLongitude);
    // -1 is the radius of a plain query; nearby mode sends 800 instead.
    EXPECT_EQ(r.radius, -1);
    EXPECT_EQ(r.bounds.ne, (model::Coordinate{cbdLatitude + 0.01, cbdLongitude + 0.01}));
    EXPECT_EQ(r.bounds.sw, (model::Coordinate{cbdLatitude - 0.01, cbdLongitude - 0.01}));
    EXPECT_EQ(r.zoom, 14.7);
    EXPECT_EQ(r.vehicleHeight, 0);
    // No answer has been sent, so the query is still under way.
    EXPECT_TRUE(store().regionQuery().isLoading());
}

TEST_F(ParkingQuery, StayTimesAreWrittenInTheDevicesZone)
{
    // The same instant, 00:30 UTC, in each zone. New York is four hours behind, which puts the
    // start on the day before, and its minus sign needs no escape. UTC is written as Z and not as
    // an offset.
    const struct {
        const char* zone;
        const char* start;
    } cases[] = {{"Australia/Melbourne", "2023-05-01T10:30:00%2b10:00"},
                 {"UTC", "2023-05-01T00:30:00Z"},
                 {"America/New_York", "2023-04-30T20:30:00-04:00"},
                 {"Asia/Kolkata", "2023-05-01T06:00:00%2b05:30"}};
    for (const auto& c : cases) {
        m_clock.setTimeZone(QTimeZone(c.zone));
        // The first argument asks for nearby mode, the second forces the query past an open car
        // park card. The call sends its request at once, so the loop needs no scheduler turn.
        area().retryFetchPOIParking(false, false);
        EXPECT_EQ(lastRequest().startTime, c.start);
    }
}

TEST_F(ParkingQuery, AStayThatStartsNowIsPricedFromTheCurrentMinute)
{
    rest();
    // Twenty seconds past the minute shows the cut to whole minutes: 10:42:20 becomes a start of
    // 10:42:00, and the 30 minutes are counted from there to 11:12.
    m_clock.setNow(QDateTime(QDate(2023, 5, 1), QTime(10, 42, 20), melbourne()));
    area().retryFetchPOIParking(false, false);
    EXPECT_EQ(lastRequest().startTime, "2023-05-01T10:42:00%2b10:00");
    EXPECT_EQ(lastRequest().endTime, "2023-05-01T11:12:00%2b10:00");
    EXPECT_EQ(area().parkingTimeStore().parkingTimeRange(), "Parking now for 30 min");

    // A stay planned for later is sent as it was picked.
    area().parkingTimeStore().setStartDate(QDateTime(QDate(2023, 5, 1), QTime(19, 0), melbourne()));
    area().parkingTimeStore().setEndDate(QDateTime(QDate(2023, 5, 1), QTime(20, 0), melbourne()));
    // The clock moves once more to show that a picked start of 19:00 stays put, while a stay
    // starting now would have moved to 11:00.
    m_clock.setNow(QDateTime(QDate(2023, 5, 1), QTime(11, 0), melbourne()));
    area().retryFetchPOIParking(false, false);
    EXPECT_EQ(lastRequest().startTime, "2023-05-01T19:00:00%2b10:00");
    EXPECT_EQ(lastRequest().endTime, "2023-05-01T20:00:00%2b10:00");
}

TEST_F(ParkingQuery, TheCentreIsTheChosenPlaceElseTheUserElseTheRegion)
{
    // The user is placed away from the region's centre, so the latitude in the request tells which
    // of the two was used.
    m_location.location.send(model::Coordinate{-37.9, 145.1});
    area().retryFetchPOIParking(false, false);
    EXPECT_EQ(lastRequest().latitude, -37.9);
    EXPECT_EQ(lastRequest().radius, -1); // not asked for nearby parking

    // The chosen place now outranks the user's position, which is still known.
    choosePlace(maptest::place("p", -37.7, 144.8));
    area().retryFetchPOIParking(true, false);
    EXPECT_EQ(lastRequest().latitude, -37.7);
    EXPECT_EQ(lastRequest().longitude, 144.8);
    EXPECT_EQ(lastRequest().radius, 800); // nearby mode still applies
    // The wider bounds of nearby mode, 0.02 degrees a side where a plain query has 0.01, still lie
    // around the map region and not around the place.
    EXPECT_EQ(lastRequest().bounds.ne, (model::Coordinate{cbdLatitude + 0.02, cbdLongitude + 0.02}));
}

TEST_F(ParkingQuery, NearbyModeNeedsAPositionAndLastsUntilAnAnswer)
{
    // No position has been sent yet, so asking for nearby mode has no effect and the request is a
    // plain one.
    area().retryFetchPOIParking(true, false);
    EXPECT_EQ(lastRequest().radius, -1);
    EXPECT_EQ(lastRequest().bounds.sw, (model::Coordinate{cbdLatitude - 0.01, cbdLongitude - 0.01}));

    m_location.location.send(model::Coordinate{-37.81, 144.96});
    area().retryFetchPOIParking(true, false);
    EXPECT_EQ(lastRequest().radius, 800);
    EXPECT_EQ(lastRequest().bounds.sw, (model::Coordinate{cbdLatitude - 0.02, cbdLongitude - 0.02}));
    // Replaced before its answer: the next query is still a nearby one.
    area().retryFetchPOIParking(false, false);
    EXPECT_EQ(lastRequest().radius, 800);
    // A replaced query must be unsubscribed, or its late answer could overwrite the newer one.
    EXPECT_EQ(m_data.parking.first().answer->subscriberCount(), 0u);

    answerParking(streetOnly);
    // Set because a nearby query was answered with parking to show. The same flag stays false
    // after a plain query.
    EXPECT_TRUE(store().makeNearestParkingVisible()); // on-street parking only is enough
    area().retryFetchPOIParking(false, false);
    // The answer used the mode up, so the next plain retry is back to no radius.
    EXPECT_EQ(lastRequest().radius, -1);
}

TEST_F(ParkingQuery, AnOpenCarParkCardHoldsTheQueryUnlessForced)
{
    // The card is opened before rest(), so the query the region would have sent is held back as
    // well as the unforced retry.
    selectParking(
        std::make_shared<POIParkingAnnotation>(model::POIParkingType::off_street, "off_street_P-301"));
    rest();
    area().retryFetchPOIParking(false, false);
    EXPECT_TRUE(m_data.parking.isEmpty());
    area().retryFetchPOIParking(false, true);
    EXPECT_EQ(m_data.parking.size(), 1);
}

TEST_F(ParkingQuery, WithoutTheParkingFeatureOnlyTheNoticesClear)
{
    m_configuration.parking = false;
    // The load state is set to loaded beforehand, so the last check can tell that switching the
    // feature off leaves it alone.
    store().setRegionQuery(MapStore::RegionQuery::loaded());
    area().setShowNoParkingThisArea(true);
    area().setPOIAreaOffstreetParkingAnnotations(MapStore::ParkingList{
        std::make_shared<POIParkingAnnotation>(model::POIParkingType::off_street, "off_street_1")});
    rest();
    EXPECT_TRUE(m_data.parking.isEmpty());
    EXPECT_FALSE(area().showNoParkingThisArea());
    // The list must be present and empty here, not missing: comparing an absent optional with an
    // empty list would fail.
    EXPECT_EQ(area().pOIAreaOffstreetParkingAnnotations(), MapStore::ParkingList());
    EXPECT_TRUE(store().regionQuery().isLoaded());
}

TEST_F(ParkingQuery, TheAnswerGivesTheMarkersAndTheSortedCarParks)
{
    rest();
    auto& answer = *lastRequest().answer;
    answer.send(maptest::readFixture("parking-locations/map_layer.json"));
    answer.finish();
    EXPECT_FALSE(store().pOIParkingAnnotations()); // on a later turn
    m_scheduler.runUntilIdle();
    // Markers include on-street parking, whereas the area's own list below holds the off-street
    // car parks alone. Each id is the parking type, an underscore and the feature's id.
    EXPECT_EQ(ids(store().pOIParkingAnnotations()),
              (QStringList{"off_street_P-301", "off_street_P-302", "on_street_S-7781"}));
    // By price: the market is open for the stay and priced; the garage has no price.
    EXPECT_EQ(ids(area().pOIAreaOffstreetParkingAnnotations()),
              (QStringList{"off_street_P-301", "off_street_P-302"}));
    EXPECT_FALSE(area().showNoParkingThisArea());
    EXPECT_FALSE(store().makeNearestParkingVisible());
    EXPECT_TRUE(store().regionQuery().isLoaded());

    // A second query with an empty answer shows that the notice follows the latest answer. With no
    // nearby mode asked for, the map is not told to bring the nearest parking into view.
    area().retryFetchPOIParking(false, false);
    answerParking(noParking);
    EXPECT_TRUE(area().showNoParkingThisArea());
    EXPECT_FALSE(store().makeNearestParkingVisible());
}

TEST_F(ParkingQuery, TheSelectedParkingBecomesItsFreshMarker)
{
    // Built by hand with an id that the fixture's answer also contains, so the match can only be
    // made by id and not by object.
    const auto old =
        std::make_shared<POIParkingAnnotation>(model::POIParkingType::off_street, "off_street_P-302");
    selectParking(old);
    // Forced, because the selected car park's card would otherwise hold the query.
    area().retryFetchPOIParking(false, true);
    answerParking(maptest::readFixture("parking-locations/map_layer.json"));
    ASSERT_TRUE(store().selectedParking());
    EXPECT_NE(store().selectedParking(), old);
    // The pointers are compared: the selection has to be the very object in the marker list, not
    // an equal copy. Index 1 is P-302 in the answer's order.
    EXPECT_EQ(store().selectedParking(), store().pOIParkingAnnotations()->at(1));
}

TEST_F(ParkingQuery, AFailureKeepsTheMarkersAndEndsNearbyMode)
{
    m_location.location.send(model::Coordinate{-37.81, 144.96});
    area().retryFetchPOIParking(false, false);
    // Gives the store markers to keep, so that the failure of the next query has something it
    // could wrongly wipe.
    answerParking(streetOnly);
    area().retryFetchPOIParking(true, false);
    const backend::BackendError failure(backend::APIError::badData());
    lastRequest().answer->fail(failure);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(ids(store().pOIParkingAnnotations()), QStringList{"on_street_S-1"});
    // Already empty, since the street-only answer held no off-street parking.
    EXPECT_EQ(area().pOIAreaOffstreetParkingAnnotations(), MapStore::ParkingList());
    EXPECT_EQ(store().regionQuery().error(), failure);
    EXPECT_TRUE(store().regionQuery().isFailed());
    EXPECT_TRUE(m_console.lines().contains("Map Store Error : " + failure.description()));
    area().retryFetchPOIParking(false, false);
    // The failed query had asked for nearby mode. A failure ends the mode just as an answer does.
    EXPECT_EQ(lastRequest().radius, -1);
}

TEST_F(ParkingQuery, AnAnswerThatIsNoJsonLeavesNoParkingAndNoAlert)
{
    m_location.location.send(model::Coordinate{-37.81, 144.96});
    area().retryFetchPOIParking(false, false);
    answerParking(streetOnly);
    area().retryFetchPOIParking(true, false);
    // Cleared so that the count of one line further down covers this answer alone.
    m_console.clear();
    answerParking("<html>");
    // Unlike a failed request, an unreadable answer replaces the old markers with an empty list,
    // counts as loaded and leaves no error. The log line is its only trace.
    EXPECT_EQ(store().pOIParkingAnnotations(), MapStore::ParkingList());
    EXPECT_TRUE(area().showNoParkingThisArea());
    EXPECT_TRUE(store().regionQuery().isLoaded());
    EXPECT_FALSE(store().regionQuery().error());
    ASSERT_EQ(m_console.lines().size(), 1);
    EXPECT_TRUE(m_console.lines()[0].startsWith("parse pOIParkingFromData error "));
    // Nearby mode ended with the answer.
    area().retryFetchPOIParking(false, false);
    EXPECT_EQ(lastRequest().radius, -1);
}

TEST_F(ParkingQuery, AStayPresetQueriesTheLastQueriedRegionOnALaterTurn)
{
    // SetUp has set a region, but rest() has not run, so there is no last queried region for the
    // preset to use.
    area().parkingTimeStore().setParkingTimeType(ParkingTimeType::twoHrsFromNow);
    m_scheduler.runUntilIdle();
    EXPECT_TRUE(m_data.parking.isEmpty()); // nothing queried yet

    // The last queried region is shared between stop and parking queries, so a stop query is
    // enough for the preset to ask for parking there.
    store().setActiveMap(FilterPOIType::public_transport);
    rest(); // a stop query sets the last queried region
    ASSERT_EQ(m_data.stops.size(), 1);
    area().parkingTimeStore().setParkingTimeType(ParkingTimeType::allDay);
    EXPECT_TRUE(m_data.parking.isEmpty());
    // One turn must suffice. Before it nothing has been sent, so the preset's setter returns
    // before the query goes out.
    m_scheduler.runOneTurn();
    ASSERT_EQ(m_data.parking.size(), 1);
    EXPECT_EQ(lastRequest().latitude, cbdLatitude);
}

TEST_F(ParkingQuery, OnlyAChangedKindOrHeightIsAdoptedAndQueried)
{
    rest();
    const auto current = area().filterParkingState();
    // A copy is edited, as a filter screen would do, so the store can compare it with the filter
    // in force.
    auto sortOnly = std::make_shared<ParkingFilterStore>(*current, nullptr);
    sortOnly->setIsSortBy(model::ParkingSortType::distance);
    area().updateParkingFilter(sortOnly);
    // Compares pointers: a change of sort order alone leaves the old filter object in place and
    // sends no second request.
    EXPECT_EQ(area().filterParkingState(), current);
    EXPECT_EQ(m_data.parking.size(), 1);

    auto taller = std::make_shared<ParkingFilterStore>(*current, nullptr);
    taller->setHeightValue(2.3);
    area().updateParkingFilter(taller);
    EXPECT_EQ(area().filterParkingState(), taller);
    ASSERT_EQ(m_data.parking.size(), 2);
    EXPECT_EQ(lastRequest().vehicleHeight, 2.3);
}

TEST_F(ParkingQuery, OneChosenKindNarrowsWhatIsShown)
{
    auto offStreet = std::make_shared<ParkingFilterStore>(*area().filterParkingState(), nullptr);
    // The selection holds indexes: 0 is off-street and 1 is on-street.
    offStreet->setParkingTypeSelect({0});
    area().updateParkingFilter(offStreet);
    answerParking(maptest::readFixture("parking-locations/map_layer.json"));
    EXPECT_EQ(ids(store().pOIParkingAnnotations()), (QStringList{"off_street_P-301", "off_street_P-302"}));

    auto onStreet = std::make_shared<ParkingFilterStore>(*offStreet, nullptr);
    onStreet->setParkingTypeSelect({1});
    area().updateParkingFilter(onStreet);
    answerParking(maptest::readFixture("parking-locations/map_layer.json"));
    EXPECT_EQ(ids(store().pOIParkingAnnotations()), QStringList{"on_street_S-7781"});
    // With on-street parking alone chosen, the car parks leave the list too, though the answer
    // still contains them. The list stays present, so it can be read without a check.
    EXPECT_TRUE(area().pOIAreaOffstreetParkingAnnotations()->isEmpty());
}

TEST_F(ParkingQuery, TheLoadErrorRetryRunsTheQueryOfTheChosenFilter)
{
    m_location.location.send(model::Coordinate{-37.81, 144.96});
    const struct {
        FilterPOIType chosen;
        const char* query;
    } cases[] = {{FilterPOIType::public_transport, "stop"},
                 {FilterPOIType::parking, "parking"},
                 {FilterPOIType::cycling, "parking"}};
    for (const auto& c : cases) {
        // Both records are emptied on each pass, so the counts below belong to one retry.
        m_data.stops.clear();
        m_data.parking.clear();
        store().setLastFilterActive(c.chosen);
        store().retryRegionQuery();
        // Wrapped in QByteArray to compare the text; comparing the bare pointers would test
        // addresses.
        EXPECT_EQ(m_data.stops.size(), QByteArray(c.query) == "stop" ? 1 : 0);
        ASSERT_EQ(m_data.parking.size(), QByteArray(c.query) == "parking" ? 1 : 0);
        if (!m_data.parking.isEmpty()) {
            EXPECT_EQ(lastRequest().radius, -1); // not around the user
        }
    }

    // Not forced past an open car park's card, and nothing without a region.
    m_data.parking.clear();
    // The last case left cycling as the chosen filter, which retries as parking, so the open card
    // is what stops this request.
    selectParking(std::make_shared<POIParkingAnnotation>(model::POIParkingType::off_street, "off_street_1"));
    store().retryRegionQuery();
    EXPECT_TRUE(m_data.parking.isEmpty());
    store().setLastFilterActive(FilterPOIType::public_transport);
    store().setMapRegion(std::nullopt);
    store().retryRegionQuery();
    EXPECT_TRUE(m_data.stops.isEmpty());
}

TEST_F(ParkingQuery, MovingToTheUserClearsTheNoticeAndTheList)
{
    area().setShowNoParkingThisArea(true);
    area().setPOIAreaOffstreetParkingAnnotations(MapStore::ParkingList{
        std::make_shared<POIParkingAnnotation>(model::POIParkingType::off_street, "off_street_1")});
    // Clears the notice and empties the list before any new answer, so that results of the old
    // area do not linger.
    store().repositionWithUsersLocation();
    EXPECT_FALSE(area().showNoParkingThisArea());
    ASSERT_TRUE(area().pOIAreaOffstreetParkingAnnotations());
    EXPECT_TRUE(area().pOIAreaOffstreetParkingAnnotations()->isEmpty());

    // A list that was never there must not turn into an empty one, as the two states are told
    // apart.
    area().setPOIAreaOffstreetParkingAnnotations(std::nullopt);
    store().repositionWithUsersLocation();
    EXPECT_FALSE(area().pOIAreaOffstreetParkingAnnotations()); // stays none
}

class ParkingOrder : public AreaFixture {
protected:
    // A car park with a price, a travel distance (none: no estimate) and hours for Monday.
    static POIParkingAnnotationPtr carPark(const QString& id, float cost, std::optional<float> distance,
                                           const char* open = "08:00", const char* close = "18:00")
    {
        auto p = std::make_shared<POIParkingAnnotation>(model::POIParkingType::off_street, id);
        // A negative cost stands for no price, and 0 for free.
        p->cost = cost;
        // Without a distance the estimate stays unset altogether, which the distance order treats
        // differently from a long one.
        if (distance) {
            p->eta = model::ETAModel(model::JourneyLegType::drive, u"", 60);
            p->eta->distance = *distance;
        }
        if (open)
            p->openingHours = {model::OpeningHour{model::OpeningHourType::mon, model::Hour{open, close}}};
        return p;
    }
    QStringList sorted(model::ParkingSortType order, const MapStore::ParkingList& list)
    {
        // The order is written straight into the current filter, bypassing updateParkingFilter().
        // The list is set next and sorted by the explicit call, so no query is involved.
        area().filterParkingState()->setIsSortBy(order);
        area().setPOIAreaOffstreetParkingAnnotations(list);
        area().resortParking();
        return ids(area().pOIAreaOffstreetParkingAnnotations());
    }
};

TEST_F(ParkingOrder, ByPriceOpenPricedCarParksComeFirstCheapestFirst)
{
    using model::ParkingSortType;
    // It is 10:30 on a Monday, the stay runs to 11:00.
    const auto closedFree = carPark("closed-free", 0, 100, "12:00", "18:00");
    const auto openFree = carPark("open-free", 0, 900);
    // Open now, but it shuts at 10:45, before the stay ends at 11:00, so its low price does not
    // put it among the open ones.
    const auto closesSoon = carPark("closes-soon", 1, 50, "08:00", "10:45");
    const auto dear = carPark("dear", 20, 10);
    const auto cheapFar = carPark("cheap-far", 5, 700);
    const auto cheapNear = carPark("cheap-near", 5, 300);
    const auto unpriced = carPark("unpriced", -1, 20);
    // Both are free and the closed one is nearer, so being open must count before price and
    // distance.
    EXPECT_EQ(sorted(ParkingSortType::price, {closedFree, openFree}),
              (QStringList{"open-free", "closed-free"}));
    // Open and priced come first by cost: 0, 5, 5, 20, with the tie at 5 settled by distance, 300
    // before 700. The remaining three follow their distances 20, 50 and 100, not their prices -1,
    // 1 and 0.
    EXPECT_EQ(sorted(ParkingSortType::price,
                     {closedFree, dear, cheapFar, closesSoon, cheapNear, unpriced, openFree}),
              (QStringList{"open-free", "cheap-near", "cheap-far", "dear", "unpriced", "closes-soon",
                           "closed-free"}));
}

TEST_F(ParkingOrder, ByDistanceNearestFirstThenCheapest)
{
    using model::ParkingSortType;
    const auto noEstimateDear = carPark("no-estimate-dear", 9, std::nullopt);
    const auto noEstimateCheap = carPark("no-estimate-cheap", 2, std::nullopt);
    const auto near = carPark("near", 30, 150);
    const auto far = carPark("far", 1, 900);
    // Equal to "far" in price and distance and later in the input, so it checks that a full tie
    // keeps the input order.
    const auto alsoFar = carPark("also-far", 1, 900);
    // Car parks without an estimate lead, cheapest first (2, then 9). After them distance decides:
    // 150 precedes 900 although it costs 30 against 1.
    EXPECT_EQ(sorted(ParkingSortType::distance, {far, near, noEstimateDear, alsoFar, noEstimateCheap}),
              (QStringList{"no-estimate-cheap", "no-estimate-dear", "near", "far", "also-far"}));
}

TEST_F(ParkingOrder, ResortingWithoutAListLeavesAnEmptyOneAndSendsNothing)
{
    EXPECT_EQ(area().filterParkingState()->isSortBy(), model::ParkingSortType::price);
    // No list was ever set. Sorting still has to leave one that can be read, and must not fetch
    // parking to fill it.
    area().resortParking();
    ASSERT_TRUE(area().pOIAreaOffstreetParkingAnnotations());
    EXPECT_TRUE(area().pOIAreaOffstreetParkingAnnotations()->isEmpty());
    EXPECT_TRUE(m_data.parking.isEmpty());
}

} // namespace
