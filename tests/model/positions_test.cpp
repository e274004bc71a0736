/*
 * Checks that positions off the earth are refused alike by the readers of timetables, journeys,
 * favourites, searched places, stop details and parking details. Small adapters turn each reader's
 * result into one Outcome, either a count or an error kind, so a single table can drive them all.
 * Each case reads a golden fixture, then the same bytes with one coordinate spoilt, and compares
 * the two outcomes and the console lines written. Readers of lists must lose exactly one feature
 * and say so in one line, while readers of a single feature must fail.
 */
#include "canonical.h"

#include "model/coordinate.h"
#include "model/departure_timetable.h"
#include "model/favouritable.h"
#include "model/geojson_decoder.h"
#include "model/journey_routes.h"
#include "platform/console_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <variant>

using model::DecodingError;

namespace {

// What a reader made of an answer: how many placed features it kept, or why it failed.
using Outcome = std::variant<qsizetype, DecodingError::Kind>;

// Callers name T themselves, because it cannot be deduced from a lambda passed as a std::function.
// The count is called only on success, so it can rely on having a value.
template <class T>
Outcome outcomeOf(const model::Decoded<T>& decoded, const std::function<qsizetype(const T&)>& count)
{
    if (!decoded)
        return decoded.error().kind;
    return count(decoded.value());
}

// The time zone is fixed to UTC so that the result does not depend on the machine running the
// test.
Outcome timetable(const QByteArray& bytes)
{
    return outcomeOf<model::DepartureTimetable>(
        model::decode<model::DepartureTimetable>(bytes, QTimeZone::utc()),
        [](const model::DepartureTimetable& t) { return t.stops.size(); });
}

Outcome journeySteps(const QByteArray& bytes)
{
    return outcomeOf<model::JourneyRoutes>(model::decode<model::JourneyRoutes>(bytes, QTimeZone::utc()),
                                           [](const model::JourneyRoutes& routes) {
                                               // Steps are added up over all legs of all journeys.
                                               // A step left out does not change the number of
                                               // journeys or legs, so counting those would miss it.
                                               qsizetype steps = 0;
                                               for (const auto& journey : routes.journeys) {
                                                   for (const auto& leg : journey.legs)
                                                       steps += leg.steps.size();
                                               }
                                               return steps;
                                           });
}

Outcome favourites(const QByteArray& bytes)
{
    // An entry passed over is kept as it came, to be sent back; it is not read.
    return outcomeOf<QList<model::Favouritable>>(
        model::decodeFavouritableResults(bytes), [](const auto& list) {
            // The size of the list would stay the same when an entry is passed over, so only the
            // entries that were really read are counted.
            return qsizetype(std::count_if(list.begin(), list.end(), [](const model::Favouritable& f) {
                return !std::holds_alternative<model::UnreadFavourite>(f);
            }));
        });
}

Outcome places(const QByteArray& bytes)
{
    return outcomeOf<QList<model::DestinationResult>>(
        model::GeoJSONDecoder::decodeSearchDestinationResults(bytes),
        [](const auto& list) { return list.size(); });
}

// There is a single feature to read, so success counts as 1 and the interesting outcome is the
// error kind.
Outcome stopDetails(const QByteArray& bytes)
{
    return outcomeOf<model::GeoJSONFeature<model::PointOfInterest>>(
        model::GeoJSONDecoder::decodePointOfInterest(bytes), [](const auto&) { return qsizetype(1); });
}

Outcome parkingDetails(const QByteArray& bytes)
{
    return outcomeOf<model::POIParking>(model::GeoJSONDecoder::decodePOIParking(bytes),
                                        [](const auto&) { return qsizetype(1); });
}

} // namespace

TEST(Positions, OnlyLatitudesWithinNinetyAndLongitudesWithinOneEightyAreOnTheEarth)
{
    // Comparisons with NaN are false, so a check that only asked whether a value lies beyond a
    // limit would let NaN through. The limits themselves, 90 and 180, still count as on the earth.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double latitude, longitude;
        bool onEarth;
    } cases[] = {
        {90, 180, true},     {-90, -180, true}, {0, 0, true},     {90.000001, 0, false},
        {0, -180.000001, false}, {999, 0, false}, {1e308, 0, false}, {0, 1e308, false},
        {nan, 0, false},     {0, nan, false},   {inf, 0, false},  {0, -inf, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(model::Coordinate::isOnEarth(c.latitude, c.longitude), c.onEarth)
            << c.latitude << "," << c.longitude;
}

TEST(Positions, EveryReaderPassesOverAFeaturePlacedOffTheEarthAndKeepsTheRest)
{
    struct Case {
        const char* what;
        const char* fixture;
        QByteArray from, to; // the first occurrence is replaced
        std::function<Outcome(const QByteArray&)> read;
        // A list loses only that feature, with the console line that begins so; a single feature fails.
        const char* passedOverLine;
    };
    const char* offEarth = "Passed over a feature placed off the earth:";
    // The spoilt values include 1e308, which is still a finite double and so parses as a number;
    // it is the range check that must catch it. Longitude -181 and latitude 91 lie just past the
    // limits.
    const Case cases[] = {
        {"timetable stop, latitude 999", "timetable/run_951.json", R"("lat": -37.81,)", R"("lat": 999,)",
         timetable, offEarth},
        {"journey step, latitude 1e308", "journeys/public_transport.json", R"("lat": -37.8240)",
         R"("lat": 1e308)", journeySteps, offEarth},
        {"journey step, longitude -181", "journeys/public_transport.json", R"("long": 144.9899)",
         R"("long": -181)", journeySteps, offEarth},
        {"favourite place, latitude -999", "favourites/favourites.json", R"("latitude": -37.8136)",
         R"("latitude": -999)", favourites, offEarth},
        // A place result left out is told like any other result that fails.
        {"searched place, latitude 1e308", "places/search.json", "[144.9685, -37.8183]", "[144.9685, 1e308]",
         places, "Failed to decode feature : {"},
        {"stop details, longitude 999", "points-of-interest/stop_details.json", "[144.96716, -37.81831]",
         "[999, -37.81831]", stopDetails, nullptr},
        {"car-park details, latitude 91", "parking-details/off_street.json", R"("latitude": -37.8076)",
         R"("latitude": 91)", parkingDetails, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray golden = canonical::readFixture(QString::fromLatin1(c.fixture));
        // Guards the replacement below: indexOf would return -1 if the fixture no longer held this
        // exact text.
        ASSERT_TRUE(golden.contains(c.from));
        QByteArray bad = golden;
        // Replaces by position, so only one occurrence changes. Replacing by value could spoil
        // several features at once, and the count would then drop by more than one.
        bad.replace(bad.indexOf(c.from), c.from.size(), c.to);

        QStringList goldenLines;
        Outcome before;
        {
            // The inner block ends this capture before the next one begins, keeping the lines of
            // the two readings apart.
            platform::ConsoleCapture console;
            before = c.read(golden);
            goldenLines = console.lines();
        }
        // Without a count here, the std::get below would throw instead of reporting a plain test
        // failure.
        ASSERT_TRUE(std::holds_alternative<qsizetype>(before)) << "the golden answer reads";
        platform::ConsoleCapture console;
        const Outcome after = c.read(bad);
        if (c.passedOverLine) {
            ASSERT_TRUE(std::holds_alternative<qsizetype>(after));
            EXPECT_EQ(std::get<qsizetype>(after), std::get<qsizetype>(before) - 1);
            // One line more than the golden answer writes, for the feature passed over.
            QStringList added = console.lines();
            // Takes out one line for each golden line. If the golden answer already writes the
            // same text once, one copy is cancelled and the new one remains, whereas removing all
            // equal lines would hide it.
            for (const QString& line : goldenLines)
                added.removeOne(line);
            ASSERT_EQ(added.size(), 1) << console.lines().join(u'\n').toStdString();
            EXPECT_TRUE(added[0].startsWith(QString::fromLatin1(c.passedOverLine))) << added[0].toStdString();
        } else {
            // A single feature leaves nothing to keep, so the whole answer fails, and with the
            // kind for positions, not a general one.
            ASSERT_TRUE(std::holds_alternative<DecodingError::Kind>(after));
            EXPECT_EQ(std::get<DecodingError::Kind>(after), DecodingError::Kind::positionOffEarth);
        }
    }
}
