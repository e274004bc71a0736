/*
 * Checks start-up in two stages: the app delegate's launch steps and push handling, then the scene
 * delegate that builds the window over the shared stores. The launch callbacks and the traffic
 * inspector write to one log, so the order across them can be compared. The scene fixture collects
 * the hosting controllers in windows; tests of what is on screen load a QML view over the first of
 * them. connect has to come before anything that uses scene, and becomeActive after it. Quitting,
 * the badge and the idle timer go to a recording application, which the tests read back.
 */
#include "fake_main_screen.h"
#include "shell/app_container.h"
#include "shell/app_container_view_state.h"
#include "shell/app_delegate.h"
#include "shell/app_hosting_controller.h"
#include "shell/application.h"
#include "shell/application_notifications.h"
#include "shell/scene_delegate.h"
#include "shell/traffic_inspector.h"
#include "shell_fixture.h"

#include "kit/bundle.h"
#include "platform/info_list.h"
#include "platform/notification_center.h"
#include "platform/recording_push_notifications.h"

#include <QQuickItem>
#include <QTest>

namespace shelltest {
namespace {

using shell::AppDelegate;
using shell::SceneDelegate;

// Shares the caller's log by reference, so its lines fall in sequence with those of the other
// launch steps.
class RecordingInspector final : public shell::TrafficInspector {
public:
    explicit RecordingInspector(QStringList& log)
        : m_log(log)
    {
    }
    void start() override { m_log.append("inspector start"); }
    void setIgnoredHosts(const QStringList& hosts) override
    {
        m_log.append("inspector ignores " + hosts.join(','));
    }

private:
    QStringList& m_log;
};

class AppDelegateTest : public ShellTest {
protected:
    // Three of the callbacks capture this and write to log, so the fixture must outlive the
    // delegate; the payload callback copies its answer, and that answer decides whether a remote
    // notification is counted.
    AppDelegate::LaunchServices services(bool identityTakesPayloads = false)
    {
        return AppDelegate::LaunchServices{
            [this] { log.append("bug reporting"); },
            [this] { log.append("map token"); },
            [this] { log.append("identity service"); },
            [identityTakesPayloads](const QVariantMap&) { return identityTakesPayloads; },
            &measurementClient,
        };
    }

    backend::FirebaseClient measurementClient{measurement};
    // Declared before inspector, which keeps a reference to it: members are built in this order
    // and destroyed in reverse.
    QStringList log;
    RecordingInspector inspector{log};
    platform::RecordingPushNotifications push;
};

TEST_F(AppDelegateTest, TheLaunchStepsRunOnceInTheirOrder)
{
    AppDelegate delegate(push, inspector, defaults, services());
    EXPECT_TRUE(delegate.didFinishLaunching());

    // Qt's font database is built off the main thread: the listing follows on the main loop.
    const QRegularExpression family("^Family: ");
    // Nothing may be listed yet, as the test has not run the event loop; the wait below then runs
    // it until the first family appears.
    EXPECT_TRUE(console.lines().filter(family).isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !console.lines().filter(family).isEmpty(); }));
    const QStringList families = console.lines().filter(family);
    EXPECT_FALSE(families.isEmpty());
    QStringList names;
    // section keeps what stands before the separator: a line that reads Family: A Font names:
    // [...] gives Family: A, so only the family names are compared for order.
    for (const QString& line : families)
        names.append(line.section(" Font names: ", 0, 0));
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(families.first().contains(QRegularExpression(R"( Font names: \[(".*")?\]$)")));

    // The whole list is compared, so a step that is missing, repeated or out of place fails.
    EXPECT_EQ(log, (QStringList{"inspector start",
                                "inspector ignores app-measurement.example,logging.app-measurement.example",
                                "bug reporting", "map token", "identity service"}));
    EXPECT_EQ(defaults.string(AppDelegate::versionBuildKey), "2.4 (118)");
    EXPECT_EQ(push.delegate(), &delegate);
    // The order counts: with the delegate set first, an answer to the later calls finds a
    // receiver.
    ASSERT_EQ(push.calls().size(), 3);
    EXPECT_EQ(push.calls()[0].operation, "setDelegate");
    EXPECT_EQ(push.calls()[1].operation, "requestAuthorization");
    EXPECT_EQ(push.calls()[1].arguments.value(0).toUInt(), 0x67u);
    EXPECT_EQ(push.calls()[2].operation, "registerForRemoteNotifications");
    EXPECT_EQ(push.pendingAuthorizations(), 1u) << "registration does not wait for the answer";
    EXPECT_EQ(delegate.configurationForConnecting(), "Default Configuration");
}

TEST_F(AppDelegateTest, AMissingBuildNumberStillWritesTheVersionWithTheFallbackBuild)
{
    // This list has no build number. Bundle keeps what it has read, so its cache is reset after
    // the new list is installed; otherwise the earlier values could still be used.
    platform::InfoList::install({{"APP_FLAVOUR", "lumra"}, {"CFBundleShortVersionString", "2.4"}});
    kit::Bundle::resetCacheForTesting();
    AppDelegate delegate(push, inspector, defaults, services());
    delegate.didFinishLaunching();
    EXPECT_EQ(defaults.string(AppDelegate::versionBuildKey), "2.4 (0)");
}

TEST_F(AppDelegateTest, APermissionErrorIsOnlyWrittenToTheConsole)
{
    AppDelegate delegate(push, inspector, defaults, services());
    delegate.didFinishLaunching();
    push.answerAuthorization(false, platform::PushError{"push", 3, "denied by policy"});
    EXPECT_TRUE(console.lines().last().startsWith("failed to get authorization for notifications with"));
    push.failRegistration(platform::PushError{"push", 7, "no entitlement"});
    EXPECT_EQ(console.lines().last(),
              "Push notifications registration failed with error : no entitlement (push 7)");
}

TEST_F(AppDelegateTest, RemotePayloadsTheIdentityServiceTakesAreNotCounted)
{
    {
        // The inner block ends the first delegate before the second registers with the same push
        // fake.
        AppDelegate delegate(push, inspector, defaults, services(true));
        delegate.didFinishLaunching();
        EXPECT_EQ(push.deliverRemoteNotification({{"k", 1}}), platform::BackgroundFetchResult::NoData);
        EXPECT_TRUE(events().isEmpty());
    }
    AppDelegate delegate(push, inspector, defaults, services(false));
    delegate.didFinishLaunching();
    EXPECT_EQ(push.deliverRemoteNotification({{"k", 1}}), platform::BackgroundFetchResult::NoData);
    ASSERT_EQ(events().size(), 1);
    EXPECT_EQ(events()[0].name, "notifications_opened");
    EXPECT_FALSE(events()[0].parameters);
}

TEST_F(AppDelegateTest, NotificationsInFrontShowAsAlertsAndAnAnswerCompletes)
{
    AppDelegate delegate(push, inspector, defaults, services());
    delegate.didFinishLaunching();
    platform::PushNotification notification{"id-1", "Demo", "Title", "Body", {}};
    EXPECT_EQ(push.presentNotification(notification),
              platform::NotificationPresentationOptions(platform::NotificationPresentationOption::Alert));
    EXPECT_TRUE(console.lines().contains("👋 User Notification Center"));

    notification.categoryIdentifier = "demo";
    EXPECT_TRUE(push.answerNotification(notification));
}

class SceneDelegateTest : public ShellViewTest {
protected:
    explicit SceneDelegateTest(const QString& edition = QStringLiteral("lumra"))
        : ShellViewTest(edition)
    {
    }
    // The loaded view shows a controller that was handed out by the scene, so the view goes first
    // and the scene after it, both while the fixture's stores and fakes still exist.
    ~SceneDelegateTest() override
    {
        unload();
        scene.reset();
    }

    void connect(bool windowScene = true)
    {
        // The last argument is called with the controller when a window is made; with no window
        // scene it is not called, and windows stays empty.
        scene = std::make_unique<SceneDelegate>(
            application, mainScreen,
            SceneDelegate::Services{defaults, *launchStore, *userStore, alerts, modals, network,
                                    notifications, messaging, rootViews},
            [this](shell::AppHostingController& controller) { windows.append(&controller); });
        scene->sceneWillConnect(windowScene);
    }
    void becomeActive()
    {
        // Both signals of an activation are given, the posted notification and the scene callback,
        // and then the queued work they start is run out.
        notifications.post(shell::ApplicationNotification::didBecomeActive);
        scene->sceneDidBecomeActive();
        runUntilIdle();
    }

    shell::RecordingApplication application;
    FakeMainScreen mainScreen;
    std::unique_ptr<SceneDelegate> scene;
    QList<shell::AppHostingController*> windows;
};

TEST_F(SceneDelegateTest, TheWindowHostsTheRootOverTheSharedStores)
{
    connect();
    ASSERT_EQ(windows.size(), 1);
    EXPECT_EQ(windows[0]->view(), scene->appContainer());
    auto& state = scene->appContainerViewState();
    EXPECT_EQ(&state.launchConfigurationStore(), launchStore.get());
    EXPECT_EQ(&state.userStore(), userStore.get());
    EXPECT_FALSE(state.showAnimatedSplash()) << "the main edition";

    becomeActive();
    EXPECT_EQ(application.iconBadgeNumber, 0);
    EXPECT_TRUE(application.idleTimerDisabled);
    EXPECT_FALSE(scene->isIntercomLoaded());
    EXPECT_TRUE(messaging.calls().isEmpty()) << "the main edition has no in-app messaging";
}

TEST_F(SceneDelegateTest, ASceneThatIsNoWindowSceneGetsNoWindow)
{
    connect(false);
    EXPECT_TRUE(windows.isEmpty());
    EXPECT_FALSE(scene->hasWindow());
}

TEST_F(SceneDelegateTest, TheForcedUpdateAlertOpensTheStoreAndQuitsHalfASecondLater)
{
    connect();
    ASSERT_TRUE(load("AppHostingView", {{"controller", QVariant::fromValue<QObject*>(windows[0])}}))
        << harness.errors().toStdString();
    settleSession();
    auto denied = allowingConfiguration();
    // Entries are written as version.build: version 2.4 and build 118, stored in the defaults as
    // 2.4 (118), make 2.4.118.
    denied.ios.denylist = {"2.4.118"};
    launchSource.succeed(denied);
    settle();

    auto* controller = windows[0];
    ASSERT_TRUE(controller->hasAlert());
    EXPECT_EQ(controller->presentedAlert()->title, "Update available");
    ASSERT_EQ(controller->presentedAlert()->buttons.size(), 1) << "forced: no way out but the store";
    harness.saveScreenshot("forced-update-alert");

    // A second request while the first is on screen shows nothing more.
    scene->appContainerViewState().setShowStaticSplash(true);
    launchStore->setHasCompleted(true);
    settle();

    ASSERT_TRUE(harness.click("alert-button-0"));
    EXPECT_EQ(urlOpener.openedUrls(), QList<QUrl>{QUrl("https://apps.example/lumra")});
    // 499 + 1 ms makes the half second. The recording application still reads -1 before that and
    // only keeps the exit code, so the test itself goes on running.
    advance(499);
    EXPECT_EQ(application.exitCode, -1);
    advance(1);
    EXPECT_EQ(application.exitCode, 1);
    // A further second shows that the second request was dropped and not kept for after the
    // answer.
    advance(1000);
    EXPECT_FALSE(controller->hasAlert());
}

TEST_F(SceneDelegateTest, AnAlertTakesEveryTapUntilItIsAnswered)
{
    connect();
    ASSERT_TRUE(load("AppHostingView", {{"controller", QVariant::fromValue<QObject*>(windows[0])}}))
        << harness.errors().toStdString();
    settleSession();
    launchSource.succeed(allowingConfiguration());
    scene->appContainerViewState().setShowWalkthrough(false);
    settle();
    auto* guest = harness.find("continue-as-guest-button");
    ASSERT_TRUE(guest);
    // The position is taken before the alert opens, and the later clicks go to this point in the
    // window, so they hit whatever lies on top there.
    const QPoint guestCentre = guest->mapToScene(QPointF(guest->width() / 2, guest->height() / 2)).toPoint();

    kit::LumraAlert::Alert alert;
    alert.id = kit::LumraAlert::LumraAlertId::mapView;
    alert.title = QStringLiteral("Heads up");
    alerts.presentAlertPublisher().send(alert);
    settle();
    ASSERT_TRUE(windows[0]->hasAlert());
    QTest::mouseClick(harness.window(), Qt::LeftButton, Qt::NoModifier, guestCentre);
    settle();
    EXPECT_FALSE(userStore->isGuestUser()) << "the guest button lies under the alert's backdrop";

    ASSERT_TRUE(harness.click("alert-button-0"));
    settle();
    QTest::mouseClick(harness.window(), Qt::LeftButton, Qt::NoModifier, guestCentre);
    settle();
    EXPECT_TRUE(userStore->isGuestUser());
}

struct TitleCase {
    const char* edition;
    const char* title;
};

class WindowTitleTest : public SceneDelegateTest, public ::testing::WithParamInterface<TitleCase> {
protected:
    // gtest sets the parameter before it builds the fixture and GetParam is static, so it can be
    // read here although the WithParamInterface base is not yet built.
    WindowTitleTest()
        : SceneDelegateTest(QString::fromUtf8(GetParam().edition))
    {
    }
};

TEST_P(WindowTitleTest, TheWindowIsTitledWithTheEditionsName)
{
    connect();
    ASSERT_TRUE(
        harness.load(QUrl("qrc:/app/Main.qml"), {{"controller", QVariant::fromValue<QObject*>(windows[0])}}))
        << harness.errors().toStdString();
    EXPECT_EQ(harness.window()->title(), QString::fromUtf8(GetParam().title));
}

// An edition without a name of its own is titled Lumra. The lambda names each case after its
// edition, so a failure shows vesk and not an index; gtest wants such names unique and without
// blanks.
INSTANTIATE_TEST_SUITE_P(Editions, WindowTitleTest,
                         ::testing::Values(TitleCase{"lumra", "Lumra"}, TitleCase{"qorin", "Qorin"},
                                           TitleCase{"vesk", "Veska"}, TitleCase{"other", "Lumra"}),
                         [](const auto& info) { return std::string(info.param.edition); });

class QorinSceneDelegateTest : public SceneDelegateTest {
protected:
    QorinSceneDelegateTest()
        : SceneDelegateTest(QStringLiteral("qorin"))
    {
    }
    int count(const QString& operation) const
    {
        return int(std::count_if(messaging.calls().cbegin(), messaging.calls().cend(),
                                 [&](const auto& call) { return call.operation == operation; }));
    }
};

TEST_F(QorinSceneDelegateTest, MessagingIsConfiguredOnceAndFollowsTheUser)
{
    connect();
    EXPECT_TRUE(scene->appContainerViewState().showAnimatedSplash());
    EXPECT_EQ(count("configure"), 0) << "not before the app is active";
    // Repeated activations must neither configure again nor register the guest again.
    becomeActive();
    becomeActive();
    becomeActive();
    EXPECT_EQ(count("configure"), 1);
    EXPECT_EQ(count("registerUnidentifiedUser"), 1);

    identity->setCurrentUser(userRecord("uid-5", "Ada Lovelace", "ada@example.org"));
    runUntilIdle();
    ASSERT_EQ(messaging.calls().last().operation, "registerIdentifiedUser");
    // The id and the e-mail are passed, not the display name.
    EXPECT_EQ(messaging.calls().last().arguments, (QVariantList{"uid-5", "ada@example.org"}));

    // Signing out must register an unidentified user again, or the messaging service would go on
    // with the previous user's identity.
    userStore->signOut();
    runUntilIdle();
    EXPECT_EQ(messaging.calls().last().operation, "registerUnidentifiedUser");
}

} // namespace
} // namespace shelltest
