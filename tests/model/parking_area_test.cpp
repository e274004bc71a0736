/*
 * Checks how an answer of parking features becomes a list of POIParkingItem. Bodies come from
 * fixtures or are put together from small feature texts, and go through read(), which parses the
 * answer and then converts it, with an optional polygon for the visible area. The tests compare
 * the items that come out and also the console lines, because a feature that is dropped or
 * repeated is often known by its message alone. They cover ids, positions, numbers, travel
 * estimates, opening hours and texts.
 */
#include "canonical.h"
#include "model/poi_parking_item.h"
#include "platform/console_capture.h"
#include "support/parking_features.h"

#include <gtest/gtest.h>

using model::POIParkingItem;

namespace {

class ParkingAreaAnswer : public ::testing::Test {
protected:
    // A body that cannot be parsed prints its error and gives an empty list, so tests see failures
    // of both steps in the same two places: the items and the console.
    QList<POIParkingItem> read(const QByteArray& body, const QList<QPointF>& polygon = {})
    {
        const auto answer = model::ParkingAnswer::parse(body);
        if (!answer) {
            POIParkingItem::printUnreadable(answer.error());
            return {};
        }
        return POIParkingItem::pOIParkingFromData(*answer, polygon);
    }
    static QByteArray collection(const QStringList& features)
    {
        return testsupport::parkingCollection(features);
    }
    // extra is raw JSON members for the feature. Tests move a feature by replacing the text
    // "[144.96, -37.81]" in the result, so the helper must write exactly that; otherwise replace()
    // changes nothing and reports nothing.
    static QString carPark(const QString& id, const QString& extra = {}, const QString& type = "off_street")
    {
        return testsupport::parkingFeature(id, extra, type);
    }
    // pointID() is the type joined to the raw id, so P-1 of type off_street reads off_street_P-1.
    // Order is kept, so comparisons also check the order of the items.
    static QStringList ids(const QList<POIParkingItem>& items)
    {
        QStringList out;
        for (const auto& item : items)
            out << item.pointID();
        return out;
    }

    // GoogleTest builds a new fixture object for each test, so lines do not carry over between
    // tests; a loop inside one test has to clear them itself.
    platform::ConsoleCapture m_console;
};

TEST_F(ParkingAreaAnswer, ARecordedAnswerGivesCarParksAndStreetParking)
{
    const auto items = read(canonical::readFixture("parking-locations/map_layer.json"));
    ASSERT_EQ(ids(items), (QStringList{"off_street_P-301", "off_street_P-302", "on_street_S-7781"}));
    EXPECT_TRUE(m_console.lines().isEmpty());

    const POIParkingItem& market = items[0];
    EXPECT_EQ(market.type(), model::POIParkingType::off_street);
    EXPECT_EQ(market.point, (mapkit::LatLng{-37.8076, 144.9568}));
    EXPECT_EQ(market.parkingAvailabilityType, model::ParkingAvailabilityType::vacancies);
    EXPECT_EQ(market.cost, 12.5f);
    EXPECT_EQ(market.originCost, -1.0f);
    EXPECT_EQ(market.freeBays, 41);
    EXPECT_EQ(market.numOfBays, 420);
    EXPECT_EQ(market.name, "Queen Victoria Market Car Park");
    EXPECT_EQ(market.address, "Therry St");
    EXPECT_EQ(market.suburb, "Melbourne");
    EXPECT_EQ(market.detailUrl, "/parking/locations/off_street/P-301");
    EXPECT_EQ(market.propertyIdentifier, "point_of_interest_parking_offstreet");
    EXPECT_TRUE(market.hasOpeningHours);
    ASSERT_EQ(market.openingHours.size(), 2);
    // The closing text 00:00 is kept as it came and is not turned into 24:00 here.
    EXPECT_EQ(market.openingHours[1],
              (model::OpeningHour{model::OpeningHourType::sat, model::Hour{"09:00", "00:00"}}));
    ASSERT_TRUE(market.eta);
    EXPECT_EQ(market.eta->transportType, model::JourneyLegType::drive);
    EXPECT_EQ(market.eta->durationSec, 672);
    EXPECT_EQ(market.eta->distance, 1520.4f);
    EXPECT_TRUE(market.eta->arrivalTime);
    EXPECT_FALSE(market.multiPolygonPoints || market.multiPolygonPoints3D || market.isMultiline);

    const POIParkingItem& garage = items[1];
    EXPECT_EQ(garage.parkingAvailabilityType, model::ParkingAvailabilityType::full);
    EXPECT_FALSE(garage.hasOpeningHours);
    EXPECT_EQ(garage.cost, -1.0f);
    EXPECT_EQ(garage.freeBays, -1);
    ASSERT_TRUE(garage.eta);
    EXPECT_EQ(garage.eta->transportType, model::JourneyLegType::walk);
    // An estimate can exist without an arrival time or a distance; the missing distance then reads
    // -1.
    EXPECT_FALSE(garage.eta->arrivalTime);
    EXPECT_EQ(garage.eta->distance, -1.0f);

    const POIParkingItem& street = items[2];
    EXPECT_EQ(street.type(), model::POIParkingType::on_street);
    EXPECT_TRUE(street.isMultiline);
    ASSERT_TRUE(street.multiPolygonPoints3D);
    ASSERT_EQ(street.multiPolygonPoints3D->size(), 1);
    EXPECT_EQ(street.multiPolygonPoints3D->at(0).at(0).size(), 4); // the closing position kept
    // The mean of all four positions, the closing one included.
    EXPECT_DOUBLE_EQ(street.point.latitude, (-37.8139 - 37.8137 - 37.8140 - 37.8139) / 4);
    EXPECT_DOUBLE_EQ(street.point.longitude, (144.9612 + 144.9618 + 144.9619 + 144.9612) / 4);
    ASSERT_TRUE(street.eta);
    EXPECT_EQ(street.eta->transportType, model::JourneyLegType::drive); // "scooter"
    EXPECT_EQ(street.eta->distance, 980.0f);
}

TEST_F(ParkingAreaAnswer, ABrokenFeatureEndsTheReadingWithWhatCameBefore)
{
    const QString badResponse = QStringLiteral("parse pOIParkingFromData error badResponse");
    // Faults differ in how far they reach. A broken feature ends the reading and keeps the items
    // before it, while an unknown kind, an empty id or a place off the earth costs that one
    // feature. A repeated raw id is merely reported: on_street_7 and off_street_7 both come out. A
    // repeated composed id drops the item. Raw and composed ids are checked against each other
    // too, so a raw id spelled off_street_X collides with the composed id of X.
    const struct {
        const char* fixture; // in parking-locations/
        QStringList ids;
        QStringList console;
    } cases[] = {
        {"broken_no_availability", {"off_street_A"}, {badResponse}},
        {"broken_unknown_availability", {}, {badResponse}},
        {"broken_id_no_text", {"off_street_A"}, {badResponse}},
        {"unknown_kind", {"off_street_C"}, {"Unsupported Type : garage - A"}},
        {"off_the_earth",
         {"off_street_A", "off_street_C"},
         {"Passed over a feature placed off the earth: off_street_B 999.0 144.96"}},
        {"empty_id", {"off_street_C"}, {"pOIParkingFromData invalid id"}},
        {"repeated_ids",
         {"on_street_7", "off_street_7"},
         {"pOIParkingFromData duplicate id: 7", "pOIParkingFromData duplicate composedId: off_street_7"}},
        {"raw_id_of_another_kind_after",
         {"off_street_X", "on_street_off_street_X", "off_street_off_street_X"},
         {"pOIParkingFromData duplicate id: off_street_X", "pOIParkingFromData duplicate id: off_street_X"}},
        {"raw_id_of_another_kind_before",
         {"on_street_off_street_X", "on_street_X"},
         {"pOIParkingFromData duplicate composedId: off_street_X"}},
        {"id_beyond_ascii", {"off_street_Ä-7", "on_street_Ä-7"}, {"pOIParkingFromData duplicate id: Ä-7"}},
    };
    for (const auto& c : cases) {
        m_console.clear();
        const QString fixture = QStringLiteral("parking-locations/%1.json").arg(QLatin1String(c.fixture));
        EXPECT_EQ(ids(read(canonical::readFixture(fixture))), c.ids) << c.fixture;
        EXPECT_EQ(m_console.lines(), c.console) << c.fixture;
    }

    m_console.clear();
    // Valid JSON, but not an object, so it fails as a whole. The test checks the start of the
    // message and leaves the wording of the reason open.
    EXPECT_TRUE(read("[1, 2]").isEmpty());
    ASSERT_EQ(m_console.lines().size(), 1);
    EXPECT_TRUE(m_console.lines()[0].startsWith("parse pOIParkingFromData error "));
}

TEST_F(ParkingAreaAnswer, PointsOutsideTheVisibleAreaAreLeftOut)
{
    const QByteArray body =
        collection({carPark("in"), carPark("out").replace("[144.96, -37.81]", "[145.5, -37.81]")});
    // x is latitude, y longitude.
    const QList<QPointF> area{{-37.9, 144.9}, {-37.7, 144.9}, {-37.7, 145.0}, {-37.9, 145.0}};
    // Longitude 145.5 lies beyond the area's edge at 145.0. Being outside is normal, so nothing is
    // printed, unlike for a place off the earth.
    EXPECT_EQ(ids(read(body, area)), QStringList{"off_street_in"});
    EXPECT_TRUE(m_console.lines().isEmpty());
    EXPECT_EQ(read(body, {}).size(), 2);
    // Three corners do not count as an area: the filter is off, as with an empty polygon, and the
    // far car park stays in.
    EXPECT_EQ(read(body, area.mid(0, 3)).size(), 2);

    // One left out still holds its id: the same car park again, inside, is a duplicate.
    const QByteArray again =
        collection({carPark("out").replace("[144.96, -37.81]", "[145.5, -37.81]"), carPark("out")});
    // The first is left out for its place and the second as a repeat, so nothing remains.
    EXPECT_TRUE(read(again, area).isEmpty());
    EXPECT_EQ(m_console.lines(), QStringList{"pOIParkingFromData duplicate composedId: off_street_out"});
}

TEST_F(ParkingAreaAnswer, OnePassedOverStillHoldsItsId)
{
    // The first is placed off the earth; the second, the same car park placed right, is a repeat.
    const QByteArray body = collection(
        {carPark("far").replace("[144.96, -37.81]", "[144.96, 999]"), carPark("x"), carPark("far")});
    // The message gives latitude before longitude, the reverse of the order in the body, and the
    // first feature's fault does not stop the reading of x.
    EXPECT_EQ(ids(read(body)), QStringList{"off_street_x"});
    EXPECT_EQ(m_console.lines(),
              (QStringList{"Passed over a feature placed off the earth: off_street_far 999.0 144.96",
                           "pOIParkingFromData duplicate composedId: off_street_far"}));
}

TEST_F(ParkingAreaAnswer, TheTextsOfAnItemAsTheyCame)
{
    const struct {
        const char* name;
        QString id;
        QString extra;
        QString type;
        QString pointID;
        QString carParkName;
        QString address;
    } cases[] = {
        {"plain", "P-1", R"("name": "Ace", "address": "Therry St", "detail-url": "/p/1")", "off_street",
         "off_street_P-1", "Ace", "Therry St"},
        {"a name beyond ASCII", "P-2", R"("name": "Café 😀", "address": "Therry St")", "off_street",
         "off_street_P-2", "Café 😀", "Therry St"},
        {"an id and an address beyond ASCII", "Ü-3", R"("name": "Ace", "address": "Straße")", "off_street",
         "off_street_Ü-3", "Ace", "Straße"},
        {"empty texts", "P-4", R"("name": "", "address": "")", "off_street", "off_street_P-4", "", ""},
        {"unnamed", "S-5", R"("address": "Collins St")", "on_street", "on_street_S-5", "", "Collins St"},
    };
    for (const auto& c : cases) {
        const auto items = read(collection({carPark(c.id, c.extra, c.type)}));
        ASSERT_EQ(items.size(), 1) << c.name;
        const POIParkingItem& item = items[0];
        EXPECT_EQ(item.pointID(), c.pointID) << c.name;
        EXPECT_EQ(item.name, c.carParkName) << c.name;
        EXPECT_EQ(item.address, c.address) << c.name;
        // Each text stands alone: changing one leaves the others as they were.
        QString name = item.name;
        name.append(QLatin1Char('!'));
        EXPECT_EQ(item.pointID(), c.pointID) << c.name;
        EXPECT_EQ(item.address, c.address) << c.name;
    }
    const auto detailed = read(collection({carPark("P-1", cases[0].extra)}));
    ASSERT_EQ(detailed.size(), 1);
    EXPECT_EQ(detailed[0].detailUrl, "/p/1");
}

TEST_F(ParkingAreaAnswer, AStreetLineStandsAtTheMeanOfItsPoints)
{
    // Written out in full because this feature needs a line as its geometry. The mean of the two
    // points is (-37.80 - 37.82) / 2 = -37.81 and (144.90 + 144.94) / 2 = 144.92.
    const auto items = read(collection({QStringLiteral(R"({"type": "Feature",
        "geometry": {"type": "LineString", "coordinates": [[144.90, -37.80], [144.94, -37.82]]},
        "properties": {"id": "L", "type": "on_street", "parking-availability": "full"}})")}));
    ASSERT_EQ(items.size(), 1);
    EXPECT_DOUBLE_EQ(items[0].point.latitude, -37.81);
    EXPECT_DOUBLE_EQ(items[0].point.longitude, 144.92);
    ASSERT_TRUE(items[0].multiPolygonPoints);
    // Positions arrive longitude first and are stored latitude first; the single line becomes the
    // one entry of the outer list.
    EXPECT_EQ(*items[0].multiPolygonPoints,
              (QList<QList<mapkit::LatLng>>{{{-37.80, 144.90}, {-37.82, 144.94}}}));
    EXPECT_FALSE(items[0].isMultiline);
}

TEST_F(ParkingAreaAnswer, NumbersAndTravelEstimates)
{
    // Fractions are cut towards zero, so 7.9 gives 7 and -3.5 gives -3. A number sent as text, a
    // null, or one too large for an int such as 1e30 reads as -1. In c the unknown transport falls
    // back to drive, and the duration is enough for an estimate although the arrival time is
    // unreadable. In d there is neither a duration nor a readable arrival, and in e the route is
    // not an object, so both have no estimate. The distance comes from the feature, not from the
    // route.
    const auto items = read(collection({
        carPark("a", R"("free-bays": 7.9, "cost": 12.5, "number-of-bays": -3.5)"),
        carPark("b", R"("free-bays": "7", "cost": null, "number-of-bays": 1e30)"),
        carPark("c", R"("routes": [{"transportType": "hovercraft", "arrivalTime": "x", "durationSec": 60}],
                      "distance": 250)"),
        carPark("d", R"("routes": [{"transportType": "walk", "arrivalTime": "x"}], "distance": 250)"),
        carPark("e", R"("routes": ["walk"], "distance": 250)"),
    }));
    ASSERT_EQ(items.size(), 5);
    EXPECT_EQ(items[0].freeBays, 7);
    EXPECT_EQ(items[0].cost, 12.5f);
    EXPECT_EQ(items[0].numOfBays, -3);
    EXPECT_EQ(items[1].freeBays, -1);
    EXPECT_EQ(items[1].cost, -1.0f);
    EXPECT_EQ(items[1].numOfBays, -1);
    ASSERT_TRUE(items[2].eta);
    EXPECT_EQ(items[2].eta->transportType, model::JourneyLegType::drive);
    EXPECT_EQ(items[2].eta->distance, 250.0f);
    EXPECT_FALSE(items[3].eta);
    EXPECT_FALSE(items[4].eta);
}

TEST_F(ParkingAreaAnswer, OpeningHoursAreReadInDayOrderAndEqualOnesShareOneList)
{
    // The days are given out of order on purpose. The holiday entry has no closeTime and does not
    // appear in the result.
    const QString hours = R"("opening-hours": {
        "other": {"openTime": "01:00", "closeTime": "02:00"},
        "sun": {"openTime": "10:00", "closeTime": "16:00"},
        "mon": {"openTime": "08:00", "closeTime": "18:00"},
        "holiday": {"openTime": "09:00"}})";
    const auto items = read(collection(
        {carPark("x", hours), carPark("y", R"("opening-hours": {})"), carPark("z", hours), carPark("w")}));
    ASSERT_EQ(items.size(), 4);
    QStringList days;
    for (const auto& h : items[0].openingHours)
        days << model::rawValue(h.openingHourType);
    EXPECT_EQ(days, (QStringList{"mon", "sun", "other"}));
    // Equal pointers show that x and z hold the same buffer, not just equal hours, even though y
    // was read between them.
    EXPECT_EQ(items[2].openingHours.constData(), items[0].openingHours.constData());
    // Hours given without a day differ from none given: the marker's icon state tells them apart.
    EXPECT_TRUE(items[1].hasOpeningHours);
    EXPECT_TRUE(items[1].openingHours.isEmpty());
    EXPECT_FALSE(items[3].hasOpeningHours);
}

TEST_F(ParkingAreaAnswer, TextsKeepEveryCharacterAndARepeatedKeyReadsItsFirstValue)
{
    const auto items = read(collection({
        carPark("Š-1", QStringLiteral(R"("suburb": "Carlton N\u00f3rth", "name": "Caf\u00e9 \"Lot\"",
            "property-identifier": "point_of_interest_parking_offstreet_with_a_longer_name",
            "opening-hours": {"mon": {"openTime": "08:00", "closeTime": "18:00"},
                              "mon": {"openTime": "11:00", "closeTime": "12:00"},
                              "tue": {"openTime": "０８:00", "closeTime": "18:00"}},
            "routes": [{"transportType": "w\u00e4lk", "arrivalTime": "2023-05-01T10:41:12.5+1000",
                        "durationSec": 60}],
            "cost": 3, "cost": 9)")),
        carPark("A", {}, "gar\u00e1ge"),
    }));
    ASSERT_EQ(ids(items), QStringList{"off_street_Š-1"});
    const POIParkingItem& item = items[0];
    EXPECT_EQ(item.suburb, "Carlton Nórth");
    EXPECT_EQ(item.name, "Café \"Lot\"");
    EXPECT_EQ(item.propertyIdentifier, "point_of_interest_parking_offstreet_with_a_longer_name");
    EXPECT_EQ(item.cost, 3.0f);
    EXPECT_EQ(item.openingHours,
              (QList<model::OpeningHour>{{model::OpeningHourType::mon, model::Hour{"08:00", "18:00"}},
                                         {model::OpeningHourType::tue, model::Hour{"０８:00", "18:00"}}}));
    ASSERT_TRUE(item.eta);
    // The accented spelling is not taken for walk, so it falls back to drive like other unknown
    // transports.
    EXPECT_EQ(item.eta->transportType, model::JourneyLegType::drive);
    // An arrival time with a fraction of a second and an offset without a colon, +1000, must still
    // be readable.
    EXPECT_TRUE(item.eta->arrivalTime);
    EXPECT_EQ(m_console.lines(), QStringList{"Unsupported Type : garáge - A"});
}

} // namespace
