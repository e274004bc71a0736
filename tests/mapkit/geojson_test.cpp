/*
 * Checks that GeoJSON text becomes a list of features or is refused with a message. Both tests
 * hand bytes to GeoJsonReader::read, which returns an optional list and reports failure through
 * the string passed by pointer. One reads a mixed collection and a lone feature; the other feeds
 * broken documents and expects no list at all.
 */
#include "mapkit/geojson_reader.h"
#include "mapkit/projection.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace mapkit;

namespace {

TEST(GeoJsonReader, ReadsEveryGeometryWithIdsAndProperties)
{
    // The features vary in what they leave out: the second has no properties, the third neither id
    // nor properties, the fourth null properties, the fifth a null geometry.
    const QByteArray json = R"({"type": "FeatureCollection", "features": [
        {"type": "Feature", "id": 7,
         "properties": {"name": "Stop", "count": 3, "open": true, "offset": [0, -0.3]},
         "geometry": {"type": "Point", "coordinates": [144.96, -37.81]}},
        {"type": "Feature", "id": "onstreet_12",
         "geometry": {"type": "LineString", "coordinates": [[144.96, -37.81], [144.97, -37.80, 12]]}},
        {"type": "Feature",
         "geometry": {"type": "MultiLineString",
                      "coordinates": [[[144.96, -37.81], [144.97, -37.81]],
                                      [[144.96, -37.82], [144.97, -37.82]]]}},
        {"type": "Feature", "properties": null,
         "geometry": {"type": "MultiPolygon", "coordinates": [
             [[[144.0, -37.0], [144.1, -37.0], [144.1, -37.1], [144.0, -37.0]],
              [[144.02, -37.02], [144.05, -37.02], [144.05, -37.05], [144.02, -37.02]]],
             [[[145.0, -38.0], [145.1, -38.0], [145.1, -38.1], [145.0, -38.0]]]]}},
        {"type": "Feature", "geometry": null}
    ]})";
    QString error;
    const auto features = GeoJsonReader::read(json, &error);
    ASSERT_TRUE(features) << error.toStdString();
    ASSERT_EQ(features->size(), 5u);

    const Feature& stop = (*features)[0];
    // Identifiers keep their JSON type: 7 stays a number and would not equal the string "7".
    EXPECT_EQ(stop.identifier, QJsonValue(7));
    EXPECT_EQ(stop.properties.value("name"), QJsonValue("Stop"));
    EXPECT_EQ(stop.properties.value("count"), QJsonValue(3));
    EXPECT_EQ(stop.properties.value("open"), QJsonValue(true));
    EXPECT_EQ(stop.properties.value("offset"), QJsonValue(QJsonArray{0, -0.3}));
    EXPECT_EQ(stop.geometry.type, GeometryType::Point);
    // The text's [144.96, -37.81] must become latitude -37.81, longitude 144.96; points are stored
    // projected, so the projection's own result is the measure.
    EXPECT_EQ(stop.geometry.firstPoint(), Projection::unitFromCoordinate({-37.81, 144.96}))
        << "longitude comes first in GeoJSON";

    EXPECT_EQ((*features)[1].identifier, QJsonValue("onstreet_12"));
    EXPECT_EQ((*features)[1].geometry.type, GeometryType::LineString);
    EXPECT_EQ((*features)[1].geometry.parts.at(0).size(), 2u) << "an altitude is allowed and ignored";
    EXPECT_EQ((*features)[2].geometry.type, GeometryType::MultiLineString);
    EXPECT_EQ((*features)[2].geometry.parts.size(), 2u);
    // A missing id must read as JSON null; an undefined QJsonValue would fail isNull().
    EXPECT_TRUE((*features)[2].identifier.isNull());
    EXPECT_EQ((*features)[3].geometry.type, GeometryType::MultiPolygon);
    // Rings are flattened across polygons: an outer ring and a hole, then a single ring, make 2 +
    // 1 = 3 parts.
    EXPECT_EQ((*features)[3].geometry.parts.size(), 3u) << "every ring of every polygon";
    EXPECT_EQ((*features)[4].geometry.type, GeometryType::Empty);

    const auto one = GeoJsonReader::read(QByteArray(
        R"({"type": "Feature", "id": "a", "geometry": {"type": "Point", "coordinates": [1, 2]}})"));
    ASSERT_TRUE(one);
    EXPECT_EQ(one->size(), 1u);
}

TEST(GeoJsonReader, MalformedDocumentsAreErrorsNotGuesses)
{
    // The MultiPolygon is nested one level too shallow: polygons, rings, positions and numbers
    // need four levels and it has three. In the last collection the first feature is sound, yet
    // the second must fail the whole read rather than leave a partial list.
    for (const char* bad : {
             "[]",
             "{not json",
             R"({"type": "FeatureCollection"})",
             R"({"type": "Feature", "geometry": {"type": "Circle", "coordinates": [1, 2]}})",
             R"({"type": "Point", "coordinates": ["144.9", -37.8]})",
             R"({"type": "LineString", "coordinates": [[144.9]]})",
             R"({"type": "MultiPolygon", "coordinates": [[[144.9, -37.8]]]})",
             R"({"type": "FeatureCollection", "features": [
                 {"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, 2]}},
                 {"type": "Feature", "geometry": {"type": "Point", "coordinates": [1]}}]})",
         }) {
        QString error;
        EXPECT_FALSE(GeoJsonReader::read(QByteArray(bad), &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
}

} // namespace
