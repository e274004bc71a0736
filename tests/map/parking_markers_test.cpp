/*
 * Checks the parking markers from the backend's JSON to the map feature and the decision to
 * redraw. The fixture reads a body for one fixed stay and captures the console, so tests can
 * compare the ids, spoken names, icon states and error lines that come out. The later tests build
 * annotations directly: one checks the properties handed to the clustered source, the other which
 * differences between two lists call for a new drawing.
 */
#include "backend/api_error.h"
#include "map/poi_parking_annotation.h"
#include "map_test_support.h"
#include "platform/console_capture.h"
#include "platform/manual_clock.h"
#include "support/parking_features.h"

#include <QTimeZone>

using namespace map;
using model::OffStreetParking;

namespace {

// Defined before monday10, which is built from it, because objects at this level are initialised
// in the order of their definitions. The fixed zone keeps weekday and hour independent of the
// machine's own.
const QTimeZone melbourne("Australia/Melbourne");
// Monday 1 May 2023, 10:00 in Melbourne, and a stay of half an hour from then.
const QDateTime monday10(QDate(2023, 5, 1), QTime(10, 0), melbourne);

class ParkingAnswer : public ::testing::Test {
protected:
    QList<POIParkingAnnotationPtr> read(const QByteArray& body, const QList<QPointF>& polygon = {})
    {
        // Every body is read for the stay from 10:00 to 10:30, 1800 seconds, so the states
        // expected below follow from the opening hours alone.
        return maptest::readParking(body, polygon, monday10, monday10.addSecs(1800));
    }
    static QByteArray collection(const QStringList& features)
    {
        return testsupport::parkingCollection(features);
    }
    static QString carPark(const QString& id, const QString& extra = {}, const QString& type = "off_street")
    {
        return testsupport::parkingFeature(id, extra, type);
    }
    static QStringList ids(const QList<POIParkingAnnotationPtr>& items)
    {
        QStringList out;
        for (const auto& item : items)
            out << item->pointID();
        return out;
    }

    platform::ConsoleCapture m_console;
};

TEST_F(ParkingAnswer, MarkersStandAtTheirItemsWithTheirSpokenNamesAndIconStates)
{
    const auto items = read(maptest::readFixture("parking-locations/map_layer.json"));
    // A point id is the kind, an underscore and the id in the answer, as in "off_street" and
    // "P-301". Both kinds stay in one list.
    ASSERT_EQ(ids(items), (QStringList{"off_street_P-301", "off_street_P-302", "on_street_S-7781"}));
    EXPECT_TRUE(m_console.lines().isEmpty());

    for (const auto& item : items) {
        EXPECT_EQ(item->pointAnnotation().id(), item->pointID());
        EXPECT_EQ(item->pointAnnotation().point, item->point);
    }
    const POIParkingAnnotation& market = *items[0];
    EXPECT_EQ(market.pointAnnotation().point, (mapkit::LatLng{-37.8076, 144.9568}));
    EXPECT_EQ(market.parkingAvailabilityTypeV2, OffStreetParking::rate); // open 08:00 to 18:00 on Mondays
    EXPECT_EQ(market.pointAnnotation().userInfo.value("name").toString(),
              "Car Park, Queen Victoria Market Car Park");
    EXPECT_EQ(items[1]->parkingAvailabilityTypeV2, OffStreetParking::notprovided); // no hours
    EXPECT_EQ(items[2]->pointAnnotation().userInfo.value("name").toString(), "On-street Parking");

    // Moving a marker moves its item's point with it.
    items[0]->updatePointCoordinate({-37.9, 145.1});
    EXPECT_EQ(items[0]->point, (mapkit::LatLng{-37.9, 145.1}));
}

TEST_F(ParkingAnswer, AnAnswerItCannotUseIsReportedInTheBackendsWords)
{
    // The text replaced has to match what the helper writes character for character, or B would
    // stay valid. Without its availability B is dropped and logs one line, while A is still read.
    const QByteArray noAvailability = collection(
        {carPark("A"), carPark("B").replace(R"("parking-availability": "vacancies")", R"("x": 1)")});
    EXPECT_EQ(ids(read(noAvailability)), QStringList{"off_street_A"});
    EXPECT_EQ(m_console.lines(), QStringList{QStringLiteral("parse pOIParkingFromData error ") +
                                             backend::APIError::badResponse().debugDescription()});
}

TEST_F(ParkingAnswer, TheSpokenNameIsTheKindAndTheNameAsItCame)
{
    // A name that is present follows the kind after a comma, even when it is empty, which gives
    // "Car Park, ". Without a name the kind stands alone, with no comma.
    const struct {
        const char* name;
        QString id;
        QString extra;
        QString type;
        QString label;
    } cases[] = {
        {"plain", "P-1", R"("name": "Ace", "address": "Therry St", "detail-url": "/p/1")", "off_street",
         "Car Park, Ace"},
        {"a name beyond ASCII", "P-2", R"("name": "Café 😀", "address": "Therry St")", "off_street",
         "Car Park, Café 😀"},
        {"an id and an address beyond ASCII", "Ü-3", R"("name": "Ace", "address": "Straße")", "off_street",
         "Car Park, Ace"},
        {"empty texts", "P-4", R"("name": "", "address": "")", "off_street", "Car Park, "},
        {"unnamed", "S-5", R"("address": "Collins St")", "on_street", "On-street Parking"},
        {"an unnamed car park", "P-6", {}, "off_street", "Car Park"},
    };
    for (const auto& c : cases) {
        const auto items = read(collection({carPark(c.id, c.extra, c.type)}));
        ASSERT_EQ(items.size(), 1) << c.name;
        const POIParkingAnnotation& item = *items[0];
        EXPECT_EQ(item.pointAnnotation().userInfo.value("name").toString(), c.label) << c.name;
        // The name shares its allocation with the item's other texts, yet stands alone.
        QString name = item.name;
        // Appending changes only this copy. If the label shared the memory written here, the
        // exclamation mark would show in the check below.
        name.append(QLatin1Char('!'));
        EXPECT_EQ(item.pointAnnotation().userInfo.value("name").toString(), c.label) << c.name;
    }
}

TEST_F(ParkingAnswer, TheIconStateIsTheCarParksStatusForTheStay)
{
    // To count as open, a car park must cover the whole stay: closing at 10:20 falls before its
    // end at 10:30, so the state is closed. Missing hours give notprovided, but hours that are
    // present and unusable, empty or malformed, give closed.
    const struct {
        const char* name;
        const char* hours; // none: no "opening-hours"
        OffStreetParking state;
    } cases[] = {
        {"no hours", nullptr, OffStreetParking::notprovided},
        {"empty hours", "{}", OffStreetParking::closed},
        {"open", R"({"mon": {"openTime": "08:00", "closeTime": "18:00"}})", OffStreetParking::rate},
        {"closes soon", R"({"mon": {"openTime": "08:00", "closeTime": "10:20"}})", OffStreetParking::closed},
        {"closed", R"({"mon": {"openTime": "11:00", "closeTime": "18:00"}})", OffStreetParking::closed},
        {"a malformed day is ignored", R"({"mon": {"openTime": "08:00"}, "tue": "all day"})",
         OffStreetParking::closed},
    };
    for (const auto& c : cases) {
        const QString extra = c.hours ? QStringLiteral(R"("opening-hours": )") + c.hours : QString();
        const auto items = read(collection({carPark("x", extra)}));
        ASSERT_EQ(items.size(), 1) << c.name;
        EXPECT_EQ(items[0]->parkingAvailabilityTypeV2, c.state) << c.name;
    }

    // One answer holding every case twice over, so that car parks of equal hours share the result
    // and others do not.
    QStringList all;
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < std::size(cases); ++i)
            all.append(carPark(QString("%1-%2").arg(round).arg(i),
                               cases[i].hours ? QStringLiteral(R"("opening-hours": )") + cases[i].hours
                                              : QString()));
    const auto items = read(collection(all));
    ASSERT_EQ(items.size(), qsizetype(2 * std::size(cases)));
    // The rounds follow each other, so the remainder finds the case: with 6 cases, item 7 is 7 % 6
    // = 1, the empty hours of the second round, whose id is "1-1".
    for (qsizetype i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i]->parkingAvailabilityTypeV2, cases[std::size_t(i) % std::size(cases)].state)
            << cases[std::size_t(i) % std::size(cases)].name;
}

TEST(ParkingFeature, CarriesTheMarkersPropertiesForTheClusteredSource)
{
    POIParkingAnnotation car(model::POIParkingType::off_street, "off_street_P-1");
    car.updatePointCoordinate({-37.81, 144.96});
    const auto feature =
        car.featureFromPointAnnotation("point_of_interest_parking_offstreet", "rate_selected", car.pointID(),
                                       "$12", "", FeatureType::parking);
    // The feature itself has no identifier; the marker's id travels in the "id" property instead.
    EXPECT_TRUE(feature.identifier.isNull());
    EXPECT_TRUE(feature.geometry.isPoint());
    const QJsonObject& p = feature.properties;
    EXPECT_EQ(p["property-identifier"].toString(), "point_of_interest_parking_offstreet");
    EXPECT_EQ(p["type"].toString(), "rate_selected");
    EXPECT_EQ(p["id"].toString(), "off_street_P-1");
    EXPECT_EQ(p["note"].toString(), "$12");
    EXPECT_EQ(p["noteFontSize"].toInt(), 12);
    EXPECT_EQ(p["noteFontType"].toString(), "Arial Unicode MS Bold");
    EXPECT_EQ(p["freebaysFont"].toInt(), 12);
    EXPECT_EQ(p["freebaysNote"].toString(), "");
    EXPECT_EQ(p["feature_type"].toString(), "parking");
    EXPECT_TRUE(p["noteColor"].toString().startsWith('#'));
    // A hash sign and six digits make 7 characters, so the colour carries no alpha part.
    EXPECT_EQ(p["noteColor"].toString().size(), 7);
    EXPECT_NE(p["noteColor"],
              car.featureFromPointAnnotation("", "", "", "", "", FeatureType::parking, kit::Appearance::dark)
                  .properties["noteColor"]);

    const auto longer =
        car.featureFromPointAnnotation("", "rate", car.pointID(), "$120", "41", FeatureType::poi);
    // "$120" is one character longer than "$12", and the font size falls from 12 to 8.
    EXPECT_EQ(longer.properties["noteFontSize"].toInt(), 8);
    // A note about free bays gets four line breaks after it, whereas the empty note above stayed
    // empty.
    EXPECT_EQ(longer.properties["freebaysNote"].toString(), "41\n\n\n\n");
    EXPECT_EQ(longer.properties["feature_type"].toString(), "poi");
    EXPECT_EQ(longer.properties["noteColor"], p["noteColor"]) << "back to the light colour after a dark one";
}

TEST(ParkingRepeats, OnlyAnAnswerThatDrawsTheSameNeedsNoRedraw)
{
    // All items stand at the same position, so they differ only in id, price and what a check
    // changes afterwards.
    const auto item = [](const QString& id, float cost) {
        auto p = std::make_shared<POIParkingAnnotation>(model::POIParkingType::off_street, id);
        p->cost = cost;
        p->updatePointCoordinate({-37.81, 144.96});
        return p;
    };
    const QList<POIParkingAnnotationPtr> before{item("a", 5), item("b", 7)};
    // The order of the list does not matter: b before a still counts as the same drawing.
    EXPECT_TRUE(POIParkingAnnotation::sameDrawnContent(before, {item("b", 7), item("a", 5)}));
    EXPECT_TRUE(POIParkingAnnotation::sameDrawnContent({}, {}));

    // The second car park's new price: the old check probed only the first price and missed it.
    EXPECT_FALSE(POIParkingAnnotation::sameDrawnContent(before, {item("a", 5), item("b", 9)}));
    // From here each check compares against the same list, with one difference at a time: opening
    // state, availability, shape, id, and last the number of items.
    auto closed = item("b", 7);
    closed->parkingAvailabilityTypeV2 = OffStreetParking::closed;
    EXPECT_FALSE(POIParkingAnnotation::sameDrawnContent(before, {item("a", 5), closed}));
    auto full = item("b", 7);
    full->parkingAvailabilityType = model::ParkingAvailabilityType::full;
    EXPECT_FALSE(POIParkingAnnotation::sameDrawnContent(before, {item("a", 5), full}));
    auto moved = item("b", 7);
    moved->multiPolygonPoints = QList<QList<mapkit::LatLng>>{{{-37.8, 144.9}, {-37.81, 144.91}}};
    EXPECT_FALSE(POIParkingAnnotation::sameDrawnContent(before, {item("a", 5), moved}));
    // The count and the prices agree, so only the id c in place of b tells the lists apart.
    EXPECT_FALSE(POIParkingAnnotation::sameDrawnContent(before, {item("a", 5), item("c", 7)}));
    EXPECT_FALSE(POIParkingAnnotation::sameDrawnContent(before, {item("a", 5)}));
}

} // namespace
