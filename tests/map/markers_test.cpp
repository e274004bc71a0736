/*
 * Feeds GeoJSON answers, one recorded and the rest assembled from strings, to the readers of stops
 * and car parks, and checks the markers that come out together with the console lines the reading
 * leaves. Small helpers write the JSON and reduce the markers to a list of ids, so order and
 * completeness are compared in one step. Each console capture lives in a scope with the single
 * read it observes, because its lines are compared as a complete list. The tests at the end build
 * annotations and a route line directly and check which markers count as the same and how reuse
 * identifiers are spelled.
 */
#include "map/journey_route_annotation.h"
#include "map/poi_parking_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "map/polyline_route.h"
#include "map/search_destination_result_annotation.h"
#include "map_test_support.h"
#include "platform/console_capture.h"

#include <QTimeZone>
#include <QUuid>

using namespace map;

namespace {

// Nothing is put between the features, so callers join them with commas themselves; a stray or
// missing comma would make the whole answer unreadable instead of one feature.
QByteArray collection(const QString& features)
{
    return (QStringLiteral(R"({"type": "FeatureCollection", "features": [)") + features +
            QStringLiteral("]}"))
        .toUtf8();
}

// The id and type are pasted in as they stand, so they must already be valid inside JSON quotes.
QString stop(const QString& id, const QString& type, double latitude, double longitude)
{
    // GeoJSON puts the longitude first, so the two numbers swap on their way into the text. With
    // 17 significant digits a double comes back from the text unchanged, which the stacking test
    // needs when it adds small offsets to a position.
    return QStringLiteral(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [%1, %2]},
                              "properties": {"id": "%3", "type": "%4"}})")
        .arg(longitude, 0, 'g', 17)
        .arg(latitude, 0, 'g', 17)
        .arg(id, type);
}

// Order and repeats are kept, so one comparison catches a missing, a doubled and a misplaced
// marker.
QStringList ids(const QList<PointOfInterestAnnotationPtr>& markers)
{
    QStringList out;
    for (const auto& m : markers)
        out << m->pointID();
    return out;
}

// The second marker is looked at in detail: its kind, id, icon name and position come from the
// answer, while both flags start out false. The silent console shows that no feature of the
// recording set off a notice.
TEST(StopAnswer, EveryStopOfARecordedAnswerBecomesAMarker)
{
    platform::ConsoleCapture console;
    const auto markers = maptest::readStops(maptest::readFixture("points-of-interest/region.json"));
    EXPECT_EQ(ids(markers), (QStringList{"19843", "2172", "20110", "F-3"}));
    // Asserted rather than expected, because the next statement indexes the list.
    ASSERT_EQ(markers.size(), 4);
    const auto& tram = *markers[1];
    EXPECT_EQ(tram.type(), model::PointOfInterestType::tram_stop);
    EXPECT_EQ(tram.pointAnnotation().id(), "2172");
    EXPECT_EQ(tram.pointAnnotation().iconImage, "tram_stop");
    EXPECT_EQ(tram.pointAnnotation().point, (mapkit::LatLng{-37.81587, 144.96593})); // altitude ignored
    EXPECT_FALSE(tram.isFavourited());
    EXPECT_FALSE(tram.isOnEditing());
    EXPECT_TRUE(console.lines().isEmpty());
}

// There are two outcomes to keep apart. A feature or body of the wrong shape ends the reading, but
// the markers read before it are still returned; a feature that is merely not drawable costs only
// itself.
TEST(StopAnswer, ReadsUntilABrokenFeatureAndSkipsWhatItCannotDraw)
{
    // The console entries are expected in order, and an entry ending in "*" is compared only up to
    // the star.
    struct Case {
        const char* name;
        QByteArray body;
        QStringList ids;
        QStringList console;
    };
    // A valid stop stands on each side of the odd feature, so the ids tell the outcome: A alone
    // means the reading ended there, A and B that it went on.
    const QString a = stop("A", "bus_stop", -37.8, 144.9);
    const QString b = stop("B", "tram_stop", -37.7, 144.8);
    const QString parseError = QStringLiteral("parse pointAnnotationsFromData error *");
    const Case cases[] = {
        {"a list, not a collection", "[]", {}, {parseError}},
        {"not JSON", "{", {}, {parseError}},
        {"an id that is a number ends the reading",
         collection(a + "," + R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2]},
                                  "properties": {"id": 7, "type": "bus_stop"}})" +
                    "," + b),
         {"A"},
         {parseError}},
        {"empty properties end the reading",
         collection(a + "," + R"({"type": "Feature", "geometry": null, "properties": {}})" + "," + b),
         {"A"},
         {parseError}},
        {"an unknown kind is left out",
         collection(a + "," + stop("X", "tram_station", 1, 2) + "," + b),
         {"A", "B"},
         {"Unsupported Type : tram_station - X"}},
        {"a stop off the earth is passed over",
         collection(a + "," + stop("X", "bus_stop", 999, 2) + "," + stop("Y", "bus_stop", 1, -1e308) + "," +
                    b),
         {"A", "B"},
         {"Passed over a feature placed off the earth: X 999.0 2.0",
          "Passed over a feature placed off the earth: Y 1.0 -1e+308"}},
        {"a lone surrogate escape in a name reads as U+FFFD",
         collection(a + "," + R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2]},
                                  "properties": {"id": "S", "type": "bus_stop", "name": "Flinders \ud800St"}})" +
                    "," + b),
         {"A", "S", "B"},
         {"Read a broken text (not UTF-8, or a lone surrogate) with U+FFFD in its place: "
          "features[1].properties.name"}},
        {"a lone surrogate escape in an id passes over its stop only",
         collection(a + "," + R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2]},
                                  "properties": {"id": "S\ud800", "type": "bus_stop"}})" +
                    "," + b),
         {"A", "B"},
         {"Passed over an entry whose id is broken (not UTF-8, or a lone surrogate): features[1]"}},
        {"a line is left out silently",
         collection(a + "," + R"({"type": "Feature", "properties": {"id": "L", "type": "bus_stop"},
                                  "geometry": {"type": "LineString", "coordinates": [[1, 2], [3, 4]]}})" +
                    "," + b),
         {"A", "B"},
         {}},
    };
    for (const Case& c : cases) {
        // A new capture for each case keeps the lines of one body out of the next one's count.
        platform::ConsoleCapture console;
        EXPECT_EQ(ids(maptest::readStops(c.body)), c.ids) << c.name;
        // The count has to match before the loop indexes both lists. A mismatch leaves the whole
        // test, so the cases after it do not run.
        ASSERT_EQ(console.lines().size(), c.console.size())
            << c.name << ": " << console.lines().join('|').toStdString();
        for (qsizetype i = 0; i < c.console.size(); ++i) {
            const QString& expected = c.console[i];
            // chopped(1) drops the star and keeps the space before it, so the line must begin with
            // "parse pointAnnotationsFromData error " and may end in any way.
            if (expected.endsWith('*'))
                EXPECT_TRUE(console.lines()[i].startsWith(expected.chopped(1))) << c.name;
            else
                EXPECT_EQ(console.lines()[i], expected) << c.name;
        }
    }
}

// Both marker readers, stops and car parks: a feature whose point cannot be on the earth, or is no pair of
// numbers, is passed over with a console line; the features around it stay.
TEST(MapAnswers, AFeatureOffTheEarthOrWithoutNumbersIsPassedOverAndTheRestKept)
{
    // The coordinates are passed as JSON text, not as numbers, so a case can hand over strings or
    // a single number. The extra text lands right behind the type's closing quote and must bring
    // its own leading comma.
    const auto feature = [](const QString& id, const QString& type, const QString& coordinates,
                            const QString& extra = {}) {
        return QStringLiteral(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": %1},
                                  "properties": {"id": "%2", "type": "%3" %4}})")
            .arg(coordinates, id, type, extra);
    };
    // Both texts keep a %1 open, filled in only when compared, since one case serves two readers:
    // the stop reader names "X", the car park reader "off_street_X". The numbers appended below
    // are latitude, then longitude, so [144.96, 999] is reported as "999.0 144.96".
    const QString offEarth = QStringLiteral("Passed over a feature placed off the earth: %1 ");
    const QString noNumbers = QStringLiteral("Passed over a feature without a readable position: %1");
    const struct {
        const char* name;
        QString coordinates;
        QString console; // %1: the feature's id as the reader gives it
    } cases[] = {
        {"latitude 1e308", "[144.96, 1e308]", offEarth + "1e+308 144.96"},
        {"latitude 999", "[144.96, 999]", offEarth + "999.0 144.96"},
        {"latitude -91", "[144.96, -91]", offEarth + "-91.0 144.96"},
        {"longitude 181", "[181, -37.81]", offEarth + "-37.81 181.0"},
        {"longitude -1e308", "[-1e308, -37.81]", offEarth + "-37.81 -1e+308"},
        {"a latitude of NaN text", R"([144.96, "NaN"])", noNumbers},
        {"both as text", R"(["144.96", "-37.81"])", noNumbers},
        {"one number only", "[144.96]", noNumbers},
    };
    const QString here = QStringLiteral("[144.96, -37.81]");
    // A fixed start in UTC keeps the half-hour stay independent of the machine's clock and time
    // zone.
    const QDateTime stay(QDate(2023, 5, 1), QTime(10, 0), QTimeZone::utc());
    for (const auto& c : cases) {
        {
            // The inner block ends this capture before the one for the car parks begins.
            platform::ConsoleCapture console;
            const QList<PointOfInterestAnnotationPtr> stops = maptest::readStops(
                collection(feature("A", "bus_stop", here) + "," + feature("X", "bus_stop", c.coordinates) +
                           "," + feature("B", "tram_stop", here)));
            EXPECT_EQ(ids(stops), (QStringList{"A", "B"})) << "stops, " << c.name;
            EXPECT_EQ(console.lines(), QStringList{c.console.arg("X")}) << "stops, " << c.name;
        }
        {
            platform::ConsoleCapture console;
            const QString vacancies = QStringLiteral(R"(, "parking-availability": "vacancies")");
            const QList<POIParkingAnnotationPtr> carParks =
                maptest::readParking(collection(feature("A", "off_street", here, vacancies) + "," +
                                                feature("X", "off_street", c.coordinates, vacancies) + "," +
                                                feature("B", "on_street", here, vacancies)),
                                     {}, stay, stay.addSecs(1800));
            QStringList kept;
            for (const auto& carPark : carParks)
                kept << carPark->pointID();
            // A car park's id is its type and the answer's id joined, so the two kept ones differ
            // in prefix as well as in letter.
            EXPECT_EQ(kept, (QStringList{"off_street_A", "on_street_B"})) << "car parks, " << c.name;
            EXPECT_EQ(console.lines(), QStringList{c.console.arg("off_street_X")}) << "car parks, " << c.name;
        }
    }
}

// The server's ids and kinds reach the console only escaped: no answer can clear the screen, ring, move
// the cursor back, forge a line or reverse, hide or isolate part of one.
TEST(MapAnswers, TheServersTextsInTheReadersConsoleLinesAreEscaped)
{
    // In each row the JSON and the expected text are spelled alike: the parser decodes the escape
    // and the console line has to escape it again. In the backslash row the id decodes to X, a
    // backslash, n and Y; the backslash must be doubled in the output, or it would look the same
    // as an escaped line break.
    const struct {
        const char* name;
        const char* json; // as the answer writes it, inside its quotes
        const char* shown;
    } hostile[] = {
        {"a screen clear", R"(\u001b[2J\u001b[H)", R"(\u001b[2J\u001b[H)"},
        {"a forged line", R"(X\nPassed over a feature placed off the earth: Y)",
         R"(X\nPassed over a feature placed off the earth: Y)"},
        {"a line written over", R"(X\rY)", R"(X\rY)"},
        {"a bell and a C1 control", R"(\u0007\u009b2J)", R"(\u0007\u009b2J)"},
        {"a right-to-left override", R"(gpj.\u202eexe)", R"(gpj.\u202eexe)"},
        {"an isolate", R"(\u2066X\u2069)", R"(\u2066X\u2069)"},
        {"a zero-width space and a byte-order mark", R"(X\u200b\ufeff)", R"(X\u200b\ufeff)"},
        {"a backslash", R"(X\\nY)", R"(X\\nY)"},
    };
    const QString here = QStringLiteral("[144.96, -37.81]");
    const QDateTime stay(QDate(2023, 5, 1), QTime(10, 0), QTimeZone::utc());
    const QString vacancies = QStringLiteral(R"(, "parking-availability": "vacancies")");
    const auto feature = [](const QString& id, const QString& type, const QString& coordinates,
                            const QString& extra = {}) {
        return QStringLiteral(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": %1},
                                  "properties": {"id": "%2", "type": "%3" %4}})")
            .arg(coordinates, id, type, extra);
    };
    for (const auto& h : hostile) {
        SCOPED_TRACE(h.name);
        const QString id = QString::fromUtf8(h.json);
        const QString shown = QString::fromUtf8(h.shown);
        {
            platform::ConsoleCapture console;
            // The same text is sent twice as an id and once as a type, which brings out each of
            // the three messages the stop reader is checked for here.
            maptest::readStops(collection(feature(id, "bus_stop", "[1, 999]") + "," +
                                          feature(id, "bus_stop", R"(["1", "2"])") + "," +
                                          feature("K", id, here)));
            EXPECT_EQ(console.lines(),
                      (QStringList{
                          "Passed over a feature placed off the earth: " + shown + " 999.0 1.0",
                          "Passed over a feature without a readable position: " + shown,
                          "Unsupported Type : " + shown + " - K",
                      }));
        }
        {
            platform::ConsoleCapture console;
            // The last two features are identical on purpose: the second one sets off the line
            // about a duplicate.
            maptest::readParking(collection(feature(id, "off_street", "[1, 999]", vacancies) + "," +
                                            feature("U" + id, "off_street", R"(["1", "2"])", vacancies) +
                                            "," + feature("K", id, here, vacancies) + "," +
                                            feature("D" + id, "off_street", here, vacancies) + "," +
                                            feature("D" + id, "off_street", here, vacancies)),
                                 {}, stay, stay.addSecs(1800));
            // The lines follow the order of the features. An unsupported type is reported with the
            // plain id K, while the other lines carry the joined id.
            EXPECT_EQ(console.lines(),
                      (QStringList{
                          "Passed over a feature placed off the earth: off_street_" + shown + " 999.0 1.0",
                          "Passed over a feature without a readable position: off_street_U" + shown,
                          "Unsupported Type : " + shown + " - K",
                          "pOIParkingFromData duplicate composedId: off_street_D" + shown,
                      }));
        }
    }
}

// Each further stop at an occupied place moves 0.0002 degrees north of the one before: three stops
// at latitude -37.81 come out at about -37.81, -37.8098 and -37.8096, with the longitude
// unchanged. The kind of stop makes no difference.
TEST(StopAnswer, StopsSharingAPlaceAreStackedNorthwardsWithinOneAnswer)
{
    // Here x is the latitude and y the longitude.
    const double x = -37.81;
    const double y = 144.96;
    const auto markers = maptest::readStops(
        collection(stop("1", "bus_stop", x, y) + "," + stop("2", "tram_stop", x, y) + "," +
                   stop("3", "bus_stop", x, y) + "," + stop("4", "bus_stop", x + 0.0002, y)));
    ASSERT_EQ(markers.size(), 4);
    EXPECT_EQ(markers[0]->pointAnnotation().point, (mapkit::LatLng{x, y}));
    EXPECT_EQ(markers[1]->pointAnnotation().point, (mapkit::LatLng{x + 0.0002, y}));
    // Written as two additions because rounding can make x + 0.0004 a different double.
    EXPECT_EQ(markers[2]->pointAnnotation().point, (mapkit::LatLng{(x + 0.0002) + 0.0002, y}));
    // Its own place is a different key: it may coincide with the second stop.
    EXPECT_EQ(markers[3]->pointAnnotation().point, (mapkit::LatLng{x + 0.0002, y}));

    // A later answer starts afresh.
    const auto again = maptest::readStops(collection(stop("2", "tram_stop", x, y)));
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0]->pointAnnotation().point, (mapkit::LatLng{x, y}));
}

// Kind, position and even the C++ class differ between the markers compared here, while the text
// "19843" stays the same.
TEST(MarkerIdentity, MarkersAreEqualByTheirPointAnnotationsIdAlone)
{
    PointOfInterestAnnotation stopHere(model::PointOfInterestType::bus_stop, "19843");
    PointOfInterestAnnotation stopThere(model::PointOfInterestType::train_station, "19843");
    stopThere.updatePointCoordinate({-37.8, 145});
    POIParkingAnnotation parking(model::POIParkingType::off_street, "19843");
    const auto chosen = SearchDestinationResultAnnotation::create(maptest::place("19843", 0, 0));
    EXPECT_TRUE(stopHere == stopThere);
    EXPECT_TRUE(stopHere == parking); // the class does not count
    ASSERT_TRUE(chosen);
    // Built from a place with the same "19843", the search result still differs, because its
    // annotation carries a UUID instead of the place's id.
    EXPECT_FALSE(stopHere == *chosen);
    // QUuid::fromString gives a null UUID for text that is not one, so this checks the form of the
    // id without knowing its value.
    EXPECT_FALSE(QUuid::fromString(chosen->pointAnnotation().id()).isNull());
    // Two absent markers count as the same, an absent and a present one do not.
    EXPECT_TRUE(sameMarker(nullptr, nullptr));
    EXPECT_FALSE(sameMarker(&stopHere, nullptr));
}

// Latitude and longitude are each written with only the digits needed to name that double: 145
// gets no decimals, while -37.80000000000001 keeps them all and stays distinct from -37.8. The
// identifier follows the position, so it changes when the marker moves.
TEST(MarkerIdentity, ReuseIdentifiersUseTheShortestDecimals)
{
    BasePointAnnotation marker(QStringLiteral("m"), {-37.8, 144.97});
    EXPECT_EQ(marker.reuseIdentifier(), "-37.8,144.97");
    marker.updatePointCoordinate({-37.80000000000001, 145});
    EXPECT_EQ(marker.reuseIdentifier(), "-37.80000000000001,145");
}

// Only the first and last points enter the identifier. The middle point of the first case leaves
// no trace, so lines with the same number, ends and colour share an identifier whatever their
// path.
TEST(RouteLines, IdentifiersNameTheEndsAndTheColour)
{
    struct Case {
        QList<mapkit::LatLng> points;
        QString identifier;
    };
    // A single point gives a "from" part without a "to", and an empty line gives neither, so an
    // identifier exists for every length.
    const Case cases[] = {
        {{{-37.81, 144.96}, {-37.805, 144.965}, {-37.8, 144.97}},
         "polyline-2_from-37.81,144.96_to-37.8,144.97_#FF0000"},
        {{{-37.81, 144.96}}, "polyline-2_from-37.81,144.96_#FF0000"},
        {{}, "polyline-2_#FF0000"},
    };
    for (const Case& c : cases) {
        // The tram leg type does not show up in the expected text either.
        const PolylineRoute line{2, c.points, QColor(255, 0, 0), model::JourneyLegType::tram, std::nullopt};
        EXPECT_EQ(line.reuseIdentifier(), c.identifier);
    }
}

} // namespace
