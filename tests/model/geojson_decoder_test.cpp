/*
 * Tests the readers of map data: the feature collections for stops, places and car parks, and the
 * geometry, coordinate, route and disruption values inside them. Most cases pass a short text to
 * json::run with the type's own fromJson and look at the value, or at the error's kind, path and
 * detail. Several repeat the same texts in one process, because disruptions and their lists are
 * reused from earlier reads and a wrong reuse shows only from the second read on.
 */
#include "model/geojson_decoder.h"
#include "model/point_of_interest.h"
#include "platform/console_capture.h"

#include "printers.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace model;
using Kind = DecodingError::Kind;

namespace {

// The smallest stop used here that reads; the tests below spoil one part of it by text
// replacement, so their search texts must match it to the letter.
const QByteArray stopFeature =
    R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [144.9, -37.8]},
    "properties": {"property-identifier": "point_of_interest", "id": "1", "name": "S", "type": "tram_stop",
                   "point-of-interest-details": {"address": null, "routes": []}}})";

TEST(GeoJSONDecoder, StopReaderChecksTheFirstFeatureOnly)
{
    // The quotes are part of the search text, so only the whole value of property-identifier is
    // replaced.
    QByteArray parkingFirst = stopFeature;
    parkingFirst.replace(R"("point_of_interest")", R"("point_of_interest_parking_offstreet")");
    struct Case {
        const char* label;
        QByteArray bytes;
        std::optional<Kind> failure;
    };
    // Parking in first place fails the answer although a good stop follows. JSON of the wrong
    // shape gives badData, while text that is no JSON gives badJson.
    const Case cases[] = {
        {"a stop", "{\"features\": [" + stopFeature + "]}", std::nullopt},
        {"parking first, stop second", "{\"features\": [" + parkingFirst + ", " + stopFeature + "]}",
         Kind::badData},
        {"no features", R"({"features": []})", Kind::badData},
        {"top-level array", "[" + stopFeature + "]", Kind::badData},
        {"not JSON", "features", Kind::badJson},
        {"feature not an object", R"({"features": [1]})", Kind::badData},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const auto result = GeoJSONDecoder::decodePointOfInterest(c.bytes);
        // Asserted, not just expected, because asking for the error below makes sense only if the
        // decode failed.
        ASSERT_EQ(result.ok(), !c.failure);
        if (c.failure) {
            EXPECT_EQ(result.error().kind, *c.failure);
        }
    }
    // A typed failure is passed on with its path.
    QByteArray badRoute = stopFeature;
    // The route has an id but no name, and the name is the member reported, down to its index in
    // the routes.
    badRoute.replace(R"("routes": [])", R"("routes": [{"id": "r"}])");
    const auto failed = GeoJSONDecoder::decodePointOfInterest("{\"features\": [" + badRoute + "]}");
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().path, "features[0].properties.point-of-interest-details.routes[0].name");
}

TEST(GeoJSONDecoder, ShapeFailuresOfThePlaceAndCarParkReaders)
{
    {
        // Held in a scope of its own, so the capture ends before the car park cases and counts
        // only lines from the place reader.
        platform::ConsoleCapture console;
        const auto empty = GeoJSONDecoder::decodeSearchDestinationResults(R"({"features": []})");
        ASSERT_TRUE(empty.ok());
        EXPECT_TRUE(empty->isEmpty());
        EXPECT_EQ(GeoJSONDecoder::decodeSearchDestinationResults(R"([])").error().kind, Kind::badData);
        EXPECT_EQ(GeoJSONDecoder::decodeSearchDestinationResults(R"({"features": {}})").error().kind,
                  Kind::badData);
        EXPECT_EQ(GeoJSONDecoder::decodeSearchDestinationResults("").error().kind, Kind::badJson);
        // Unlike the stop reader, the place reader drops features that are not objects and still
        // succeeds. The 3 and the null give one console line each, and no other call in this block
        // writes a line.
        const auto skipped = GeoJSONDecoder::decodeSearchDestinationResults(R"({"features": [3, null]})");
        ASSERT_TRUE(skipped.ok());
        EXPECT_TRUE(skipped->isEmpty());
        EXPECT_EQ(console.lines().size(), 2);
    }

    // Three different kinds: an array is JSON of the wrong shape, a bare number does not count as
    // a JSON document, and an object without its members lacks a key.
    EXPECT_EQ(GeoJSONDecoder::decodePOIParking("[]").error().kind, Kind::badData);
    EXPECT_EQ(GeoJSONDecoder::decodePOIParking("42").error().kind, Kind::badJson);
    EXPECT_EQ(GeoJSONDecoder::decodePOIParking("{}").error().kind, Kind::missingKey);
}

TEST(Geometry, PointRulesTable)
{
    auto read = [](const char* text) {
        return json::run<Geometry>(QByteArray(text), QTimeZone::utc(),
                                   [](json::Element e) { return Geometry::fromJson(e); });
    };
    const auto plain = read(R"({"type": "Point", "coordinates": [144.96, -37.81]})");
    ASSERT_TRUE(plain.ok());
    EXPECT_EQ(plain->latitude, -37.81);
    EXPECT_EQ(plain->longitude, 144.96);
    EXPECT_FALSE(plain->altitude);
    // The third number becomes the altitude. The fourth has no field of its own but stays in the
    // raw list.
    const auto four = read(R"({"type": "Point", "coordinates": [144.96, -37.81, 12, 7]})");
    EXPECT_EQ(four->altitude, 12);
    EXPECT_EQ(four->coordinates.size(), 4);

    // One number is too few for a point. The kind says what is wrong and the detail repeats the
    // list, so the bad value can be found from the message.
    const auto short_ = read(R"({"type": "Point", "coordinates": [144.96]})");
    EXPECT_EQ(short_.error().kind, Kind::invalidGeometryCoordinates);
    EXPECT_EQ(short_.error().detail, "[144.96]");
    // The failure carries the numbers as received, not rounded to a few digits.
    EXPECT_EQ(read(R"({"type": "Point", "coordinates": [144.9612345]})").error().detail, "[144.9612345]");
    // For a wrong type the detail is the type's text. The comparison heeds case, so "point" is
    // refused as well, and a number given as text is not converted.
    EXPECT_EQ(read(R"({"type": "LineString", "coordinates": [[1, 2]]})").error().detail, "LineString");
    EXPECT_EQ(read(R"({"type": "point", "coordinates": [1, 2]})").error().kind, Kind::invalidGeometryType);
    EXPECT_EQ(read(R"({"type": "Point", "coordinates": [1, "2"]})").error().kind, Kind::wrongType);

    // Equality is by position; the raw list takes no part.
    EXPECT_EQ(Geometry::point(1, 2), (Geometry{{2, 1, 99}, 1, 2, std::nullopt}));
    // Altitude does take part: none and 0.0 are different, even with the same position.
    EXPECT_FALSE(Geometry::point(1, 2) == (Geometry{{2, 1, 0}, 1, 2, 0.0}));

    // Default points share their numbers; changing one leaves the others at [0, 0].
    Geometry changed;
    // Writing through the list must first give this point its own copy; without that, the change
    // would show in the next default point, checked below.
    changed.coordinates[0] = 5;
    changed.coordinates.append(7);
    EXPECT_EQ(changed.coordinates, (QList<double>{5, 0, 7}));
    EXPECT_EQ(Geometry().coordinates, (QList<double>{0, 0}));
}

// Disruptions repeat on every stop of their routes, and a repeat is read from the one read before:
// texts that differ anywhere, or a member missing where the first had it, must still read as written.
TEST(RouteAndDisruption, RepeatsReadAsWritten)
{
    auto disruption = [](const char* text) {
        return json::run<Disruption>(QByteArray(text), QTimeZone::utc(),
                                     [](json::Element e) { return Disruption::fromJson(e); });
    };
    // The complete form is read first, and twice, so that there is an earlier disruption with the
    // same id, title, description and link for the cases to be confused with.
    const char* const full = R"({"id":"D","title":"T","description":"x","url":"https://x.example/d"})";
    for (int repeat = 0; repeat < 2; ++repeat) {
        const auto d = disruption(full);
        ASSERT_TRUE(d.ok());
        EXPECT_EQ(d->title, "T");
        EXPECT_EQ(d->url, QUrl("https://x.example/d"));
    }
    // The optional texts keep null apart from text: no value means the member was null, while ""
    // and the word "null" are values. In cases that do not read, the fields after reads are not
    // looked at.
    struct Case {
        const char* text;
        bool reads;
        std::optional<QString> id, title, description;
        bool hasUrl;
    };
    // Many cases share the id "D" with the full text, so reuse by id alone would give them its
    // title or link. The link may be missing, null or a number and is then simply absent; title
    // and description may be null but not missing or of another type. "DT" with an empty title,
    // next to "D" with "T", would look alike if the texts were joined without a boundary.
    const Case cases[] = {
        {R"({"id":"D","title":"T","description":"x"})", true, "D", "T", "x", false},
        {R"({"id":"D","title":"T","description":"x","url":3})", true, "D", "T", "x", false},
        {R"({"id":"D","title":"T","description":"x","url":null})", true, "D", "T", "x", false},
        {R"({"id":"D","title":"T","url":"https://x.example/d"})", false, {}, {}, {}, false},
        {R"({"id":"D","description":"x","url":"https://x.example/d"})", false, {}, {}, {}, false},
        {R"({"id":"D","title":5,"description":"x","url":"https://x.example/d"})", false, {}, {}, {}, false},
        {R"({"id":null,"title":"T","description":"x","url":"https://x.example/d"})", false, {}, {}, {}, false},
        {R"({"id":"D","title":null,"description":"x","url":"https://x.example/d"})", true, "D", {}, "x", true},
        {R"({"id":"D","title":"null","description":"x","url":"https://x.example/d"})", true, "D", "null", "x", true},
        {R"({"id":"DT","title":"","description":"x","url":"https://x.example/d"})", true, "DT", "", "x", true},
        {R"({"id":"D","title":"Tx","description":"","url":"https://x.example/d"})", true, "D", "Tx", "", true},
    };
    // In the second round each text has been read before, also the failing ones, and the result
    // must be the same as in the first.
    for (int repeat = 0; repeat < 2; ++repeat) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.text);
            const auto d = disruption(c.text);
            ASSERT_EQ(d.ok(), c.reads);
            if (!c.reads)
                continue;
            EXPECT_EQ(d->id, *c.id);
            EXPECT_EQ(d->title, c.title);
            EXPECT_EQ(d->description, c.description);
            EXPECT_EQ(d->url.has_value(), c.hasUrl);
        }
    }
}

// A stop's list is shared with the stops before it that carried the same one: lists that differ in
// an element, or hold one that fails (dropped), read as written.
TEST(RouteAndDisruption, RepeatedListsReadAsWritten)
{
    // Reads a stop with the given disruptions and reduces them to one text: ids in order, with the
    // title after a colon if there is one, as in "A:T,B". Value() is taken without a check, so the
    // list itself must not be one that fails the stop.
    auto disruptionIds = [](const char* list) {
        const QByteArray text =
            QByteArray(R"({"id":"S","name":"N","type":"bus_stop","point-of-interest-details":{"address":null,)"
                       R"("routes":[],"disruptions":)") +
            list + "}}";
        const auto stop = json::run<PointOfInterest>(text, QTimeZone::utc(), [](json::Element e) {
            return PointOfInterest::fromJson(e);
        });
        QStringList ids;
        for (const Disruption& d : stop.value().disruptions)
            ids.append(d.id + (d.title ? QStringLiteral(":") + *d.title : QString()));
        return ids.join(u',');
    };
    const char* const a = R"({"id":"A","title":"T","description":null})";
    const char* const b = R"({"id":"B","title":null,"description":"x","url":"/b"})";
    // The title is missing, not null, so this disruption fails by itself; the list drops it and
    // the stop still reads.
    const char* const broken = R"({"id":"C","description":"x"})";
    // The lists follow each other so that each resembles the one before: longer by one, in reverse
    // order, then with an element that fails. Reuse by length or first element would give a wrong
    // text in one of them.
    for (int repeat = 0; repeat < 2; ++repeat) {
        EXPECT_EQ(disruptionIds((QByteArray("[") + a + "]").constData()), "A:T");
        EXPECT_EQ(disruptionIds((QByteArray("[") + a + "," + b + "]").constData()), "A:T,B");
        EXPECT_EQ(disruptionIds((QByteArray("[") + b + "," + a + "]").constData()), "B,A:T");
        // The dropped element leaves "A:T", the same as the list with A alone, although the texts
        // of the two lists differ.
        EXPECT_EQ(disruptionIds((QByteArray("[") + a + "," + broken + "]").constData()), "A:T");
        EXPECT_EQ(disruptionIds((QByteArray("[") + a + ",5]").constData()), "A:T");
        EXPECT_EQ(disruptionIds("[]"), "");
        EXPECT_EQ(disruptionIds("null"), "");
    }
}

TEST(Coordinate, DecodingSetsSpeedAndAccuracyUnknown)
{
    auto read = [](const char* text) {
        return json::run<Coordinate>(QByteArray(text), QTimeZone::utc(),
                                     [](json::Element e) { return Coordinate::fromJson(e); });
    };
    // The text does carry a speed of 12 and an accuracy of 5, and both are ignored: -1 stands for
    // unknown.
    const auto c = read(R"({"latitude": -37.8, "longitude": 144.9, "speed": 12, "horizontalAccuracy": 5})");
    ASSERT_TRUE(c.ok());
    EXPECT_EQ(c->speed, -1);
    EXPECT_EQ(c->horizontalAccuracy, -1);
    EXPECT_FALSE(read(R"({"latitude": -37.8})").ok());
    // Speed and accuracy take no part in equality, and the hash must agree with it: 0.0 and -0.0
    // are equal, so their hashes are too.
    EXPECT_EQ((Coordinate{1, 2, 10, 3}), (Coordinate{1, 2, 20, 4}));
    EXPECT_EQ(qHash(Coordinate{0.0, 2}), qHash(Coordinate{-0.0, 2}));
    // Writing does keep speed and accuracy, so the two directions differ: a speed of 30 is written
    // but would read back as -1.
    const QJsonObject written = Coordinate{1, 2, 30, 4}.toJson();
    EXPECT_EQ(written.value("speed").toDouble(), 30);
    EXPECT_EQ(written.size(), 4);
}

TEST(RouteAndDisruption, DecodingAndIdentity)
{
    auto route = [](const char* text) {
        return json::run<Route>(QByteArray(text), QTimeZone::utc(),
                                [](json::Element e) { return Route::fromJson(e); });
    };
    const auto r = route(R"({"id": "1", "name": "86", "nightService": false, "color": "FFB531"})");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r->hexColor, "FFB531");
    EXPECT_EQ(route(R"({"id": "1", "name": "86", "nightService": false, "color": ""})")->hexColor, "");
    // No conversions: nightService must be true or false, not 1 or null, and a numeric id is not
    // taken as text.
    EXPECT_FALSE(route(R"({"id": "1", "name": "86", "nightService": 1, "color": "F"})").ok());
    EXPECT_FALSE(route(R"({"id": "1", "name": "86", "nightService": null, "color": "F"})").ok());
    EXPECT_FALSE(route(R"({"id": 1, "name": "86", "nightService": false, "color": "F"})").ok());
    // Routes are equal only if the colour is too, so two with the same id both stay in the set,
    // while the repeated one is dropped.
    const Route a{"1", "86", "FFFFFF", false};
    Route b = a;
    b.hexColor = "000000";
    EXPECT_NE(a, b);
    EXPECT_EQ(QSet<Route>({a, b, a}).size(), 2);

    auto disruption = [](const char* text) {
        return json::run<Disruption>(QByteArray(text), QTimeZone::utc(),
                                     [](json::Element e) { return Disruption::fromJson(e); });
    };
    const auto d = disruption(R"({"id": "D", "title": null, "description": "Lifts"})");
    ASSERT_TRUE(d.ok());
    EXPECT_FALSE(d->title);
    EXPECT_EQ(d->description, "Lifts");
    EXPECT_FALSE(d->url);
    // A missing title fails the read, whereas the null title above reads as none.
    EXPECT_FALSE(disruption(R"({"id": "D", "description": "x"})").ok());
    // A link that cannot be used is dropped without failing the disruption, so only its url is
    // empty. A relative one such as "/d/1" is kept as it is.
    for (const char* url : {R"("with space")", R"("")", "3"})
        EXPECT_FALSE(
            disruption((QByteArray(R"({"id": "D", "title": null, "description": null, "url": )") + url + "}")
                           .constData())
                ->url);
    EXPECT_EQ(disruption(R"({"id": "D", "title": null, "description": null, "url": "/d/1"})")->url,
              QUrl("/d/1"));
    Disruption withLink = d.value();
    withLink.url = QUrl("https://x.example");
    // The link counts in both equality and hash, so a disruption that gains one is seen as
    // changed.
    EXPECT_NE(withLink, d.value());
    EXPECT_NE(qHash(withLink), qHash(d.value()));
    EXPECT_EQ(d->toJson().value("url"), "");

    // A link with an escaped blank is written as received, so that the written form reads back with it.
    const auto escaped = disruption(R"({"id": "D", "title": null, "description": null,
        "url": "https://x.example/a%20b?q=%26"})");
    ASSERT_TRUE(escaped->url);
    const QJsonObject written = escaped->toJson();
    EXPECT_EQ(written.value("url").toString(), "https://x.example/a%20b?q=%26");
    const auto back = disruption(QJsonDocument(written).toJson(QJsonDocument::Compact).constData());
    ASSERT_TRUE(back.ok());
    ASSERT_TRUE(back->url);
    // Compared through the text form, so a difference in escaping alone would show here.
    EXPECT_EQ(Disruption::urlText(*back->url), Disruption::urlText(*escaped->url));
}

} // namespace
