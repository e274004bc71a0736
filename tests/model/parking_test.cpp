/*
 * Checks how a car park document becomes a POIParking, and how its parts and travel estimates turn
 * into display text. Small JSON documents are built around one valid car park, with a single
 * member altered or added, so that a result can be traced to that member. Rate options and travel
 * estimates are also decoded on their own through json::run, while the time and duration texts are
 * checked on values built directly. Two tests read fixture files. The duration texts need the unit
 * strings that the fixture installs before each test.
 */
#include "canonical.h"
#include "model/geojson_decoder.h"
#include "model/parse_time_interval.h"
#include "platform/string_table.h"

#include <gtest/gtest.h>

#include <cfloat>

using namespace model;

namespace {

// Duration texts take their unit names from the string table, so expected values such as "1 h 30
// min " hold just for the strings installed here.
class Parking : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::StringTable::install({{"unit_min_text", {"min", {}, false}},
                                        {"unit_hour_text", {"h", {}, false}},
                                        {"unit_day_text", {"d", {}, false}}});
    }
};

// The pieces are joined as plain text: options goes in without a leading comma, while a non-empty
// extra must bring its own, as in ", \"cost\": 5". Replacing options is the way to leave
// parkingOptions out or give it a wrong form.
QByteArray carPark(const QByteArray& extra, const QByteArray& options = R"("parkingOptions": [])")
{
    return R"({"id": "P1", "description": "Car park", "type": "off_street", "latitude": -37.8, "longitude": 144.9, )" +
           options + extra + "}";
}

Decoded<POIParking> park(const QByteArray& extra)
{
    return GeoJSONDecoder::decodePOIParking(carPark(extra));
}

TEST_F(Parking, DecodesTheGoldenCarPark)
{
    const auto parking =
        GeoJSONDecoder::decodePOIParking(canonical::readFixture("parking-details/off_street.json"));
    // The error text is streamed when the check fails and not otherwise. ASSERT stops the test
    // there, so value() below is reached with a decoded car park.
    ASSERT_TRUE(parking.ok()) << parking.error().description().toStdString();
    canonical::expectGolden(canonical::of(parking.value()), "parking-details/off_street.expected.json");
}

TEST_F(Parking, RequiredMembersTable)
{
    struct Case {
        const char* label;
        QByteArray bytes;
        bool ok;
    };
    // An unrelated member takes the place of parkingOptions, which keeps the JSON well formed
    // while the required member is absent. An empty list passes, but absence and null both fail.
    const QByteArray noOptions = carPark("", R"("other": [])");
    QByteArray badType = carPark("");
    // replace() edits the copy in place and matches text, so it relies on "off_street" and "-37.8"
    // occurring in carPark's output exactly as written there.
    badType.replace("off_street", "multi_storey");
    QByteArray textLatitude = carPark("");
    textLatitude.replace("-37.8", "\"-37.8\"");
    const Case cases[] = {
        {"minimal", carPark(""), true},
        {"no parkingOptions", noOptions, false},
        {"unknown type", badType, false},
        {"latitude as text", textLatitude, false},
        {"bad rate option",
         carPark("", R"("parkingOptions": [{"name": "x", "days": [], "startTime": null, "endTime": null}])"),
         false},
        {"null parkingOptions", carPark("", R"("parkingOptions": null)"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(GeoJSONDecoder::decodePOIParking(c.bytes).ok(), c.ok);
    }
}

// Each document but the last has several faults, and the path must name the one the decoder meets
// first. That order is the decoder's own: in the first case "description" stands first in the text
// with a wrong type, yet the absent "id" is reported. In the fourth, the missing latitude wins
// over parkingOptions being 3. The last case has one fault, deep inside, and shows that the path
// carries list indexes.
TEST_F(Parking, FirstFailingMemberInReadingOrderIsReported)
{
    struct Case {
        QByteArray bytes;
        const char* path;
    };
    const Case cases[] = {
        {R"({"description": 1, "type": "x", "parkingOptions": null})", "id"},
        {R"({"id": "P", "type": "x", "latitude": "1"})", "description"},
        {R"({"id": "P", "description": "d", "type": "x", "latitude": "1"})", "type"},
        {R"({"id": "P", "description": "d", "type": "on_street", "longitude": 1, "parkingOptions": 3})",
         "latitude"},
        {R"({"id": "P", "description": "d", "type": "on_street", "latitude": 1, "longitude": 2,
             "parkingOptions": [{"name": "a", "notes": null, "startTime": null, "endTime": null, "days": [1]}]})",
         "parkingOptions[0].days[0]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const auto p = GeoJSONDecoder::decodePOIParking(c.bytes);
        // error() is read next, so a document that decodes by mistake has to end the test here.
        ASSERT_FALSE(p.ok());
        EXPECT_EQ(p.error().path, c.path);
    }
}

TEST_F(Parking, TolerantMembersFallBackToTheirDefaults)
{
    const auto p = park(R"(, "address": null, "suburb": 3, "bookingUrl": null, "parkingAvailability": "FULL",
                           "numberOfBays": 12.5, "freeBays": 12, "cost": "5")");
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(p->address, QString());
    EXPECT_FALSE(p->suburb);
    EXPECT_FALSE(p->phoneNumber);
    EXPECT_FALSE(p->bookingUrl);
    EXPECT_EQ(p->parkingAvailabilityType, ParkingAvailabilityType::not_provided);
    EXPECT_FALSE(p->numOfBays);
    EXPECT_EQ(p->freeBays, 12);
    EXPECT_FALSE(p->cost);
    EXPECT_TRUE(p->routes.isEmpty());

    // Out-of-range numbers never wrap.
    const auto big = park(R"(, "numberOfBays": 99999999999999999999, "cost": 1e40)");
    ASSERT_TRUE(big.ok());
    // The two members treat overflow differently: a bay count too large for 64 bits becomes -1,
    // while 1e40, beyond the float range, is clamped to FLT_MAX.
    EXPECT_EQ(big->numOfBays, -1);
    EXPECT_EQ(big->cost, FLT_MAX);
}

// Two kinds of failure are kept apart. A missing height, a type that is not text or a clearance
// that is not an object gives no clearance at all. A height that is present but unreadable still
// gives a clearance, with height 0. Text counts as a number when all of it parses, so "2.1" gives
// 2.1 but " 2.1" with its leading space gives 0.
TEST_F(Parking, ClearanceTable)
{
    struct Case {
        const char* clearance;
        std::optional<double> height; // nothing: no clearance
    };
    const Case cases[] = {
        {R"({"type": "max", "height": 2.1})", 2.1},
        {R"({"type": "max", "height": "2.1"})", 2.1},
        {R"({"type": "max", "height": 2})", 2.0},
        {R"({"type": "max", "height": " 2.1"})", 0.0},
        {R"({"type": "max", "height": "tall"})", 0.0},
        {R"({"type": "max", "height": true})", 0.0},
        {R"({"type": "max"})", std::nullopt},
        {R"({"type": 1, "height": 2.1})", std::nullopt},
        {R"("2.1")", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clearance);
        // The QByteArray wrapper is needed because two plain character pointers cannot be joined
        // with +.
        const auto p = park(QByteArray(R"(, "clearance": )") + c.clearance);
        ASSERT_TRUE(p.ok());
        // Comparing presence first, and stopping on a mismatch, keeps the height check below from
        // reading an empty clearance.
        ASSERT_EQ(p->clearance.has_value(), c.height.has_value());
        if (c.height) {
            EXPECT_EQ(p->clearance->height, *c.height);
        }
    }
}

// The document lists sun before mon, but the result has mon first. Tuesday is dropped because its
// openTime is the number 8, whereas Sunday's missing closeTime just becomes empty text. A list in
// place of the object gives no hours and leaves the car park readable.
TEST_F(Parking, OpeningHoursFollowDayOrderAndSkipMixedDays)
{
    const auto p = park(R"(, "openingHours": {"sun": {"openTime": "10:00"},
        "mon": {"openTime": "08:00", "closeTime": "18:00"}, "tue": {"openTime": 8}})");
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p->openingHours.size(), 2);
    EXPECT_EQ(p->openingHours[0], (OpeningHour{OpeningHourType::mon, {"08:00", "18:00"}}));
    EXPECT_EQ(p->openingHours[1], (OpeningHour{OpeningHourType::sun, {"10:00", ""}}));
    EXPECT_TRUE(park(R"(, "openingHours": ["mon"])")->openingHours.isEmpty());
}

// An object without a name still takes a place in the list, as empty text. One element that is not
// an object empties the whole list, so the valid "Lift" is lost with it.
TEST_F(Parking, FacilitiesNeedEveryElementToBeAnObject)
{
    EXPECT_EQ(park(R"(, "facilities": [{"name": "Lift"}, {"icon": "x"}])")->goodToKnow,
              (QStringList{"Lift", ""}));
    EXPECT_TRUE(park(R"(, "facilities": [{"name": "Lift"}, "Toilets"])")->goodToKnow.isEmpty());
}

TEST_F(Parking, RateOptionRules)
{
    // Decodes one rate option by itself, so a failure here cannot come from the car park around
    // it. The braces are added here and members is the bare text between them.
    auto option = [](const QByteArray& members) {
        return json::run<ParkingOption>("{" + members + "}", QTimeZone::utc(),
                                        [](json::Element e) { return ParkingOption::fromJson(e); });
    };
    const QByteArray base = R"("name": "Day", "days": ["Mon"], "startTime": "07:00", "endTime": "19:00")";
    EXPECT_FALSE(option(base).ok()); // "notes" must be present
    const auto noPrices = option(base + R"(, "notes": null)");
    ASSERT_TRUE(noPrices.ok());
    EXPECT_FALSE(noPrices->notes);
    EXPECT_TRUE(noPrices->prices.isEmpty());
    // Prices are dropped one by one: the text "4" is no price, so "b" goes and "a" stays, and the
    // option itself still decodes.
    const auto onePrice = option(
        base + R"(, "notes": null, "prices": [{"label": "a", "price": 4.5}, {"label": "b", "price": "4"}])");
    ASSERT_EQ(onePrice->prices.size(), 1);

    ParkingOption a = noPrices.value();
    // Days compare as an ordered list, so the same two days in another order make the options
    // unequal. Everything else is identical because b is copied from a.
    a.days = {"Mon", "Tue"};
    ParkingOption b = a;
    b.days = {"Tue", "Mon"};
    EXPECT_NE(a, b);
}

// Equal start and end times mean open all day. A closing time of "00:00" reads as "24:00", unless
// the start is "00:00" too, in which case it stays as it is. The range needs both times, but the
// closing text needs just the end, as the last row shows.
TEST_F(Parking, RateOptionTimeTexts)
{
    struct Case {
        std::optional<QString> start, end;
        const char* times;
        const char* close;
    };
    const Case cases[] = {
        {"00:00", "00:00", "24hrs", "00:00"},
        {"07:00", "07:00", "24hrs", "07:00"},
        {"18:00", "00:00", "18:00 - 24:00", "24:00"},
        {"07:00", "19:00", "07:00 - 19:00", "19:00"},
        {"07:00", std::nullopt, "", ""},
        {std::nullopt, "00:00", "", "24:00"},
    };
    for (const auto& c : cases) {
        ParkingOption o;
        o.startTime = c.start;
        o.endTime = c.end;
        EXPECT_EQ(o.displayTimes(), c.times);
        EXPECT_EQ(o.displayCloseTime(), c.close);
    }
}

// Anything under 60 seconds, negative values included, gives "1 min" without the trailing space
// that the longer texts carry. Leftover seconds are cut off and zero units are left out: 3659 is 1
// h and 59 s, giving "1 h ", and 86461 is 1 d, 0 h, 1 min and 1 s, giving "1 d 1 min ".
TEST_F(Parking, DurationTextTable)
{
    struct Case {
        double seconds;
        const char* text;
    };
    const Case cases[] = {
        {59, "1 min"},         {-5, "1 min"},       {60, "1 min "},
        {1800, "30 min "},     {3600, "1 h "},      {3659, "1 h "},
        {5400, "1 h 30 min "}, {90000, "1 d 1 h "}, {86400 + 61, "1 d 1 min "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(model::parseTimeInterval(c.seconds), c.text);
    }
}

TEST_F(Parking, TravelEstimateTexts)
{
    struct Case {
        std::optional<float> distance;
        const char* text;
    };
    // An unset (-1) distance shows nothing rather than "-1m ".
    const Case cases[] = {
        {std::nullopt, ""}, {999.9f, "999m "}, {1000.0f, "1.0km "}, {2500.0f, "2.5km "},
        {0.0f, "0m "},      {-1.0f, ""},       {1050.0f, "1.0km "}}; // 1.05 in single precision is below 1.05
    for (const auto& c : cases) {
        // The mode passed to etaText picks the text, not the one stored here: drive shows the
        // distance and walk shows the duration, 300 / 60 = 5 minutes, whatever the distance is.
        // Metres are cut off rather than rounded, so 999.9 stays "999m ", and kilometres start at
        // 1000.
        ETAModel eta(JourneyLegType::drive, u"", 300);
        eta.distance = c.distance;
        EXPECT_EQ(eta.etaText(JourneyLegType::drive), c.text);
        EXPECT_EQ(eta.etaText(JourneyLegType::walk), "5 min ");
    }
}

// An unknown mode falls back to drive and an unreadable arrival time is left unset, but a
// fractional duration such as 90.5 fails the decoding. The +10:00 offset is applied, so 17:30
// becomes 07:30 UTC.
TEST_F(Parking, TravelEstimatesReadTheirArrivalInTwoPatterns)
{
    auto decoded = [](const QByteArray& bytes) {
        return json::run<ETAModel>(bytes, QTimeZone::utc(),
                                   [](json::Element e) { return ETAModel::fromJson(e); });
    };
    const auto eta = decoded(
        R"({"transportType": "hoverboard", "arrivalTime": "2023-04-05T17:30:00+10:00", "durationSec": 90})");
    ASSERT_TRUE(eta.ok());
    EXPECT_EQ(eta->transportType, JourneyLegType::drive);
    EXPECT_EQ(eta->arrivalTime, QDateTime(QDate(2023, 4, 5), QTime(7, 30), Qt::UTC));
    EXPECT_EQ(eta->distance, -1.0f);
    EXPECT_FALSE(
        decoded(R"({"transportType": "walk", "arrivalTime": "soon", "durationSec": 90})")->arrivalTime);
    EXPECT_FALSE(decoded(R"({"transportType": "walk", "arrivalTime": "soon", "durationSec": 90.5})").ok());

    // The parking map layer's form: tenths of a second and a basic offset. The layer's reader makes
    // an unknown mode driving and stores the feature's distance afterwards.
    const QByteArray layer = canonical::readFixture("parking-locations/map_layer.json");
    // Follows features, properties and the first entry of routes, then calls the ETAModel
    // constructor directly instead of fromJson. This covers the constructor's own reading of the
    // arrival text.
    const auto features = json::run<QList<ETAModel>>(layer, QTimeZone::utc(), [](json::Element root) {
        QList<ETAModel> out;
        for (json::Element feature : json::readValue<json::Object>(root).required<json::Array>("features")) {
            const auto props = json::readValue<json::Object>(feature).required<json::Object>("properties");
            const auto first = json::readValue<json::Object>(*props.required<json::Array>("routes").begin());
            ETAModel eta(journeyLegTypeFromRawValue(first.required<QString>("transportType"))
                             .value_or(JourneyLegType::drive),
                         first.required<QString>("arrivalTime"), first.required<double>("durationSec"));
            // A feature without a distance keeps the unset -1, which is why the second one has an
            // empty driving text further down.
            if (const auto distance = props.optional<float>("distance"))
                eta.distance = *distance;
            out.append(eta);
        }
        return out;
    });
    ASSERT_TRUE(features.ok()) << features.error().description().toStdString();
    ASSERT_EQ(features->size(), 3);
    // The fraction of a second must survive: the expected time ends in 500 milliseconds.
    EXPECT_EQ(features->at(0).arrivalTime, QDateTime(QDate(2023, 4, 5), QTime(7, 41, 12, 500), Qt::UTC));
    EXPECT_EQ(features->at(0).etaText(JourneyLegType::drive), "1.5km ");
    EXPECT_FALSE(features->at(1).arrivalTime);
    EXPECT_EQ(features->at(1).etaText(JourneyLegType::walk), "1 min ");
    EXPECT_EQ(features->at(1).etaText(JourneyLegType::drive), ""); // no distance stored yet
    EXPECT_EQ(features->at(2).transportType, JourneyLegType::drive);
    EXPECT_EQ(features->at(2).arrivalTime, QDateTime(QDate(2023, 4, 5), QTime(7, 35, 40), Qt::UTC));
    EXPECT_EQ(features->at(2).etaText(JourneyLegType::drive), "980m ");
    EXPECT_EQ(features->at(2).etaText(JourneyLegType::walk), "4 min ");
}

} // namespace
