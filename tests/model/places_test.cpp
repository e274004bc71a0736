/*
 * Checks how places are read from a search answer, stored and read back, made from the user's
 * position, and how a map region derives its search radius. Decoding is tried on a whole answer,
 * where bad features are logged and skipped, and on single features, where the failure itself is
 * returned. The stored form goes through real JSON text, so types that change on the way would
 * show. Map regions take a distance function as an argument, which lets fixed distances stand in
 * for the geodesic one.
 */
#include "canonical.h"
#include "model/geojson_decoder.h"
#include "model/map_region.h"
#include "model/user_location_result.h"
#include "platform/console_capture.h"
#include "platform/string_table.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace model;

namespace {

class Places : public ::testing::Test {
protected:
    platform::ConsoleCapture m_console;
    // Bound to the capture's own list, so it shows lines logged later in the test. It must be
    // declared after m_console, since members are initialised in declaration order.
    const QStringList& m_lines = m_console.lines();
};

TEST_F(Places, SearchAnswerKeepsGoodFeaturesInOrder)
{
    const auto results =
        GeoJSONDecoder::decodeSearchDestinationResults(canonical::readFixture("places/search.json"));
    ASSERT_TRUE(results.ok());
    ASSERT_EQ(results->size(), 2);
    const DestinationResult& first = results->at(0);
    EXPECT_EQ(first.id(), "place-1");
    EXPECT_EQ(first.name(), "Federation Square");
    EXPECT_EQ(first.type(), "landmark");
    EXPECT_EQ(first.geometry().altitude, 31);
    const DestinationResult& second = results->at(1);
    EXPECT_EQ(second.id(), ""); // a numeric id is not text
    EXPECT_EQ(second.address(), QString());
    EXPECT_EQ(second.type(), QString());
    ASSERT_EQ(m_lines.size(), 2); // no geometry; empty name
    EXPECT_TRUE(m_lines[0].startsWith("Failed to decode feature : {"));
    EXPECT_TRUE(m_lines[0].contains("No geometry"));
}

TEST_F(Places, OnlyTextPropertiesAreTaken)
{
    // The geometry is valid in every call, so a failure comes from the properties.
    auto read = [](const QByteArray& properties) {
        return json::run<DestinationResult>(
            R"({"geometry": {"type": "Point", "coordinates": [144.9, -37.8]}, "properties": )" + properties +
                "}",
            QTimeZone::utc(), [](json::Element e) { return DestinationResult::fromJson(e); });
    };
    // A number is no text: it must neither name the place nor become "3" in its id or address.
    const auto numbers = read(R"({"id": 3, "name": "Pier", "address": 4.5, "type": true})");
    ASSERT_TRUE(numbers.ok());
    EXPECT_EQ(numbers->id(), "");
    EXPECT_EQ(numbers->address(), QString());
    EXPECT_EQ(numbers->type(), QString());
    // None of these holds a name as text: it is a number, absent or null, or the properties are
    // not an object. Unlike id, address and type, the name has no fallback.
    for (const char* properties :
         {R"({"name": 3})", R"({"id": "p"})", R"({"name": null})", R"(["Pier"])", "null"}) {
        SCOPED_TRACE(properties);
        EXPECT_FALSE(read(properties).ok());
    }
    EXPECT_EQ(read(R"({"name": 3})").error().kind, DecodingError::Kind::badData);
}

// Storing keeps latitude and longitude alone, so the altitude of 12 is gone after reading back and
// coordinates is rebuilt with two numbers, longitude first. An absent address is stored as empty
// text.
TEST_F(Places, StoredFormRoundTrips)
{
    const DestinationResult result("p1", Geometry{{144.9, -37.8, 12}, -37.8, 144.9, 12.0}, "Home",
                                   std::nullopt, std::nullopt);
    const QVariantMap stored = result.toJson();
    EXPECT_EQ(stored.value("address"), QString());
    EXPECT_EQ(QJsonDocument(QJsonObject::fromVariantMap(stored.value("geometry").toMap()))
                  .toJson(QJsonDocument::Compact),
              R"({"latitude":-37.8,"longitude":144.9})");

    // Through the user-defaults form and back.
    const QVariantMap reread =
        QJsonDocument::fromJson(QJsonDocument(QJsonObject::fromVariantMap(stored)).toJson())
            .object()
            .toVariantMap();
    const auto back = DestinationResult::mapJson(reread);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->address(), QString()); // present and empty, not absent
    EXPECT_EQ(back->geometry().coordinates, (QList<double>{144.9, -37.8}));
    EXPECT_FALSE(back->geometry().altitude);
    EXPECT_EQ(back->name(), "Home");

    // A missing type is tolerated, but a geometry without a longitude, or with its latitude as
    // text, rejects the whole place; the text "1" is not converted.
    QVariantMap noType = stored;
    noType.remove("type");
    EXPECT_FALSE(DestinationResult::mapJson(noType)->type());
    QVariantMap noLongitude = stored;
    noLongitude.insert("geometry", QVariantMap{{"latitude", 1.0}});
    EXPECT_FALSE(DestinationResult::mapJson(noLongitude));
    QVariantMap textLatitude = stored;
    textLatitude.insert("geometry", QVariantMap{{"latitude", "1"}, {"longitude", 2.0}});
    EXPECT_FALSE(DestinationResult::mapJson(textLatitude));

    // Places with the same id are equal even when geometry, name, address and type all differ.
    EXPECT_EQ(result, DestinationResult("p1", Geometry(), "Other name", "x", "y"));
}

TEST_F(Places, UserLocationResult)
{
    // The odd capitals show that the name is recased word by word: "your LOCATION" must come out
    // as "Your Location".
    platform::StringTable::install({{"search_your_location", {"your LOCATION", {}, false}}});
    EXPECT_FALSE(UserLocationResult::fromUsersLocation(std::nullopt));
    const auto here = UserLocationResult::fromUsersLocation(Coordinate{-37.8, 144.9, 3, 4});
    ASSERT_TRUE(here);
    EXPECT_EQ(here->id(), "USER_LOCATION_RESULT_ID");
    EXPECT_EQ(here->name(), "Your Location");
    EXPECT_EQ(here->geometry().coordinates, (QList<double>{144.9, -37.8}));
    EXPECT_FALSE(here->address());
}

// The radius is the distance cut to a whole number and then halved as an integer: 1999.9 gives
// 1999, then 999. Rounding up first would give 1000.
double fakeDistance(double, double, double, double)
{
    return 1999.9;
}
// Less than one whole metre is cut to 0, and so is the radius.
double tinyDistance(double, double, double, double)
{
    return 0.8;
}
// NaN has no integer value and converting it is undefined in C++, so this case pins the radius to
// 0.
double brokenDistance(double, double, double, double)
{
    return std::nan("");
}

TEST_F(Places, MapRegionRadiusAndEquality)
{
    const Coordinate center{-37.8, 144.9, 5, 5};
    const MapRegion::Bounds visible{{-37.79, 144.91}, {-37.81, 144.89}};
    const MapRegion region(center, visible, {{-37.7, 145.0}, {-37.9, 144.8}}, 14, {}, {}, &fakeDistance);
    EXPECT_EQ(region.searchRadius, 999);
    // The centre is passed with 5 in both of its last fields, yet the region's speed is -1: it is
    // not carried over.
    EXPECT_EQ(region.centerCoordinate.speed, -1);
    EXPECT_EQ(MapRegion(center, visible, {}, 14, {}, {}, &tinyDistance).searchRadius, 0);
    EXPECT_EQ(MapRegion(center, visible, {}, 14, {}, {}, &brokenDistance).searchRadius, 0);

    // Differs from region in its second bounds and its point list, and neither counts towards
    // equality. The inequality below therefore comes from 15 against 14.
    const MapRegion other(center, visible, {{0, 0}, {1, 1}}, 14, {QPointF(1, 2)}, {}, &fakeDistance);
    EXPECT_EQ(region, other);
    EXPECT_FALSE(region == MapRegion(center, visible, {}, 15, {}, {}, &fakeDistance));

    // The default distance is the WGS84 geodesic: a little over 2.8 km across this box.
    const MapRegion real(center, visible, {}, 14, {}, {});
    // The box spans 0.02 degrees each way, roughly 2.2 km by 1.8 km here, so its diagonal falls
    // between these limits.
    EXPECT_GT(real.visibleDistance, 2700);
    EXPECT_LT(real.visibleDistance, 2950);
    EXPECT_EQ(real.searchRadius, qint64(real.visibleDistance) / 2);
}

} // namespace
