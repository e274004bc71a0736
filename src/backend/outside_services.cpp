/*
 * Hands out the process-wide client of each outside service: the installed one if there is one,
 * otherwise a default built on first request. The shared getters all go through pick, which reads
 * the one table that install replaces. The table is looked up on every call, so a reference
 * fetched before an install keeps pointing at the earlier client.
 */
#include "backend/outside_services.h"

#include "platform/bug_reporting.h"
#include "platform/console_analytics.h"
#include "platform/console_push_notifications.h"
#include "platform/memory_user_defaults.h"
#include "platform/system_device_info.h"

namespace backend {

namespace {

OutsideServices& installed()
{
    // Being local to the function, the table exists by the first call, even one made while other
    // statics are being initialised.
    static OutsideServices services;
    return services;
}

// The app's own clients live until the process ends.
template <class Interface, class Make>
Interface& pick(Interface* installedClient, Make make)
{
    if (installedClient)
        return *installedClient;
    // make runs only when nothing is installed, so a default that is never needed is never built.
    return make();
}

} // namespace

platform::AppMeasurement& OutsideServices::sharedAppMeasurement()
{
    return pick(installed().appMeasurement, []() -> platform::AppMeasurement& {
        // The pointer is static, so the same default comes back once an installed client is
        // removed.
        static auto* client = new platform::ConsoleAppMeasurement;
        return *client;
    });
}

platform::MarketingAnalytics& OutsideServices::sharedMarketingAnalytics()
{
    return pick(installed().marketingAnalytics, []() -> platform::MarketingAnalytics& {
        static auto* client = new platform::ConsoleMarketingAnalytics;
        return *client;
    });
}

platform::SocialNetworkAnalytics& OutsideServices::sharedSocialNetworkAnalytics()
{
    return pick(installed().socialNetworkAnalytics, []() -> platform::SocialNetworkAnalytics& {
        static auto* client = new platform::ConsoleSocialNetworkAnalytics;
        return *client;
    });
}

platform::BugReporting& OutsideServices::sharedBugReporting()
{
    return pick(installed().bugReporting, []() -> platform::BugReporting& {
        static auto* client = new platform::ConsoleBugReporting;
        return *client;
    });
}

platform::PushNotifications& OutsideServices::sharedPushNotifications()
{
    return pick(installed().pushNotifications, []() -> platform::PushNotifications& {
        static auto* client = new platform::ConsolePushNotifications;
        return *client;
    });
}

platform::DeviceInfo& OutsideServices::sharedDeviceInfo()
{
    return pick(installed().deviceInfo, []() -> platform::DeviceInfo& {
        // The root installs the device over the app's defaults; this one keeps its identifier for the
        // process only.
        static auto* defaults = new platform::MemoryUserDefaults;
        static auto* device = new platform::SystemDeviceInfo(*defaults);
        return *device;
    });
}

OutsideServices OutsideServices::install(const OutsideServices& services)
{
    // The old table must be copied before it is overwritten, as ScopedOutsideServices puts it back
    // later; nested scopes therefore unwind in reverse order.
    const OutsideServices previous = installed();
    installed() = services;
    return previous;
}

} // namespace backend
