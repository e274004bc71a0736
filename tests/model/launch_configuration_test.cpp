/*
 * Checks how configuration JSON becomes a LaunchConfiguration and what its accessors answer. One
 * test reads a whole body from a fixture; the others append members to the shared minimal text and
 * decode the result through config(). Between them they pin down which members must be present,
 * how null and wrong types are treated, when a feature switch counts as on, and the lower bound of
 * the polling interval.
 */
#include "canonical.h"
#include "model/launch_configuration.h"

#include <gtest/gtest.h>

using namespace model;

namespace {

// Bare members without the outer braces, so a test can append more after a comma; config() adds
// the braces. Both minVersion and denylist are needed, as an ios object lacking either fails to
// decode.
const QByteArray minimal = R"("ios": {"minVersion": "1.0", "denylist": []})";

Decoded<LaunchConfiguration> config(const QByteArray& members)
{
    return decode<LaunchConfiguration>("{" + members + "}");
}

TEST(LaunchConfiguration, DecodesTheGoldenConfiguration)
{
    const auto c = decode<LaunchConfiguration>(canonical::readFixture("app-config/lumra.json"));
    ASSERT_TRUE(c.ok()) << c.error().description().toStdString();
    canonical::expectGolden(canonical::of(c.value()), "app-config/lumra.expected.json");
    EXPECT_TRUE(c->isTurnByTurnEnabled());
    EXPECT_TRUE(c->isParkingEnabled());
    EXPECT_TRUE(c->isFavouritesEnabled()); // false is a value: the switch is on
    EXPECT_FALSE(c->isOffersAndDiscountsEnabled());
    EXPECT_EQ(c->pollingIntervalSec(), 45);
}

TEST(LaunchConfiguration, MinimalBodyHasEveryFeatureOff)
{
    const auto c = config(minimal);
    ASSERT_TRUE(c.ok());
    EXPECT_FALSE(c->features);
    EXPECT_FALSE(c->isParkingEnabled());
    EXPECT_FALSE(c->defaultZoomLevel);
    EXPECT_EQ(c->pollingIntervalSec(), 30);
}

TEST(LaunchConfiguration, RulesTable)
{
    struct Case {
        const char* label;
        QByteArray members;
        bool ok;
    };
    // A wrong type fails the whole decode even for an optional member: 12.5 and "45" are both
    // refused as a polling interval. Null counts as not given, so id and features may be null.
    const Case cases[] = {
        {"no ios", R"("id": "x")", false},
        {"ios without minVersion", R"("ios": {"denylist": []})", false},
        {"ios without denylist", R"("ios": {"minVersion": "1.0"})", false},
        {"polling fraction", minimal + R"(, "minimumPollingIntervalSec": 12.5)", false},
        {"polling text", minimal + R"(, "minimumPollingIntervalSec": "45")", false},
        {"zoom as text", minimal + R"(, "defaultZoomLevel": "14")", false},
        {"id null", minimal + R"(, "id": null)", true},
        {"other platform beside ios", minimal + R"(, "android": {"anything": 1})", true},
        {"feedback without reasonCodes", minimal + R"(, "features": {"turnByTurn": {"feedback": {}}})",
         false},
        {"reason without description",
         minimal + R"(, "features": {"turnByTurn": {"feedback": {"reasonCodes": [{"code": "A"}]}}})", false},
        {"turnByTurn zoom as text", minimal + R"(, "features": {"turnByTurn": {"zoom": "17"}})", false},
        {"features null", minimal + R"(, "features": null)", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(config(c.members).ok(), c.ok);
    }
}

TEST(LaunchConfiguration, SwitchesAreOnForAnyValueButNull)
{
    struct Case {
        const char* value;
        bool on;
    };
    for (const Case c : {Case{"{}", true}, Case{"true", true}, Case{"false", true}, Case{"0", true},
                         Case{"\"no\"", true}, Case{"null", false}}) {
        SCOPED_TRACE(c.value);
        // The value is spliced in as raw JSON, so "no" keeps its quotes and arrives as text.
        const auto parking = config(minimal + R"(, "features": {"parking": )" + c.value + "}");
        ASSERT_TRUE(parking.ok());
        EXPECT_EQ(parking->isParkingEnabled(), c.on);
        EXPECT_FALSE(parking->isTurnByTurnEnabled());
        // turnByTurn has fields of its own, yet a value that is not an object, such as 0, must
        // still decode and count as on.
        const auto guidance = config(minimal + R"(, "features": {"turnByTurn": )" + c.value + "}");
        ASSERT_TRUE(guidance.ok());
        EXPECT_EQ(guidance->isTurnByTurnEnabled(), c.on);
    }
    // An empty object is enough for turnByTurn to exist; its optional fields stay unset.
    const auto defaults = config(minimal + R"(, "features": {"turnByTurn": {}})");
    ASSERT_TRUE(defaults->features->turnByTurn);
    EXPECT_FALSE(defaults->features->turnByTurn->tilt);
    EXPECT_FALSE(defaults->features->turnByTurn->feedback);
}

TEST(LaunchConfiguration, PollingIntervalNeverBelowThirtySeconds)
{
    // A smaller interval is raised to the bound, so 10 becomes 30, while 45 is kept.
    EXPECT_EQ(config(minimal + R"(, "minimumPollingIntervalSec": 10)")->pollingIntervalSec(), 30);
    EXPECT_EQ(config(minimal + R"(, "minimumPollingIntervalSec": 45)")->pollingIntervalSec(), 45);
}

} // namespace
