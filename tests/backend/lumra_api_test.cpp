/*
 * Compares the addresses and escapes LumraApi builds with complete expected strings; no request is
 * sent. The fixture swaps the base address for a fixed test one, so a case spells out just the
 * path and query, and the base is prefixed when comparing. Search text, times and path ids each
 * follow their own escaping rule, and ids are also read back through QUrl to see that they keep to
 * one path segment.
 */
#include "backend/lumra_api.h"

#include "kit/lumra_static_content.h"
#include "platform/info_list.h"

#include <QUrl>
#include <gtest/gtest.h>

using backend::LumraApi;
using model::Coordinate;

namespace {

const QString kBase = u"https://api.test/api"_qs;

// The override is static state shared by the whole process, so the destructor lifts it; otherwise
// a later test that expects the built-in base, such as LumraApiBase, would see the test address.
struct ApiFixture : ::testing::Test {
    ApiFixture() { LumraApi::setBaseUrlOverride(kBase); }
    ~ApiFixture() override { LumraApi::setBaseUrlOverride(std::nullopt); }
};

Coordinate at(double lat, double lon)
{
    return Coordinate{lat, lon};
}

} // namespace

TEST(LumraApiBase, BuildBaseIsSchemeHostRootAndVersion)
{
    EXPECT_TRUE(LumraApi::baseUrl().startsWith(u"http"_qs));
    // The parts are joined without separators, so the scheme must bring its own "://", and root
    // path and version together must spell /api.
    EXPECT_EQ(LumraApi::scheme() + LumraApi::host() + LumraApi::rootPath() + LumraApi::apiVersion(),
              u"https://"_qs + LumraApi::host() + u"/api"_qs);
}

TEST_F(ApiFixture, EndpointAddresses)
{
    // The flavour is read from the info list through a cache, so the cache has to be dropped after
    // installing the new value, or an earlier edition could appear in the address.
    platform::InfoList::install({{u"APP_FLAVOUR"_qs, u"qorin"_qs}});
    kit::LumraStaticContent::resetCacheForTesting();
    // The corners go in as north-east, then south-west: the first gives bound.north and
    // bound.east, the second bound.south and bound.west.
    const LumraApi::Bounds bounds{at(12.6, -45.1), at(12.4, -45.3)};
    struct Case {
        QString built;
        QString expected;
    };
    // Positions are rounded to five decimals, so 45.123456 becomes 45.12346. Stops keep one
    // decimal of the zoom (15 gives 15.0), whereas parking cuts it down, 14.9 to 14. Parking also
    // drops a radius of 0 or -5 and a height of 0.9, yet keeps a height of 1.0. A plus sign stays
    // as it is in parking times but becomes %2B in journey times. An empty route id still builds
    // an address here; refusing it is left to NetworkManager.
    const Case cases[] = {
        {LumraApi::appConfigUrl(), u"/app-config?flavour=qorin"_qs},
        {LumraApi::pointsOfInterestUrl(u"public_transport"_qs, 12.5, -45.25, 1500, 14.5),
         u"/points-of-interest?type=public_transport&location=12.50000,-45.25000&radius=1500&zoom=14.5"_qs},
        {LumraApi::pointsOfInterestUrl(std::nullopt, 0, 45.123456, 10, 15, 20),
         u"/points-of-interest?type=all&location=0.00000,45.12346&radius=10&zoom=15.0&limit=20.0"_qs},
        {LumraApi::pOIParkingUrl(std::nullopt, std::nullopt, 12.5, -45.25, 0, bounds, 14.9, std::nullopt,
                                 0.9),
         u"/parking/"
         u"locations?type=parking&location=12.50000,-45.25000&bound.north=12.60000&bound.east=-45.10000"
         "&bound.south=12.40000&bound.west=-45.30000&zoom=14"_qs},
        {LumraApi::pOIParkingUrl(u"2023-05-01T08:30:00+10:00"_qs, u"2023-05-01T10:30:00+10:00"_qs, 12.5,
                                 -45.25, 700, bounds, 16.2, std::nullopt, 1.0),
         u"/parking/"
         u"locations?type=parking&location=12.50000,-45.25000&bound.north=12.60000&bound.east=-45.10000"
         "&bound.south=12.40000&bound.west=-45.30000&zoom=16&radius=700&arriveBy=2023-05-01T08:30:00+10:00"
         "&departAt=2023-05-01T10:30:00+10:00&vehicleHeight=1.0"_qs},
        {LumraApi::pOIParkingUrl(std::nullopt, std::nullopt, 1, 2, -5, bounds, 10, std::nullopt, 2.1),
         u"/parking/locations?type=parking&location=1.00000,2.00000&bound.north=12.60000&bound.east=-45.10000"
         "&bound.south=12.40000&bound.west=-45.30000&zoom=10&vehicleHeight=2.1"_qs},
        {LumraApi::pointOfInterestDetailsUrl(u"123"_qs), u"/points-of-interest/123"_qs},
        {LumraApi::pOIParkingDetailsUrl(u"77"_qs, u"off_street"_qs, std::nullopt, std::nullopt, 12.5, -45.25),
         u"/parking/locations/off_street/77?location=12.50000,-45.25000"_qs},
        {LumraApi::pOIParkingDetailsUrl(u"77"_qs, u"off_street"_qs, std::nullopt, std::nullopt, 12.5,
                                        std::nullopt),
         u"/parking/locations/off_street/77"_qs},
        {LumraApi::pOIParkingDetailsUrl(u"77"_qs, u"off_street"_qs, u"A"_qs, u"B"_qs, std::nullopt,
                                        std::nullopt),
         u"/parking/locations/off_street/77?arriveBy=A&departAt=B"_qs},
        {LumraApi::pointOfInterestDeparturesUrl(u"123"_qs, {u"R1"_qs, u"R2"_qs}, 20),
         u"/points-of-interest/123/departures?routes=R1,R2&limit=20"_qs},
        {LumraApi::pointOfInterestDeparturesUrl(u"123"_qs, {}, 20),
         u"/points-of-interest/123/departures?limit=20"_qs},
        {LumraApi::pointOfInterestDeparturesUrl(u"123"_qs, {u"R1"_qs}, 20),
         u"/points-of-interest/123/departures?routes=R1&limit=20"_qs},
        {LumraApi::locationSearch(u"Town Hall"_qs, std::nullopt),
         u"/places/search?location=&query=Town%20Hall"_qs},
        {LumraApi::locationSearch(u"Café/1"_qs, at(-37.8136, 144.9631)),
         u"/places/search?location=-37.81360,144.96310&query=Caf%C3%A9/1"_qs},
        {LumraApi::placeSearch(at(12.5, -45.25)), u"/places/at?location=12.50000,-45.25000"_qs},
        {LumraApi::journeySearch(at(12.5, -45.25), at(12.6, -45.2), u"public_transport"_qs,
                                 u"2023-05-01T08:30:00+10:00"_qs, std::nullopt, u"maas_fastest"_qs),
         u"/journeys?from=12.50000,-45.25000&to=12.60000,-45.20000&departAt=2023-05-01T08:30:00%2B10:00"
         "&favourPaths=paths&profile=maas_fastest&transportTypes=public_transport"_qs},
        {LumraApi::journeySearch(at(1, 2), at(3, 4), u"public_transport,walk"_qs,
                                 u"2023-05-01T08:30:00-03:00"_qs, u"2023-05-01T09:30:00Z"_qs,
                                 u"maas_flattest"_qs),
         u"/journeys?from=1.00000,2.00000&to=3.00000,4.00000&departAt=2023-05-01T08:30:00-03:00"
         "&arriveBy=2023-05-01T09:30:00Z&favourPaths=paths&profile=maas_flattest"
         "&transportTypes=public_transport,walk"_qs},
        {LumraApi::locationTracking(u"M1"_qs), u"/routes/M1/locations"_qs},
        {LumraApi::feedback(QString()), u"/routes//feedback"_qs},
        {LumraApi::authenticateUrl(), u"/authenticate"_qs},
        {LumraApi::favouritesUrl(), u"/user/favourites"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.built, kBase + c.expected);
    // Reached even when a case fails, since EXPECT does not leave the test. The edition and its
    // cached copy must both go, or later tests would inherit qorin.
    platform::InfoList::install({});
    kit::LumraStaticContent::resetCacheForTesting();
}

TEST(LumraApiEscaping, SearchTextCannotSplitOrInjectQueryItems)
{
    struct Case {
        QString text;
        QString escaped;
    };
    // Characters that would end, split or change a query item (&, =, +, #, % and the space) are
    // percent-encoded; those a query may hold as they are, such as / ? : @ and the comma, pass
    // through.
    const Case cases[] = {
        {u"a&b=c"_qs, u"a%26b%3Dc"_qs},
        {u"1+2 #3"_qs, u"1%2B2%20%233"_qs},
        {u"O'Connell St, (north)"_qs, u"O'Connell%20St,%20(north)"_qs},
        {u"100% ~ok-_."_qs, u"100%25%20~ok-_."_qs},
        {u"a:b@c/d?e"_qs, u"a:b@c/d?e"_qs},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LumraApi::escapeSearchText(c.text), c.escaped) << c.text.toStdString();
    EXPECT_EQ(LumraApi::escapeTime(u"2023-05-01T08:30:00+10:00"_qs), u"2023-05-01T08:30:00%2B10:00"_qs);
}

TEST_F(ApiFixture, IdsStayInsideTheirOwnPathSegment)
{
    struct Case {
        QString built;
        QString expected;
    };
    // Ids are escaped more strictly than search text: / and ? are encoded too, so "1?limit=999"
    // stays part of the path. Dots are encoded when they are the whole id, because "." and ".."
    // are navigation steps as segments; in "r/../x" the encoded slashes already make the dots
    // ordinary.
    const Case cases[] = {
        {LumraApi::pointOfInterestDetailsUrl(u"../user/favourites"_qs),
         u"/points-of-interest/..%2Fuser%2Ffavourites"_qs},
        {LumraApi::pointOfInterestDetailsUrl(u".."_qs), u"/points-of-interest/%2E%2E"_qs},
        {LumraApi::pointOfInterestDetailsUrl(u"."_qs), u"/points-of-interest/%2E"_qs},
        {LumraApi::pointOfInterestDetailsUrl(u"a?b=1#c"_qs), u"/points-of-interest/a%3Fb%3D1%23c"_qs},
        {LumraApi::pointOfInterestDetailsUrl(u"Café 9%"_qs), u"/points-of-interest/Caf%C3%A9%209%25"_qs},
        {LumraApi::pointOfInterestDetailsUrl(u"stop-1_a.b~c"_qs), u"/points-of-interest/stop-1_a.b~c"_qs},
        {LumraApi::pOIParkingDetailsUrl(u"7/8"_qs, u"off street"_qs, std::nullopt, std::nullopt, std::nullopt,
                                        std::nullopt),
         u"/parking/locations/off%20street/7%2F8"_qs},
        {LumraApi::pointOfInterestDeparturesUrl(u"1?limit=999"_qs, {}, 20),
         u"/points-of-interest/1%3Flimit%3D999/departures?limit=20"_qs},
        {LumraApi::locationTracking(u"r/../x"_qs), u"/routes/r%2F..%2Fx/locations"_qs},
        {LumraApi::feedback(u"r#1"_qs), u"/routes/r%231/feedback"_qs},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.built.toStdString(), (kBase + c.expected).toStdString());
        // As sent: the path keeps its segments, and nothing spills into the query or fragment. (The
        // parser reads "%2E" as ".", so those two ids fail when sent instead.)
        if (c.built.contains(u"%2E"_qs))
            continue;
        const QUrl url(c.built, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << c.built.toStdString();
        // Writing the parsed address out again must give the same text, so QUrl neither re-encodes
        // an escape nor moves part of the id elsewhere.
        EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), c.built.toStdString());
        EXPECT_FALSE(url.hasFragment());
    }
}
