/*
 * Checks the calls made to outside services at start-up, and how network paths turn into
 * availability, a connection type and log lines. The start-up tests pass in a recording double,
 * then compare the calls it recorded with an expected list, while a console capture holds whatever
 * was logged. The reachability tests share a fixture in which a hand-driven monitor takes the
 * system's place: a test sets a path, then reads the service's getters, the values its publisher
 * delivered and the console.
 */
#include "backend/crash_reporting_manager.h"
#include "backend/map_access.h"
#include "backend/reachability_service.h"
#include "backend/remote_notification_manager.h"
#include "kit/lumra_ui_color.h"
#include "platform/bug_reporting.h"
#include "platform/console_capture.h"
#include "platform/manual_reachability.h"
#include "platform/memory_user_defaults.h"
#include "platform/recording_push_notifications.h"
#include "platform/system_device_info.h"
#include "rx/virtual_scheduler.h"

#include <gtest/gtest.h>

using backend::NetworkType;
using backend::ReachabilityService;
using platform::NetworkInterface;
using platform::NetworkInterfaceKind;
using platform::NetworkPath;
using platform::NetworkPathStatus;
using platform::NetworkUnsatisfiedReason;
using platform::RecordedCall;

// --- Start-up of the outside services ---

TEST(OutsideServiceStartUp, BugReportingStartsWithItsTokenTagAndTint)
{
    platform::RecordingBugReporting bugReporting;
    backend::CrashReportingManager::initialise(bugReporting, u"0123456789abcdef0123456789abcdef"_qs,
                                               kit::LumraUIColor::blue().light);
    // The whole list is compared, so an extra, missing or reordered call fails as surely as a
    // wrong argument. The log level comes before the start.
    const platform::RecordedCalls expected{
        {u"setLogLevel"_qs, {4}},
        {u"start"_qs, {u"0123456789abcdef0123456789abcdef"_qs, 2}},
        {u"appendTags"_qs, {QStringList{u"STAGING"_qs}}},
        {u"setTintColor"_qs, {kit::LumraUIColor::blue().light}},
    };
    EXPECT_EQ(bugReporting.calls(), expected);
}

TEST(OutsideServiceStartUp, EmptyTokensLeaveTheirServiceOffWithOneConsoleLine)
{
    platform::ConsoleCapture console;
    platform::RecordingBugReporting bugReporting;
    backend::CrashReportingManager::initialise(bugReporting, QString(), kit::LumraUIColor::blue().light);
    // An empty token has to stop the set-up before its first call; even the log level is not set.
    EXPECT_TRUE(bugReporting.calls().isEmpty());

    backend::MapboxManager::initialise(QString());

    // Comparing every captured line also shows that neither service logs anything beyond its one
    // message, and that the lines follow the order of the two calls above.
    EXPECT_EQ(console.lines(),
              (QStringList{QString::fromLatin1(backend::CrashReportingManager::missingTokenMessage),
                           u"No Mapbox Access Token Found In Environment Variables"_qs}));
}

TEST(OutsideServiceStartUp, NotificationsRegisterWithoutWaitingAndAPermissionErrorIsOnlyLogged)
{
    platform::ConsoleCapture console;
    platform::RecordingPushNotifications push;
    backend::RemoteNotificationManager::registerForNotificationsWithApplication(push);
    // No answer has been given yet, so the second recorded call shows that registration does not
    // wait for the user's permission.
    EXPECT_EQ(push.calls(), (platform::RecordedCalls{{u"requestAuthorization"_qs, {103}},
                                                     {u"registerForRemoteNotifications"_qs, {}}}));

    // A refusal without an error is an ordinary answer and leaves the console empty.
    ASSERT_TRUE(push.answerAuthorization(false));
    EXPECT_TRUE(console.lines().isEmpty());

    // The first request has been answered, so a second registration supplies the one that gets the
    // error.
    backend::RemoteNotificationManager::registerForNotificationsWithApplication(push);
    const platform::PushError error{u"NotificationsErrorDomain"_qs, 1, u"Notifications are not allowed"_qs};
    ASSERT_TRUE(push.answerAuthorization(false, error));
    EXPECT_EQ(console.lines(),
              QStringList{u"failed to get authorization for notifications with "_qs + error.describe()});
}

// --- Reachability ---

namespace {

// Fixes the status and the reason so that a test varies only the interfaces.
NetworkPath satisfied(QList<NetworkInterface> interfaces)
{
    return NetworkPath{NetworkPathStatus::Satisfied, NetworkUnsatisfiedReason::None, std::move(interfaces)};
}

// Member order matters here. The scheduler is installed as the main one and the console capture is
// running before the service is built, and the list exists before the subscription that appends to
// it. Destruction runs in reverse, so the subscription ends before its list goes away.
struct ReachabilityFixture : ::testing::Test {
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    platform::ConsoleCapture console;
    std::shared_ptr<platform::ManualReachability> monitor = std::make_shared<platform::ManualReachability>();
    ReachabilityService service{monitor};
    QList<std::optional<bool>> availability;
    // Subscribing delivers the current value, so the list opens with nullopt before a test has set
    // a path.
    rx::Cancellable subscription = service.isNetworkAvailablePublisher().sink(
        [this](const std::optional<bool>& v) { availability.append(v); });
};

} // namespace

TEST_F(ReachabilityFixture, NothingIsKnownBeforeTheFirstPath)
{
    // Even with all scheduled work done, nothing is known: the state stays nullopt, which is
    // distinct from a known false.
    scheduler.runUntilIdle();
    EXPECT_EQ(availability, QList<std::optional<bool>>{std::nullopt});
    EXPECT_FALSE(service.reachabilityInfos().has_value());
    EXPECT_FALSE(service.typeOfCurrentConnection().has_value());
}

TEST_F(ReachabilityFixture, EachStatusGivesItsLineAndAvailability)
{
    struct Case {
        NetworkPath path;
        QStringList lines;
        bool available;
    };
    const NetworkInterface wifi{u"wlan0"_qs, NetworkInterfaceKind::Wifi};
    // Only the satisfied status counts as available: the requiresConnection row lists the same
    // wifi interface and still gives false. An unsatisfied path logs two lines, the status and
    // then the reason, and the reason None is written as default.
    const Case cases[] = {
        {satisfied({wifi}), {u"ReachabilityService: satisfied"_qs}, true},
        {{NetworkPathStatus::RequiresConnection, NetworkUnsatisfiedReason::None, {wifi}},
         {u"ReachabilityService: requiresConnection"_qs},
         false},
        {{NetworkPathStatus::Unsatisfied, NetworkUnsatisfiedReason::NotAvailable, {}},
         {u"ReachabilityService: unsatisfied"_qs, u"ReachabilityService: unsatisfiedReason: notAvailable"_qs},
         false},
        {{NetworkPathStatus::Unsatisfied, NetworkUnsatisfiedReason::CellularDenied, {}},
         {u"ReachabilityService: unsatisfied"_qs,
          u"ReachabilityService: unsatisfiedReason: cellularDenied"_qs},
         false},
        {{NetworkPathStatus::Unsatisfied, NetworkUnsatisfiedReason::WifiDenied, {}},
         {u"ReachabilityService: unsatisfied"_qs, u"ReachabilityService: unsatisfiedReason: wifiDenied"_qs},
         false},
        {{NetworkPathStatus::Unsatisfied, NetworkUnsatisfiedReason::LocalNetworkDenied, {}},
         {u"ReachabilityService: unsatisfied"_qs,
          u"ReachabilityService: unsatisfiedReason: localNetworkDenied"_qs},
         false},
        {{NetworkPathStatus::Unsatisfied, NetworkUnsatisfiedReason::None, {}},
         {u"ReachabilityService: unsatisfied"_qs, u"ReachabilityService: unsatisfiedReason: default"_qs},
         false},
    };
    for (const auto& c : cases) {
        // Without this, the lines of earlier rows would be compared again with each new one.
        console.clear();
        monitor->setPath(c.path);
        EXPECT_EQ(console.lines(), c.lines) << c.path.describe().toStdString();
        EXPECT_EQ(service.isNetworkAvailable(), c.available) << c.path.describe().toStdString();
        EXPECT_EQ(service.reachabilityInfos(), c.path);
    }
}

TEST_F(ReachabilityFixture, ConnectionTypeIsTheFirstKnownKindAndStaysWhenNoInterfaceIsUsed)
{
    const NetworkInterface wifi{u"wlan0"_qs, NetworkInterfaceKind::Wifi};
    const NetworkInterface cellular{u"wwan0"_qs, NetworkInterfaceKind::Cellular};
    const NetworkInterface wired{u"eth0"_qs, NetworkInterfaceKind::Wired};
    const NetworkInterface loopback{u"lo"_qs, NetworkInterfaceKind::Loopback};
    const NetworkInterface other{u"tun0"_qs, NetworkInterfaceKind::Other};

    struct Case {
        QList<NetworkInterface> interfaces;
        NetworkType type;
    };
    // The kind decides, not the position in the list: cellular before wifi still gives wifi, and
    // wired before loopback gives loopBack. Together the rows pin the order wifi, cellular,
    // loopback, wired, other.
    const Case cases[] = {
        {{cellular, wifi}, NetworkType::wifi},
        {{wired, cellular}, NetworkType::cellular},
        {{wired, loopback}, NetworkType::loopBack},
        {{other, wired}, NetworkType::wired},
        {{other}, NetworkType::other},
    };
    for (const auto& c : cases) {
        monitor->setPath(satisfied(c.interfaces));
        EXPECT_EQ(service.typeOfCurrentConnection(), c.type);
    }

    // The last row left the type at other. A path without interfaces makes the network unavailable
    // but must not turn the type back into nullopt.
    monitor->setPath({NetworkPathStatus::Unsatisfied, NetworkUnsatisfiedReason::NotAvailable, {}});
    EXPECT_EQ(service.isNetworkAvailable(), false);
    EXPECT_EQ(service.typeOfCurrentConnection(), NetworkType::other);
}

TEST_F(ReachabilityFixture, RepeatedPathsArePublishedAgain)
{
    const NetworkPath path = satisfied({{u"eth0"_qs, NetworkInterfaceKind::Wired}});
    // Two equal paths give two values, so the list reads nullopt, true, true. The scheduler is not
    // run, which means each value arrives during setPath itself.
    monitor->setPath(path);
    monitor->setPath(path);
    EXPECT_EQ(availability, (QList<std::optional<bool>>{std::nullopt, true, true}));
}

TEST_F(ReachabilityFixture, ReleasingTheServiceEndsItsWatch)
{
    // The fixture's own service accounts for this one watch, so the second service brings the
    // count to two and leaving its scope brings it back.
    ASSERT_EQ(monitor->activeWatches(), 1u);
    {
        ReachabilityService second(monitor);
        EXPECT_EQ(monitor->activeWatches(), 2u);
    }
    EXPECT_EQ(monitor->activeWatches(), 1u);
    // The remaining service must still follow the monitor. A satisfied path with no interfaces
    // counts as available.
    monitor->setPath(satisfied({}));
    EXPECT_EQ(service.isNetworkAvailable(), true);
}
