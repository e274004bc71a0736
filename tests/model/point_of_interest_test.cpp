/*
 * Feeds stop answers, some from fixture files and some built in place, through the GeoJSON decoder
 * and checks the decoded stops, the reported error paths and the sharing of route lists. The small
 * builders nest: goodRoutes goes inside a details object, properties() puts that into a stop's
 * properties, and stopAnswer() wraps those into a collection of one feature. RouteOrder is also
 * tested directly; decoded route lists show the same ordering and dropping of duplicates. The last
 * tests write a stop back to JSON, build its compact favourite form, and read plural titles from a
 * string table that must be installed first.
 */
#include "canonical.h"
#include "model/geojson_decoder.h"
#include "model/route_order.h"
#include "platform/string_table.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace model;

namespace {

// Without an id the name doubles as the id, and the colour and night flag are fixed, so two calls
// with the same name give exact duplicates. Pass an id to get routes that share a name but stay
// distinct.
Route route(const char* name, const char* id = nullptr)
{
    return Route{QString::fromUtf8(id ? id : name), QString::fromUtf8(name), QStringLiteral("FFFFFF"), false};
}

// Keeps the order and any repeats, so one comparison checks both sorting and deduplication.
QStringList names(const QList<Route>& routes)
{
    QStringList out;
    for (const auto& r : routes)
        out.append(r.name);
    return out;
}

// A stop feature collection around the given properties.
QByteArray stopAnswer(const QByteArray& properties)
{
    // GeoJSON puts the longitude first, so this point lies at latitude -37.8.
    return R"({"features": [{"type": "Feature", "geometry": {"type": "Point", "coordinates": [144.9, -37.8]},
               "properties": )" +
           properties + "}]}";
}

// Both arguments are pasted in as raw JSON. The details may therefore be something other than an
// object, such as "[]", and a non-empty extra must begin with a comma because it follows the
// details as a further key of the same properties.
QByteArray properties(const QByteArray& details, const QByteArray& extra = {})
{
    return R"({"property-identifier": "point_of_interest", "id": "1", "name": "Stop", "type": "bus_stop",
               "point-of-interest-details": )" +
           details + extra + "}";
}

// A bare key and value without braces, so that a test can put other keys beside it before closing
// the object itself.
const QByteArray goodRoutes =
    R"("routes": [{"id": "r", "name": "1", "color": "FFFFFF", "nightService": false}])";

TEST(PointOfInterest, DecodesTheGoldenStopDetails)
{
    const auto decoded =
        GeoJSONDecoder::decodePointOfInterest(canonical::readFixture("points-of-interest/stop_details.json"));
    ASSERT_TRUE(decoded.ok()) << decoded.error().description().toStdString();
    // The comparison is exact, with no tolerance: the decoder must yield the same double as the
    // literal.
    EXPECT_EQ(decoded->geometry.latitude, -37.81831);
    canonical::expectGolden(canonical::of(decoded->properties),
                            "points-of-interest/stop_details.expected.json");
}

TEST(PointOfInterest, DecodesTheGoldenRegionAnswer)
{
    const auto region = decode<GeoJSONFeatureCollection<PointOfInterest>>(
        canonical::readFixture("points-of-interest/region.json"));
    ASSERT_TRUE(region.ok()) << region.error().description().toStdString();
    canonical::expectGolden(canonical::of(region.value()), "points-of-interest/region.expected.json");

    // One bad stop fails the whole collection, naming where.
    QByteArray bytes = canonical::readFixture("points-of-interest/region.json");
    // The replacement must match the fixture's spacing to the letter. If it matched nothing, the
    // answer would still decode and the assertion below would fail.
    bytes.replace(R"("type": "ferry_stop")", R"("type": "ferry")");
    const auto failed = decode<GeoJSONFeatureCollection<PointOfInterest>>(bytes);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, DecodingError::Kind::badValue);
    // The index counts from zero, so the failure lies in the fourth feature of the collection.
    EXPECT_EQ(failed.error().path, "features[3].properties.type");
}

// Stops that serve the same routes share one ordered list; a stop whose routes read differently, or
// fail, still reads on its own, and the failure names where.
TEST(PointOfInterest, StopsServingTheSameRoutesShareOneList)
{
    // On the wire the names run 10, 2, 10, and the third entry repeats the first in full. Decoding
    // must drop the repeat and sort by number, which leaves 2, 10.
    const QByteArray routes =
        R"([{"id": "b", "name": "10", "color": "FFB531", "nightService": false},
            {"id": "a", "name": "2", "color": "FFB531", "nightService": true},
            {"id": "b", "name": "10", "color": "FFB531", "nightService": false}])";
    auto stop = [](const char* id, const QByteArray& routes) {
        return R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [144.9, -37.8]},
                   "properties": {"id": ")" +
               QByteArray(id) + R"(", "name": "Stop", "type": "tram_stop",
                   "point-of-interest-details": {"address": null, "routes": )" +
               routes + "}}}";
    };
    auto collection = [](const QList<QByteArray>& stops) {
        return "{\"features\": [" + stops.join(',') + "]}";
    };
    QByteArray night = routes;
    // Only route "2" has the flag set, so this clears that one flag and leaves ids, names, colours
    // and order as they were. The third stop's list then differs from the others in a single
    // value.
    night.replace(R"("nightService": true)", R"("nightService": false)");
    const auto region = decode<GeoJSONFeatureCollection<PointOfInterest>>(
        collection({stop("1", routes), stop("2", routes), stop("3", night)}));
    ASSERT_TRUE(region.ok()) << region.error().description().toStdString();
    // Access goes through a const reference because a non-const access to a shared QList can
    // detach it, which would spoil the isSharedWith checks. The reference also needs region to
    // stay alive until the last check of this test.
    const auto& stops = region->features;
    EXPECT_EQ(names(stops[0].properties.routes), (QStringList{"2", "10"}));
    // isSharedWith asks whether both lists use the same storage, which is stronger than the
    // equality checked next.
    EXPECT_TRUE(stops[1].properties.routes.isSharedWith(stops[0].properties.routes));
    EXPECT_EQ(stops[1].properties.routes, stops[0].properties.routes);
    // Route "2" comes first once sorted, so first() is the route whose flag was cleared. Had this
    // stop wrongly been given the list of the other two, the flag would be true.
    EXPECT_FALSE(stops[2].properties.routes.first().nightService);
    EXPECT_EQ(stops[0].properties.id, "1");
    EXPECT_EQ(stops[2].properties.id, "3");

    QByteArray bad = routes;
    bad.replace(R"("nightService": true)", R"("nightService": "yes")");
    const auto failed =
        decode<GeoJSONFeatureCollection<PointOfInterest>>(collection({stop("1", routes), stop("2", bad)}));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().kind, DecodingError::Kind::wrongType);
    // The path counts routes by their place on the wire: route "2" is routes[1] there, although it
    // would be at index 0 after sorting.
    EXPECT_EQ(failed.error().path, "features[1].properties.point-of-interest-details.routes[1].nightService");

    // The next answer's stops share the list read before.
    const auto again = decode<GeoJSONFeatureCollection<PointOfInterest>>(collection({stop("4", routes)}));
    ASSERT_TRUE(again.ok());
    // The list is shared across separate decode calls, even with a failed answer read in between.
    EXPECT_TRUE(again->features[0].properties.routes.isSharedWith(stops[0].properties.routes));
}

// Past the lists kept, keeping starts over: every stop still reads its own routes, in answers read
// after it too.
TEST(PointOfInterest, RouteListsBeyondThoseKeptStillReadAsWritten)
{
    QList<QByteArray> stops;
    // Builds 2500 stops with 2500 different lists: stop 0 has routes R2 and S, stop 1 has R3 and
    // S, and so on up to R2501. The own route is written first, so the decoder has to move "1"
    // ahead of it.
    for (int i = 0; i < 2500; ++i) {
        // Named above "1", so that the route of its own comes second.
        const QByteArray n = QByteArray::number(i + 2);
        stops.append(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [144.9, -37.8]},
                        "properties": {"id": ")" +
                     n + R"(", "name": "Stop", "type": "bus_stop", "point-of-interest-details":
                        {"address": null, "routes": [{"id": "R)" +
                     n + R"(", "name": ")" + n +
                     R"(", "color": "FFB531", "nightService": false}, {"id": "S", "name": "1",
                        "color": "000000", "nightService": true}]}}})");
    }
    const QByteArray answer = "{\"features\": [" + stops.join(',') + "]}";
    // The second round decodes the same bytes again, after the first has already passed through
    // all 2500 lists.
    for (int round = 0; round < 2; ++round) {
        const auto region = decode<GeoJSONFeatureCollection<PointOfInterest>>(answer);
        ASSERT_TRUE(region.ok()) << region.error().description().toStdString();
        for (int i = 0; i < 2500; ++i) {
            const auto& routes = region->features[i].properties.routes;
            const QString n = QString::number(i + 2);
            // An assertion rather than an expectation: it ends the test at the first wrong list,
            // and it proves there are two routes before routes[1] is read.
            ASSERT_EQ(names(routes), (QStringList{"1", n})) << "stop " << i << ", round " << round;
            EXPECT_EQ(routes[1].id, "R" + n);
        }
    }
}

// Route lists that differ only a little, where a hash of the texts might meet, still read as
// written: the text split differently, one byte at the end of a long text, the night flag, one route
// more.
TEST(PointOfInterest, NearlyAlikeRouteListsAreNotShared)
{
    // The extra text lands after the closing brace of the first route, so it has to begin with a
    // comma.
    auto list = [](const char* id, const char* name, bool night, const char* more = "") {
        return QByteArray(R"([{"id": ")") + id + R"(", "name": ")" + name +
               R"(", "color": "FFB531", "nightService": )" + (night ? "true" : "false") + "}" + more + "]";
    };
    const QByteArray extra = R"(, {"id": "z", "name": "9", "color": "000000", "nightService": false})";
    // The first two lists both join id and name to "abc" but split it differently. The next two
    // differ only in the last of 18 characters of the id. The fifth is the first with the night
    // flag set, and the sixth is the first with one more route.
    const QByteArray lists[] = {
        list("ab", "c", false),
        list("a", "bc", false),
        list("route-identifier-1", "x", false),
        list("route-identifier-2", "x", false),
        list("ab", "c", true),
        list("ab", "c", false, extra.constData()),
    };
    QList<QByteArray> stops;
    for (qsizetype i = 0; i < qsizetype(std::size(lists)); ++i)
        stops.append(R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [144.9, -37.8]},
                        "properties": {"id": ")" +
                     QByteArray::number(i) + R"(", "name": "Stop", "type": "tram_stop",
                        "point-of-interest-details": {"address": null, "routes": )" +
                     lists[i] + "}}}");
    const auto region =
        decode<GeoJSONFeatureCollection<PointOfInterest>>("{\"features\": [" + stops.join(',') + "]}");
    ASSERT_TRUE(region.ok()) << region.error().description().toStdString();
    const auto& read = region->features;
    for (qsizetype i = 0; i < read.size(); ++i) {
        // Each stop is also decoded in an answer of its own, and that result is what the stop must
        // read as when it stands among its near twins.
        const auto& expected =
            decode<GeoJSONFeatureCollection<PointOfInterest>>("{\"features\": [" + stops[i] + "]}");
        ASSERT_TRUE(expected.ok());
        EXPECT_EQ(read[i].properties.routes, expected->features[0].properties.routes) << "stop " << i;
        // Running j only up to i compares each pair once, 15 pairs for the six lists.
        for (qsizetype j = 0; j < i; ++j)
            EXPECT_FALSE(read[i].properties.routes.isSharedWith(read[j].properties.routes)) << i << ", " << j;
    }
}

// A stop's texts may share one block; each stays an ordinary text that changes on its own.
TEST(PointOfInterest, TextsReadTogetherChangeOnTheirOwn)
{
    const auto decoded = decode<GeoJSONFeatureCollection<PointOfInterest>>(stopAnswer(
        R"({"id": "42", "name": "Flinders St", "type": "train_station",
            "point-of-interest-details": {"address": "Café Lane", "routes": []}})"));
    ASSERT_TRUE(decoded.ok()) << decoded.error().description().toStdString();
    // The copies are taken before any edit. Qt's implicit sharing lets both use the same text
    // storage until one is written to, so the edits below must leave the other copy as it was.
    PointOfInterest poi = decoded->features[0].properties;
    const PointOfInterest before = poi;
    poi.id.append(QStringLiteral("0000"));
    // Writing through the index must detach this text first. The append after it then makes the
    // text longer than the stored one, a second way in which it could run into a neighbouring
    // text.
    poi.name[0] = QLatin1Char('G');
    poi.name.append(QStringLiteral(" Station"));
    EXPECT_EQ(poi.id, "420000");
    EXPECT_EQ(poi.name, "Glinders St Station");
    EXPECT_EQ(poi.address, QStringLiteral("Café Lane"));
    EXPECT_EQ(before.id, "42");
    EXPECT_EQ(before.name, "Flinders St");
    // Building a QString from a bare pointer reads up to the terminating null. This fails if the
    // text runs on into the next one in a shared block instead of ending with a null of its own.
    EXPECT_EQ(QString(before.name.constData()), "Flinders St");
}

// Each case is a whole properties object with one expected verdict. A null address is accepted
// while a missing address key is not, the type is matched with its case, and setting isFavourite
// makes the favourite keys count.
TEST(PointOfInterest, DetailsRulesTable)
{
    struct Case {
        const char* label;
        QByteArray props;
        bool ok;
    };
    const QByteArray routes = goodRoutes;
    const Case cases[] = {
        {"no details",
         R"({"property-identifier": "point_of_interest", "id": "1", "name": "S", "type": "bus_stop"})",
         false},
        {"details as a list", properties("[]"), false},
        {"no address key", properties("{" + routes + "}"), false},
        {"address null", properties(R"({"address": null, )" + routes + "}"), true},
        {"route without color",
         properties(R"({"address": "a", "routes": [{"id": "r", "name": "1", "nightService": false}]})"),
         false},
        {"type in upper case",
         R"({"id": "1", "name": "S", "type": "BUS_STOP", "point-of-interest-details": {"address": "a", )" +
             routes + "}}",
         false},
        {"favourite without favouritedRoutes",
         properties(R"({"address": "a", )" + routes + "}", R"(, "isFavourite": true)"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The label traced above tells which row failed, since the comparison itself shows only
        // two booleans.
        EXPECT_EQ(GeoJSONDecoder::decodePointOfInterest(stopAnswer(c.props)).ok(), c.ok);
    }
}

TEST(PointOfInterest, DisruptionsAreTolerantAndFavouriteGroupNeedsIsFavourite)
{
    // The details object is left open on purpose: each use adds its own keys, or none, and then
    // the closing brace.
    const QByteArray base = R"({"address": "a", )" + goodRoutes;
    // An absent key, a null and a value of the wrong type must all give an empty list instead of
    // failing the stop.
    for (const char* disruptions : {"", R"(, "disruptions": null)", R"(, "disruptions": "x")"}) {
        const auto d =
            GeoJSONDecoder::decodePointOfInterest(stopAnswer(properties(base + disruptions + "}")));
        ASSERT_TRUE(d.ok());
        EXPECT_TRUE(d->properties.disruptions.isEmpty());
    }

    // Without "isFavourite" the favourite keys are not even read.
    const auto ignored = GeoJSONDecoder::decodePointOfInterest(stopAnswer(
        properties(base + "}",
                   R"(, "favouritedRoutes": "junk", "geometry": {"type": "Point", "coordinates": [1, 2]})")));
    ASSERT_TRUE(ignored.ok());
    EXPECT_FALSE(ignored->properties.isFavourite);
    EXPECT_TRUE(ignored->properties.favouritedRoutes.isEmpty());
    // The geometry inside the properties is separate from the feature's own. Had it been read, [1,
    // 2] would show here in place of the default.
    EXPECT_EQ(ignored->properties.geometry, Geometry());

    const auto nulls = GeoJSONDecoder::decodePointOfInterest(stopAnswer(
        properties(base + "}", R"(, "isFavourite": true, "favouritedRoutes": null, "geometry": null)")));
    // With isFavourite set the keys must be present, but null is accepted for both and leaves the
    // defaults in place.
    ASSERT_TRUE(nulls.ok());
    EXPECT_TRUE(nulls->properties.isFavourite);
    EXPECT_TRUE(nulls->properties.favouritedRoutes.isEmpty());
    EXPECT_EQ(nulls->properties.geometry, Geometry());
}

TEST(RouteOrder, OrdersNumbersNumericallyAndTextCaseInsensitively)
{
    struct Case {
        QList<Route> input;
        QStringList expected;
    };
    // Two names that both read as signed 64-bit numbers compare by value, so "-2", "01", "+3" sort
    // as -2, 1, 3. Any other pair compares as text without regard to case: "86" comes before
    // "86a", and "bus" before "Tram". Text order is not that of a dictionary, since "Élan" follows
    // "zoo". The limit is 9223372036854775807: 10 to the 18th still fits and follows 9, while 10
    // to the 19th does not and sorts before "9" by its first character.
    const Case cases[] = {
        {{route("10"), route("9"), route("1")}, {"1", "9", "10"}},
        {{route("86a"), route("86")}, {"86", "86a"}},
        // Routes already in place before the first that moves, and a duplicate dropped at the end.
        {{route("1"), route("2"), route("3"), route("2")}, {"1", "2", "3"}},
        {{route("1"), route("3"), route("2"), route("3")}, {"1", "2", "3"}},
        {{route("Tram"), route("bus")}, {"bus", "Tram"}},
        {{route("+3"), route("-2"), route("01")}, {"-2", "01", "+3"}},
        {{route("Élan"), route("eagle"), route("zoo")}, {"eagle", "zoo", "Élan"}},
        // Leading zeros still read as a number; a number beyond 64 bits compares as text.
        {{route("0000000000000000000000010"), route("9")}, {"9", "0000000000000000000000010"}},
        {{route("1000000000000000000"), route("9")}, {"9", "1000000000000000000"}},
        {{route("9"), route("10000000000000000000")}, {"10000000000000000000", "9"}},
        {{route("-9223372036854775808"), route("-1")}, {"-9223372036854775808", "-1"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(names(RouteOrder::deduplicatedAndSorted(c.input)), c.expected);
}

TEST(RouteOrder, KeepsDistinctRoutesAndDropsExactDuplicates)
{
    const QList<Route> routes{route("10", "a"), route("10", "a"), route("11", "a"), route("10", "b")};
    const auto sorted = RouteOrder::deduplicatedAndSorted(routes);
    // Of the four routes only the second copy of "10" with id "a" goes. "10" with id "b" has the
    // same name but another id, so it is no duplicate. The assertion also guards the three indexed
    // reads below.
    ASSERT_EQ(sorted.size(), 3);
    // Routes the order cannot tell apart keep their wire order.
    EXPECT_EQ(sorted[0].id, "a");
    EXPECT_EQ(sorted[1].id, "b");
    EXPECT_EQ(sorted[2].name, "11");
}

TEST(RouteOrder, LeavesTheCallersListAlone)
{
    // The sort owns its copy: a list shared with the caller must keep its routes and order.
    const QList<Route> original{route("10"), route("2"), route("1a"), route("2")};
    // Copying a QList only shares its storage, so a sort that worked in place without detaching
    // would change both lists.
    const QList<Route> shared = original;
    const auto sorted = RouteOrder::deduplicatedAndSorted(shared);
    EXPECT_EQ(names(shared), (QStringList{"10", "2", "1a", "2"}));
    EXPECT_EQ(names(original), names(shared));
    // Four routes go in and the second "2" is dropped, so the result really did differ from the
    // input left untouched above.
    EXPECT_EQ(sorted.size(), 3);
}

// The circle comes from mixing two comparisons: 2 and 10 compare as numbers, but "10" with "1a"
// and "1a" with "2" compare as text. Handing such an order to std::sort is undefined behaviour, so
// the sorting must not rely on a consistent comparison.
TEST(RouteOrder, SortsInconsistentMixesWithoutFailing)
{
    // 2 < 10 < 1a < 2: no strict weak ordering. A large, shuffled mix must still sort to a
    // permutation of its input.
    QList<Route> routes;
    for (int i = 0; i < 300; ++i) {
        // Every third name is a plain number, 100 in all, and the rest are a number from 0 to 16
        // followed by "a". Names repeat, but each id is unique, so deduplication has nothing to
        // drop.
        const QString n = (i % 3 == 0) ? QString::number(i) : QString::number(i % 17) + QStringLiteral("a");
        routes.append(Route{QString::number(i), n, QStringLiteral("000000"), false});
    }
    const auto sorted = RouteOrder::deduplicatedAndSorted(routes);
    ASSERT_EQ(sorted.size(), routes.size());
    // The size alone would not reveal one route lost and another doubled. With 300 distinct ids in
    // 300 entries, nothing is missing or repeated.
    QSet<QString> ids;
    for (const auto& r : sorted)
        ids.insert(r.id);
    EXPECT_EQ(ids.size(), routes.size());
}

TEST(PointOfInterest, WrittenFormReadsBackAndCompactFavouriteKeepsRouteOrder)
{
    PointOfInterest poi;
    poi.id = "19843";
    poi.name = "Flinders Street";
    poi.type = PointOfInterestType::tram_stop;
    poi.address = "Flinders St";
    // Already in sorted order, because decoding sorts the routes: {"2", "1"} would come back
    // changed and fail the comparison below.
    poi.routes = {route("1"), route("2")};
    poi.disruptions = {Disruption{"D", QString("title"), QString("desc"), QUrl("https://x.example/d")}};
    poi.isFavourite = true;
    poi.favouritedRoutes = {route("A"), route("B"), route("A")};
    // The latitude comes first here, the reverse of the order in GeoJSON coordinates.
    poi.geometry = Geometry::point(-37.8, 144.9);

    // The stored form is the properties of a feature; wrap it to read it back.
    QJsonObject props = poi.toJson();
    props.insert("property-identifier", "point_of_interest");
    // The feature itself is placed at [0, 0], away from the stop's own geometry, so a reader that
    // took the one for the other would be noticed.
    const QByteArray answer =
        R"({"features": [{"geometry": {"type": "Point", "coordinates": [0, 0]}, "properties": )" +
        QJsonDocument(props).toJson(QJsonDocument::Compact) + "}]}";
    const auto back = GeoJSONDecoder::decodePointOfInterest(answer);
    ASSERT_TRUE(back.ok()) << back.error().description().toStdString();
    EXPECT_EQ(canonical::of(back->properties), canonical::of(poi));
    // What is absent is written as an empty text.
    EXPECT_EQ((Disruption{"D", std::nullopt, std::nullopt, std::nullopt}).toJson().value("title"), "");

    // std::get throws if the variant holds another kind of favourite, so this line also checks
    // that a stop becomes a transport favourite.
    const auto compact = std::get<model::FavouriteTransport>(poi.toCompactFavourite());
    const QJsonObject written = compact.toJson();
    EXPECT_EQ(written.value("label"), "Flinders Street");
    EXPECT_EQ(written.value("type"), "public-transport");
    EXPECT_EQ(written.value("order"), 1);
    EXPECT_EQ(written.value("stopId"), "19843");
    // Only the ids are written, and the repeated "A" stays in its place: favourite routes are
    // neither sorted nor deduplicated here.
    EXPECT_EQ(QJsonDocument(written.value("routes").toArray()).toJson(QJsonDocument::Compact),
              R"([{"id":"A"},{"id":"B"},{"id":"A"}])");

    // With no favourite routes left the key must still hold an empty list, and the order stays 1.
    poi.favouritedRoutes.clear();
    const auto none = std::get<model::FavouriteTransport>(poi.toCompactFavourite()).toJson();
    EXPECT_TRUE(none.value("routes").toArray().isEmpty());
    EXPECT_EQ(none.value("order"), 1);
}

TEST(PointOfInterestType, PluralTitlesShareKeysAndUseTheCountTwo)
{
    // The table has to be in place before any title is asked for. It has no entry for ferries,
    // which is what brings out the error text below.
    platform::StringTable::install({
        {"trains", {"%d trains", "%d train", true}},
        {"buses", {"%d BUSES", "%d bus", true}},
    });
    // The count is fixed at two, so the plural text is used. Its letter case is also normalised:
    // "%d trains" gives "2 Trains" and "%d BUSES" gives "2 Buses".
    EXPECT_EQ(titlePlural(PointOfInterestType::train_station), "2 Trains");
    EXPECT_EQ(titlePlural(PointOfInterestType::vline_station),
              titlePlural(PointOfInterestType::train_station));
    EXPECT_EQ(titlePlural(PointOfInterestType::night_bus_stop), "2 Buses");
    EXPECT_EQ(titlePlural(PointOfInterestType::ferry_stop), "[loc_err] Ferries");
    EXPECT_EQ(pointOfInterestTypeFromRawValue(u"vline_station"), PointOfInterestType::vline_station);
    // Raw values are matched with their case, so a capital letter gives no type at all.
    EXPECT_EQ(pointOfInterestTypeFromRawValue(u"Vline_station"), std::nullopt);
}

} // namespace
