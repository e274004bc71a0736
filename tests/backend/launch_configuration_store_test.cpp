/*
 * Checks the store that fetches a launch configuration and decides from it whether the running app
 * version may be used. The store fetches as soon as it is built, so a test queues its result in
 * ScriptedConfigurations first, then builds the store and runs the scheduler to let the outcome
 * in. The tests cover the version comparison and the gate built on it, the order in which an
 * outcome is published, failure and retry, and the console account of a configuration.
 */
#include "backend/launch_configuration_store.h"

#include "platform/console_capture.h"
#include "rx/fail.h"
#include "rx/just.h"
#include "rx/virtual_scheduler.h"

#include <QFile>
#include <gtest/gtest.h>

#include <deque>

using backend::APIError;
using backend::BackendError;
using backend::LaunchConfigurationStore;
using Reason = backend::LaunchConfigurationStore::ConfigurationFailureReason;
using model::LaunchConfiguration;

namespace {

// Answers each fetch with the next scripted result, settled at once; the store moves it to the main loop.
struct ScriptedConfigurations : backend::LaunchConfigurationDataSource {
    // Needs one entry for each fetch to come, queued before it happens, since taking the front of
    // an empty deque is undefined.
    std::deque<std::variant<LaunchConfiguration, BackendError>> results;
    int fetches = 0;

    rx::Publisher<LaunchConfiguration, BackendError> fetchLaunchConfiguration() override
    {
        ++fetches;
        // Copied out before the pop, which destroys the queued entry.
        auto next = results.front();
        results.pop_front();
        if (auto* c = std::get_if<LaunchConfiguration>(&next))
            return rx::Just<LaunchConfiguration, BackendError>(*c);
        return rx::Fail<LaunchConfiguration, BackendError>(std::get<BackendError>(next));
    }
};

// Sets just the two fields the version gate reads; the rest of the configuration keeps its
// defaults.
LaunchConfiguration config(QString minVersion, QStringList denylist = {})
{
    LaunchConfiguration c;
    c.ios.minVersion = std::move(minVersion);
    c.ios.denylist = std::move(denylist);
    return c;
}

LaunchConfiguration fixtureConfiguration()
{
    // LUMRA_FIXTURES_DIR has to be a string literal, because it is joined to the rest of the path
    // at compile time.
    QFile file(QStringLiteral(LUMRA_FIXTURES_DIR "/app-config/lumra.json"));
    file.open(QIODevice::ReadOnly);
    const QByteArray bytes = file.readAll();
    auto decoded = model::decode<LaunchConfiguration>(bytes);
    EXPECT_TRUE(decoded.ok());
    return decoded.value();
}

struct StoreFixture : ::testing::Test {
    rx::VirtualScheduler scheduler;
    // Declared after the scheduler it refers to, so it is destroyed before it. A store local to a
    // test goes before all of these members.
    rx::ScopedMainScheduler main{scheduler};
    platform::ConsoleCapture console;
    ScriptedConfigurations source;
};

} // namespace

TEST_F(StoreFixture, VersionGate)
{
    // An empty build means the app has no build number; an empty reason goes with an allowed
    // version.
    struct Case {
        const char* version;
        std::optional<QString> build;
        const char* minVersion;
        QStringList denylist;
        bool allowed;
        std::optional<Reason> reason;
    };
    const Case cases[] = {
        {"3.2.1", u"457"_qs, "3.2.1", {}, true, std::nullopt},
        {"3.2.1", u"457"_qs, "3.2.1.457", {}, true, std::nullopt},
        {"3.2.1", u"457"_qs, "3.2.1.458", {}, false, Reason::versionToLow},
        {"3.2.9", u"500"_qs, "3.2.10", {}, false, Reason::versionToLow},
        {"3.2.10", u"1"_qs, "3.2.9", {}, true, std::nullopt},
        {"3.2.1", u"457"_qs, "1.0", {u"3.2.1.457"_qs}, false, Reason::disallowedVersion},
        {"3.2.1", u"457"_qs, "9.0", {u"3.2.1.457"_qs}, false, Reason::disallowedVersion},
        {"3.2.1", u"457"_qs, "1.0", {u"3.2.1"_qs}, true, std::nullopt},
        {"3.2.1", std::nullopt, "3.2.1.0", {u"3.2.1.1"_qs}, true, std::nullopt},
        {"3.2.1", u"0"_qs, "1.0", {u"3.2.1.0"_qs}, false, Reason::disallowedVersion},
        {"3.2.1", std::nullopt, "3.2.1.1", {}, false, Reason::versionToLow},
        {"3.2.1", u"457"_qs, "", {}, true, std::nullopt},
        {"3.2.1", u"457"_qs, "3.2.1.0457", {}, true, std::nullopt},
        {"3.2.1", u"457"_qs, "3.2.1.457a", {}, false, Reason::versionToLow},
        {"3.2.1", u"457"_qs, "3.2.1-beta", {}, true, std::nullopt},
        {"10.0", u"1"_qs, "9.99999999999999999999", {}, true, std::nullopt},
        {"9.0", u"1"_qs, "10", {}, false, Reason::versionToLow},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.version) + " build " + c.build.value_or(u"none"_qs).toStdString() +
                     " min " + c.minVersion);
        source.results.push_back(config(QString::fromLatin1(c.minVersion), c.denylist));
        // Building the store takes the result queued just above, which keeps each case to its own
        // configuration.
        LaunchConfigurationStore store(source, QString::fromLatin1(c.version), c.build);
        scheduler.runUntilIdle();
        ASSERT_TRUE(store.hasCompleted());
        EXPECT_EQ(store.meetsRequirements(), c.allowed);
        EXPECT_EQ(store.requirementFailureReason(), c.reason);
    }
}

TEST(VersionOrder, RunsOfDigitsCompareByValue)
{
    struct Case {
        const char* a;
        const char* b;
        int order;
    };
    const Case cases[] = {
        {"3.2.10", "3.2.9.500", 1},
        {"3.2.1", "3.2.1.457", -1},
        {"", "1", -1},
        {"1.2", "1.2", 0},
        {"a", "B", 1},
        {"1.02", "1.2", 0},
        {"2.0", "10.0", -1},
        {"1.a", "1.1", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(
            LaunchConfigurationStore::compareVersions(QString::fromLatin1(c.a), QString::fromLatin1(c.b)),
            c.order)
            << c.a << " vs " << c.b;
        // Swapping the two sides must flip the sign, and equal versions stay at 0.
        EXPECT_EQ(
            LaunchConfigurationStore::compareVersions(QString::fromLatin1(c.b), QString::fromLatin1(c.a)),
            -c.order);
    }
}

TEST_F(StoreFixture, CreatingFetchesAndTheOutcomeArrivesOnALaterTurnValueFirst)
{
    source.results.push_back(fixtureConfiguration());
    LaunchConfigurationStore store(source, u"2.3.1"_qs, u"140"_qs);
    EXPECT_EQ(source.fetches, 1);
    EXPECT_EQ(store.versionAndBuildNoString(), u"2.3.1.140"_qs);
    // The source has its result ready at once, but the store must hold it back until the main
    // scheduler runs, so that watchers can still connect after construction.
    EXPECT_FALSE(store.hasCompleted());

    // Watchers of hasCompleted already find the verdict.
    std::optional<std::pair<bool, std::optional<Reason>>> seenAtCompletion;
    QObject::connect(&store, &LaunchConfigurationStore::hasCompletedChanged, [&] {
        seenAtCompletion = {store.meetsRequirements(), store.requirementFailureReason()};
    });
    scheduler.runUntilIdle();
    ASSERT_TRUE(store.hasCompleted());
    EXPECT_EQ(seenAtCompletion, std::make_pair(false, std::optional<Reason>(Reason::disallowedVersion)));
    EXPECT_FALSE(store.error());
    ASSERT_GE(console.lines().size(), 2);
    EXPECT_EQ(console.lines().at(0), u"Loaded Launch Config"_qs);
    EXPECT_EQ(console.lines().at(1), u"LaunchConfiguration("_qs) << "the account is written line by line";
    EXPECT_TRUE(console.lines().contains(u")"_qs));

    // The values of the fixture.
    EXPECT_EQ(store.defaultZoomLevel(), 14.5);
    EXPECT_EQ(store.searchPaddingPercent(), 0.5);
    EXPECT_EQ(store.requeryPaddingTolerancePercent(), 0.6);
    EXPECT_EQ(store.minimumPollingIntervalSec(), 45);
    EXPECT_EQ(store.gpsUpdateDistanceMeters(), 7.5);
    EXPECT_TRUE(store.isTurnByTurnEnabled());
    ASSERT_TRUE(store.turnByTurn());
    EXPECT_EQ(store.turnByTurn()->zoom, 17);
}

TEST_F(StoreFixture, AFailureKeepsWhatWasKnownAndARetryFetchesAgain)
{
    source.results.push_back(BackendError(APIError::badData()));
    LaunchConfigurationStore store(source, u"2.3.1"_qs, std::nullopt);
    scheduler.runUntilIdle();
    EXPECT_TRUE(store.hasCompleted());
    // A failed first fetch completes with neither permission nor a reason for refusal; the error
    // is what tells it apart from a refused version.
    EXPECT_FALSE(store.meetsRequirements());
    EXPECT_FALSE(store.requirementFailureReason());
    ASSERT_TRUE(store.error());
    EXPECT_EQ(store.error()->apiError()->kind(), APIError::Kind::badData);
    EXPECT_EQ(console.lines().last(), u"Error : APIError.badData"_qs);

    // Nothing configured: every feature off, the built-in values.
    const backend::FeaturesConfiguration& features = store;
    EXPECT_FALSE(features.isParkingEnabled() || features.isTurnByTurnEnabled() ||
                 features.isFavouritesEnabled() || features.isOffersAndDiscountsEnabled());
    EXPECT_FALSE(features.turnByTurn());
    EXPECT_EQ(store.defaultZoomLevel(), 14);
    EXPECT_EQ(store.searchPaddingPercent(), 0.7);
    EXPECT_EQ(store.requeryPaddingTolerancePercent(), 0.7);
    // These two have no built-in value and stay empty until a configuration supplies them.
    EXPECT_FALSE(store.minimumPollingIntervalSec());
    EXPECT_FALSE(store.gpsUpdateDistanceMeters());

    // The shell's retry clears the outcome itself; the store clears nothing.
    LaunchConfiguration allowed = config(u"2.0"_qs);
    allowed.features = LaunchConfiguration::Feature{};
    // Being present is enough to switch a feature on: parking has an otherwise default entry,
    // favourites has none and stays off.
    allowed.features->parking = LaunchConfiguration::Parking{};
    source.results.push_back(allowed);
    store.setHasCompleted(false);
    store.setMeetsRequirements(false);
    store.setError(std::nullopt);
    store.fetchConfiguration();
    scheduler.runUntilIdle();
    EXPECT_TRUE(store.hasCompleted());
    EXPECT_TRUE(store.meetsRequirements());
    EXPECT_FALSE(store.error());
    EXPECT_TRUE(store.isParkingEnabled());
    EXPECT_FALSE(store.isFavouritesEnabled());

    // A later failure keeps the configuration and the verdict.
    source.results.push_back(BackendError(platform::UrlError(platform::UrlError::Cancelled)));
    store.fetchConfiguration();
    scheduler.runUntilIdle();
    EXPECT_TRUE(store.error()->isCancelledURLError());
    EXPECT_TRUE(store.meetsRequirements());
    EXPECT_TRUE(store.isParkingEnabled());
}

TEST_F(StoreFixture, AStoreGoneBeforeTheAnswerDoesNothingButLog)
{
    source.results.push_back(config(u"1.0"_qs));
    {
        // The fetch has been made by the end of this block, but its outcome is still waiting on
        // the scheduler when the store is destroyed.
        LaunchConfigurationStore store(source, u"2.0"_qs, std::nullopt);
    }
    scheduler.runUntilIdle();
    EXPECT_TRUE(console.lines().isEmpty()) << "its subscription went with it";
}

// The account of a configuration quotes the server's texts escaped, each of its lines a console line.
TEST_F(StoreFixture, TheServersTextsInTheConfigurationsAccountAreEscaped)
{
    LaunchConfiguration c = config(QString::fromUtf8("1.0\x1b[2J"), {u"2.0\nForged line"_qs});
    // The three bytes are U+202E in UTF-8, which reverses the direction of the text after it; with
    // the carriage return it could disguise a console line.
    c.id = QString::fromUtf8("cfg\r\xE2\x80\xAE");
    source.results.push_back(c);
    LaunchConfigurationStore store(source, u"2.3.1"_qs, u"140"_qs);
    scheduler.runUntilIdle();
    // The raw string holds real backslashes, and a whole console line has to match. Had a control
    // character been written as it is, or had the newline in the denylist entry split the line,
    // neither expected line would be found.
    EXPECT_TRUE(console.lines().contains(uR"(  id: "cfg\r\u202e")"_qs))
        << console.lines().join('|').toStdString();
    EXPECT_TRUE(console.lines().contains(
        uR"(  ios: currentVersion nil, minVersion "1.0\u001b[2J", denylist [2.0\nForged line])"_qs))
        << console.lines().join('|').toStdString();
}
