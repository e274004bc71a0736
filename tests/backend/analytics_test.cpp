/*
 * Checks what reaches the marketing, social and measurement services when analytics are set up and
 * used. Each test builds a manager over recording services, calls it, then compares the recorded
 * operations, arguments and console lines with the expected ones. Setup calls are recorded while
 * the manager is being made, so their order is checked as closely as the events sent later. The
 * app ids passed in decide whether the marketing service is started and which messages are logged.
 */
#include "backend/analytics_manager.h"
#include "backend/app_measurement_client.h"
#include "backend/marketing_analytics_client.h"
#include "backend/social_analytics_application.h"
#include "backend/social_analytics_client.h"
#include "backend/social_analytics_configuration.h"
#include "platform/console_capture.h"
#include "platform/device_info.h"
#include "platform/environment_secrets.h"
#include "platform/recording_analytics.h"

#include <QSet>
#include <gtest/gtest.h>

using backend::AdobeClient;
using backend::AnalyticsConstants;
using backend::AnalyticsManager;
using Event = backend::AnalyticsConstants::FirebaseEvent;
using Screen = backend::AnalyticsConstants::ScreenName;
using Social = backend::AnalyticsConstants::FacebookEvent;
using platform::RecordedCall;

namespace {

// The three analytics services and the device, recorded, for a scope.
struct AnalyticsFixture : ::testing::Test {
    platform::RecordingAppMeasurement measurement;
    platform::RecordingMarketingAnalytics marketing;
    platform::RecordingSocialNetworkAnalytics social;
    platform::FixedDeviceInfo device;
    platform::ConsoleCapture console;
    // Built from the recorder above it, so both the delegate and the client write to one list of
    // social calls. The fixture's members also outlive a manager held by a test body.
    backend::SocialNetworkApplicationDelegate application{social};

    std::unique_ptr<AnalyticsManager> makeManager(const QString& adobeAppId, const QString& facebookAppId)
    {
        // The clients are made in separate statements because the evaluation order of arguments
        // within one call is unspecified, and the tests check the order of setup.
        auto adobe = std::make_unique<AdobeClient>(marketing, device, adobeAppId);
        auto facebook = std::make_unique<backend::FacebookClient>(
            application, social, backend::FacebookConfigurationClient(facebookAppId));
        return std::make_unique<AnalyticsManager>(std::move(adobe), std::move(facebook),
                                                  std::make_unique<backend::FirebaseClient>(measurement));
    }
};

} // namespace

TEST_F(AnalyticsFixture, CaptureBuildsParametersOnlyFromWhatIsGiven)
{
    auto manager = makeManager(QString(), QString());
    struct Case {
        std::optional<QString> label;
        std::optional<qint64> count;
        std::optional<QVariantMap> parameters;
    };
    // Absent and empty differ: no label and no count gives no parameter map at all, while an empty
    // label or a count of 0 is still sent under its key.
    const Case cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {u""_qs, std::nullopt, QVariantMap{{u"button_label"_qs, u""_qs}}},
        {u"ROUTE"_qs, std::nullopt, QVariantMap{{u"button_label"_qs, u"ROUTE"_qs}}},
        {std::nullopt, 0, QVariantMap{{u"number_of_routes_returned"_qs, qint64(0)}}},
        {u"Go"_qs, 4,
         QVariantMap{{u"button_label"_qs, u"Go"_qs}, {u"number_of_routes_returned"_qs, qint64(4)}}},
    };
    for (const auto& c : cases)
        manager->captureFirebaseEvent(Event::routes_returned_calculated, c.label, c.count);

    // Must stop the test on a mismatch, since the loop below uses the event's index to read the
    // cases array.
    ASSERT_EQ(measurement.events().size(), qsizetype(std::size(cases)));
    for (qsizetype i = 0; i < measurement.events().size(); ++i) {
        const auto& event = measurement.events().at(i);
        EXPECT_EQ(event.name, u"routes_returned_calculated"_qs);
        EXPECT_EQ(event.parameters, cases[i].parameters) << "case " << i;
        // QVariant compares numbers across integer types, so the map comparison alone would accept
        // a plain int; the type is checked separately.
        if (cases[i].count) {
            EXPECT_EQ(event.parameters->value(u"number_of_routes_returned"_qs).typeId(), QMetaType::LongLong);
        }
    }
    // Each capture logs one line holding only the event name, whatever parameters it has, so five
    // cases give five identical lines.
    EXPECT_EQ(console.lines().count(u"AnalyticsManager: captureFirebaseEvent: routes_returned_calculated"_qs),
              qsizetype(std::size(cases)));
}

TEST_F(AnalyticsFixture, NamesAreSentExactlyAsTheVocabularyHasThem)
{
    QSet<QString> events;
    // The cast relies on the enumerators running from 0 to the count minus one. The set drops
    // duplicates, so a size of 41 shows that no two events share a name; adding an event means
    // raising this number.
    for (int i = 0; i < AnalyticsConstants::firebaseEventCount; ++i)
        events.insert(AnalyticsConstants::rawValue(static_cast<Event>(i)));
    EXPECT_EQ(events.size(), 41);
    EXPECT_EQ(AnalyticsConstants::rawValue(Event::onboarding_screens_skipped),
              u"onboarding_screens_skipped"_qs);
    EXPECT_EQ(AnalyticsConstants::rawValue(Event::PT_see_trip_details_tapped),
              u"PT_see_trip_details_tapped"_qs);
    EXPECT_EQ(AnalyticsConstants::rawValue(Event::notifications_opened), u"notifications_opened"_qs);

    QSet<QString> screens;
    // Works like the event loop, with the shared prefix checked for each screen as well.
    for (int i = 0; i < AnalyticsConstants::screenNameCount; ++i) {
        const QString name = AnalyticsConstants::value(static_cast<Screen>(i));
        EXPECT_TRUE(name.startsWith(u"lumra:"_qs)) << name.toStdString();
        screens.insert(name);
    }
    EXPECT_EQ(screens.size(), 19);
    EXPECT_EQ(AnalyticsConstants::value(Screen::splashHome), u"lumra:splash:home"_qs);
    EXPECT_EQ(AnalyticsConstants::value(Screen::mapPoiTimetable), u"lumra:map:poi_timetable"_qs);
    EXPECT_EQ(AnalyticsConstants::value(Screen::bikeRouteResult), u"lumra:bike_route_result"_qs);
    EXPECT_EQ(AnalyticsConstants::rawValue(Social::PT_returned_routes_tapped),
              u"PT_returned_routes_tapped"_qs);
}

TEST_F(AnalyticsFixture, MarketingServiceIsSetUpWhenTheManagerIsMade)
{
    device.advertisingTrackingEnabled = true;
    device.advertisingId = u"A1B2C3D4-0000-4000-8000-000000000001"_qs;
    auto manager = makeManager(u"launch-id"_qs, u"123"_qs);

    using Ext = platform::MarketingAnalytics::Extension;
    const QStringList extensions{platform::MarketingAnalytics::extensionName(Ext::Personalisation),
                                 platform::MarketingAnalytics::extensionName(Ext::Assurance),
                                 platform::MarketingAnalytics::extensionName(Ext::Analytics),
                                 platform::MarketingAnalytics::extensionName(Ext::VisitorIdentity),
                                 platform::MarketingAnalytics::extensionName(Ext::Lifecycle),
                                 platform::MarketingAnalytics::extensionName(Ext::Signals),
                                 platform::MarketingAnalytics::extensionName(Ext::UserProfile)};
    // The order is part of the expectation: the app id and advertising id are set and the
    // extensions registered before the service starts.
    const platform::RecordedCalls expected{
        {u"setLogLevel"_qs, {0}},
        {u"configure"_qs, {u"launch-id"_qs}},
        {u"setAdvertisingIdentifier"_qs, {device.advertisingId}},
        {u"registerExtensions"_qs, {extensions}},
        {u"start"_qs, {}},
    };
    // Exactly five calls also shows that the lifecycle has not begun yet, as start is still
    // waiting to finish.
    ASSERT_EQ(marketing.calls().size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(marketing.calls().at(i).operation, expected.at(i).operation);
    // Operation names are compared for all five calls, arguments only for configure and
    // setAdvertisingIdentifier.
    EXPECT_EQ(marketing.calls().at(1), expected.at(1));
    EXPECT_EQ(marketing.calls().at(2), expected.at(2));

    // The lifecycle begins once the service has started.
    ASSERT_TRUE(marketing.finishStart());
    EXPECT_EQ(marketing.calls().last().operation, u"lifecycleStart"_qs);

    manager->trackScreen(Screen::searchHome);
    manager->trackState(u"lumra:webview:home"_qs, std::nullopt);
    // A screen is turned into its vocabulary name, while a state given as text goes through
    // unchanged; both end up in one list in call order.
    EXPECT_EQ(marketing.trackedStates(), (QStringList{u"lumra:search:home"_qs, u"lumra:webview:home"_qs}));
}

TEST_F(AnalyticsFixture, WithoutAMarketingAppIdTheServiceIsNeverStartedButStillGetsStates)
{
    auto manager = makeManager(QString(), u"123"_qs);
    // The message is logged while the manager is being made, before anything is tracked.
    EXPECT_EQ(console.lines().count(QString::fromLatin1(AdobeClient::missingAppIdMessage)), 1);
    EXPECT_TRUE(marketing.calls().isEmpty());

    manager->trackScreen(Screen::signIn);
    manager->trackScreen(Screen::signUp);
    EXPECT_EQ(marketing.trackedStates(), (QStringList{u"lumra:signin"_qs, u"lumra:signup"_qs}));
    // Still one after two screens, so the missing id is reported once and not for each state.
    EXPECT_EQ(console.lines().count(QString::fromLatin1(AdobeClient::missingAppIdMessage)), 1);
}

TEST_F(AnalyticsFixture, WithTrackingOffTheAdvertisingIdIsEmptyAfterTheServiceLogLine)
{
    device.advertisingTrackingEnabled = false;
    // The returned manager is destroyed at the end of this statement; the calls checked below were
    // recorded by the fixture, which lives on.
    makeManager(u"launch-id"_qs, u"123"_qs);
    const auto operations = platform::operationsOf(marketing.calls());
    const auto logAt = operations.indexOf(u"log"_qs);
    const auto idAt = operations.indexOf(u"setAdvertisingIdentifier"_qs);
    // indexOf gives -1 when the operation is absent, so these two asserts prove the order and also
    // make both indexes valid for the lookups that follow.
    ASSERT_GE(logAt, 0);
    ASSERT_GT(idAt, logAt);
    EXPECT_EQ(marketing.calls().at(logAt),
              (RecordedCall{
                  u"log"_qs,
                  {2, u"AnalyticsManager"_qs, QString::fromLatin1(AdobeClient::trackingDisabledMessage)}}));
    // The call is still made with tracking off, carrying an empty id instead of being left out.
    EXPECT_EQ(marketing.calls().at(idAt), (RecordedCall{u"setAdvertisingIdentifier"_qs, {QString()}}));
}

TEST_F(AnalyticsFixture, SocialNetworkIsConfiguredThenLogsAppEvents)
{
    auto manager = makeManager(QString(), u"4711"_qs);
    manager->trackEvent(Social::create_account_tapped);
    // The URL scheme suffix is "fb" followed by the app id, so 4711 becomes fb4711. Initialising
    // comes after all three settings, and the event comes last.
    const platform::RecordedCalls expected{
        {u"setAppId"_qs, {u"4711"_qs}},
        {u"setDisplayName"_qs, {u"lumra"_qs}},
        {u"setUrlSchemeSuffix"_qs, {u"fb4711"_qs}},
        {u"initialise"_qs, {}},
        {u"logAppEvent"_qs, {u"create_account_tapped"_qs}},
    };
    EXPECT_EQ(social.calls(), expected);

    // Clearing both recorders makes index 2 below count from the second manager's own calls.
    social.clear();
    console.clear();
    makeManager(QString(), QString());
    // With no app id the social service is still configured, and the suffix shrinks to the bare
    // "fb".
    EXPECT_EQ(social.calls().at(2), (RecordedCall{u"setUrlSchemeSuffix"_qs, {u"fb"_qs}}));
    EXPECT_TRUE(console.lines().contains(
        QString::fromLatin1(backend::FacebookConfigurationClient::missingAppIdMessage)));
}

TEST_F(AnalyticsFixture, TheAppsManagerMakesItsClientsInOrder)
{
    // Takes the app ids from the build's settings instead of the test, so the checks below must
    // hold whether or not the build supplies them.
    const auto made =
        AnalyticsManager::withBuildSettings(marketing, device, application, social, measurement);
    AnalyticsManager& shared = *made;
    // The marketing service is set up (or refused) before the social service.
    const QString marketingStep = QString(EnvironmentSecrets::AdobeAppID).isEmpty()
                                      ? QString::fromLatin1(AdobeClient::missingAppIdMessage)
                                      : u"configure"_qs;
    // The marketing step leaves its trace in a different place in each case: a console line when
    // the id is empty, a recorded configure call otherwise.
    if (QString(EnvironmentSecrets::AdobeAppID).isEmpty())
        EXPECT_EQ(console.lines().count(marketingStep), 1);
    else
        EXPECT_EQ(platform::operationsOf(marketing.calls()).count(marketingStep), 1);
    EXPECT_EQ(
        platform::operationsOf(social.calls()),
        (QStringList{u"setAppId"_qs, u"setDisplayName"_qs, u"setUrlSchemeSuffix"_qs, u"initialise"_qs}));
    EXPECT_EQ(social.calls().first().arguments, QVariantList{QString(EnvironmentSecrets::FacebookAppID)});
    // The two services record into separate lists, which can't be ordered against each other. Only
    // when both ids are empty do both leave a message in the same console, where the positions can
    // be compared.
    if (QString(EnvironmentSecrets::AdobeAppID).isEmpty() &&
        QString(EnvironmentSecrets::FacebookAppID).isEmpty()) {
        const qsizetype adobeAt =
            console.lines().indexOf(QString::fromLatin1(AdobeClient::missingAppIdMessage));
        const qsizetype facebookAt = console.lines().indexOf(
            QString::fromLatin1(backend::FacebookConfigurationClient::missingAppIdMessage));
        ASSERT_GE(adobeAt, 0);
        // A missing social message would give -1 and fail here too.
        EXPECT_GT(facebookAt, adobeAt);
    }

    shared.trackEvent(Event::settings_tapped, QVariantMap{{u"k"_qs, 1}});
    // The overload taking a measurement event sends name and parameters on unchanged. A size of 1
    // also shows that making the manager logged no event of its own.
    ASSERT_EQ(measurement.events().size(), 1);
    EXPECT_EQ(measurement.events().first(),
              (platform::RecordingAppMeasurement::Event{u"settings_tapped"_qs, QVariantMap{{u"k"_qs, 1}}}));
}
