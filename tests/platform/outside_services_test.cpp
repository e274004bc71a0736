#include "platform/bug_reporting.h"
#include "platform/console_analytics.h"
#include "platform/console_capture.h"
#include "platform/console_push_notifications.h"
#include "platform/in_app_messaging.h"
#include "platform/recording_in_app_messaging.h"
#include "platform/recording_push_notifications.h"
#include "rx/virtual_scheduler.h"

#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace platform;

TEST(NotificationAuthorizationOptions, CarryThePlatformBits)
{
    // Five options give five separate bits: 1 + 2 + 4 + 32 + 64 = 103. A changed enum value or two
    // options sharing a bit would alter the sum.
    const NotificationAuthorizationOptions all =
        NotificationAuthorizationOption::Badge | NotificationAuthorizationOption::Sound |
        NotificationAuthorizationOption::Alert |
        NotificationAuthorizationOption::ProvidesAppNotificationSettings |
        NotificationAuthorizationOption::Provisional;
    EXPECT_EQ(all.toInt(), 103);
}

TEST(ConsolePushNotifications, GrantsOnALaterTurnAndRegistersWithADeviceToken)
{
    rx::VirtualScheduler scheduler;
    // Makes the virtual scheduler the main one for this scope. It is declared after the scheduler,
    // so it is destroyed first and never refers to a dead one.
    rx::ScopedMainScheduler main(scheduler);
    ConsoleCapture console;

    // Overrides just the token callback; the other delegate methods keep their base-class
    // defaults.
    struct Delegate : PushNotificationDelegate {
        QList<QByteArray> tokens;
        void didRegisterForRemoteNotifications(const QByteArray& token) override { tokens.append(token); }
    } delegate;
    ConsolePushNotifications push;
    push.setDelegate(&delegate);

    // The outer optional tells whether the callback ran at all, the inner one whether it carried
    // an error.
    std::optional<std::pair<bool, std::optional<PushError>>> answer;
    push.requestAuthorization(NotificationAuthorizationOption::Alert | NotificationAuthorizationOption::Badge,
                              [&](bool granted, const std::optional<PushError>& error) {
                                  answer = {granted, error};
                              });
    push.registerForRemoteNotifications();
    // Both requests are only queued at this point; an answer given inside the call itself would
    // fail these two checks.
    EXPECT_FALSE(answer);
    EXPECT_TRUE(delegate.tokens.isEmpty());
    scheduler.runUntilIdle();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->first);
    EXPECT_FALSE(answer->second);
    ASSERT_EQ(delegate.tokens.size(), 1);
    EXPECT_EQ(delegate.tokens[0].size(), 32);

    // Gone before the turn: the delegate hears nothing.
    auto gone = std::make_unique<ConsolePushNotifications>();
    gone->setDelegate(&delegate);
    gone->registerForRemoteNotifications();
    // Destroys the service while its registration is still queued. The queued work must then do
    // nothing, so the token count stays at the 1 from the first half of the test.
    gone.reset();
    scheduler.runUntilIdle();
    EXPECT_EQ(delegate.tokens.size(), 1);
}

TEST(RecordingPushNotifications, AnswersInOrderAndReportsWhatTheDelegateCompletedWith)
{
    RecordingPushNotifications push;
    QList<bool> answers;
    push.requestAuthorization(NotificationAuthorizationOption::Alert,
                              [&](bool g, const auto&) { answers.append(g); });
    push.requestAuthorization(NotificationAuthorizationOption::Sound,
                              [&](bool g, const auto&) { answers.append(g); });
    // Waiting requests are answered oldest first: false goes to the Alert request, true to the
    // Sound one. The third call finds none waiting and returns false.
    EXPECT_TRUE(push.answerAuthorization(false));
    EXPECT_TRUE(push.answerAuthorization(true, PushError{"domain", 1, "failed"}));
    EXPECT_FALSE(push.answerAuthorization(true));
    EXPECT_EQ(answers, (QList<bool>{false, true}));
    // The options are recorded as their raw integer, and Alert alone is 4.
    EXPECT_EQ(push.calls()[0], (RecordedCall{"requestAuthorization", {4}}));

    EXPECT_FALSE(push.deliverRemoteNotification({})); // no delegate
    PushNotificationDelegate defaults;
    push.setDelegate(&defaults);
    // A delegate that overrides nothing still completes each call: NoData for a remote
    // notification, no presentation options, and true for an answered notification.
    EXPECT_EQ(push.deliverRemoteNotification({{"k", 1}}), BackgroundFetchResult::NoData);
    EXPECT_EQ(push.presentNotification({}), NotificationPresentationOptions{});
    EXPECT_TRUE(push.answerNotification({}));
}

TEST(ConsoleMarketingAnalytics, AddsTheVisitorIdOnlyOnceConfigured)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    ConsoleCapture console;
    ConsoleMarketingAnalytics marketing;
    const QUrl partner("https://partner.example/offer?ref=app&x=1");

    QList<QUrl> results;
    marketing.appendVisitorIdentifiers(partner, [&](const QUrl& url) { results.append(url); });
    EXPECT_TRUE(results.isEmpty());
    // Runs the first request to its end before configure(), so its result clearly belongs to the
    // unconfigured state: the URL comes back unchanged, though still on a later turn.
    scheduler.runUntilIdle();
    marketing.configure("app-id");
    marketing.appendVisitorIdentifiers(partner, [&](const QUrl& url) { results.append(url); });
    scheduler.runUntilIdle();

    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(results[0], partner);
    // Parsing the query checks that the partner's own parameters survive beside the added one,
    // without depending on their order.
    const QUrlQuery query(results[1]);
    EXPECT_EQ(query.queryItemValue("ref"), "app");
    EXPECT_EQ(query.queryItemValue("x"), "1");
    EXPECT_EQ(query.queryItemValue("visitorId"), marketing.visitorId());

    bool started = false;
    marketing.start([&] { started = true; });
    // Start also completes on a later turn, even though the service is already configured.
    EXPECT_FALSE(started);
    scheduler.runUntilIdle();
    EXPECT_TRUE(started);
}

TEST(ConsoleBugReporting, KeepsTheTokenOffTheConsoleAndStaysOffWithoutOne)
{
    ConsoleCapture console;
    ConsoleBugReporting off;
    off.start("", 2);
    off.showReportScreen();
    EXPECT_FALSE(off.isStarted());

    ConsoleBugReporting on;
    on.start("0123456789abcdef0123456789abcdef", 2);
    EXPECT_TRUE(on.isStarted());
    // Searches for half of the token, which is the same 16 characters twice, so printing either
    // half alone would fail too. The captured lines are shown on failure.
    EXPECT_FALSE(console.lines().join('\n').contains("0123456789abcdef"))
        << console.lines().join('\n').toStdString();
}

TEST(ConsoleInAppMessaging, ShowingAndHidingPostWindowEventsOnLaterTurns)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    ConsoleCapture console;
    ConsoleInAppMessaging messaging;
    QList<MessengerWindowEvent> events;
    // The handle keeps the observer subscribed until it is cancelled near the end of the test.
    auto observation = messaging.observeWindow([&](MessengerWindowEvent e) { events.append(e); });

    // Never configured: hiding is harmless and articles show nothing.
    messaging.hideMessenger();
    messaging.presentHelpArticle("6002101");
    scheduler.runUntilIdle();
    EXPECT_TRUE(events.isEmpty());

    // From here on presenting has an effect. The article and the help centre are both requested
    // before the scheduler runs, yet together they give a single WillShow.
    messaging.configure("key", "appid");
    messaging.presentHelpArticle("6002101");
    messaging.presentHelpCenter(); // the window is already up: no second will-show
    EXPECT_TRUE(events.isEmpty());
    scheduler.runUntilIdle();
    EXPECT_EQ(events, QList{MessengerWindowEvent::WillShow});

    messaging.hideMessenger();
    // The second hide finds the window already on its way out and adds nothing, so one WillHide
    // and DidHide pair follows.
    messaging.hideMessenger();
    scheduler.runUntilIdle();
    EXPECT_EQ(events, (QList{MessengerWindowEvent::WillShow, MessengerWindowEvent::WillHide,
                             MessengerWindowEvent::DidHide}));

    observation.cancel();
    // Would post another WillShow, as the window is hidden again; the count staying at 3 shows
    // that the cancelled observer is no longer called.
    messaging.presentHelpCenter();
    scheduler.runUntilIdle();
    EXPECT_EQ(events.size(), 3);
}

TEST(RecordingInAppMessaging, DeliversTheTestsWindowEventsToEveryObserver)
{
    RecordingInAppMessaging messaging;
    QList<MessengerWindowEvent> first, second;
    auto a = messaging.observeWindow([&](MessengerWindowEvent e) { first.append(e); });
    auto b = messaging.observeWindow([&](MessengerWindowEvent e) { second.append(e); });
    // Reaches both observers during the call, so the lists can be compared straight away.
    messaging.sendWindowEvent(MessengerWindowEvent::WillHide);
    EXPECT_EQ(first, QList{MessengerWindowEvent::WillHide});
    EXPECT_EQ(second, QList{MessengerWindowEvent::WillHide});

    messaging.registerIdentifiedUser("u1", std::nullopt);
    messaging.registerIdentifiedUser("u2", QString("a@b.example"));
    // A missing email is written as a bare none, while real strings are quoted, so the two can't
    // be confused.
    EXPECT_EQ(messaging.calls()[0].describe(), "registerIdentifiedUser(\"u1\", none)");
    EXPECT_EQ(messaging.calls()[1].describe(), "registerIdentifiedUser(\"u2\", \"a@b.example\")");
}
