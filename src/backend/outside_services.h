#pragma once

namespace platform {
class AppMeasurement;
class MarketingAnalytics;
class SocialNetworkAnalytics;
class BugReporting;
class PushNotifications;
class DeviceInfo;
} // namespace platform

namespace backend {

// The outside services' process-wide clients, as their SDKs' shared instances would be. Each is the
// app's console stand-in (made on first use) unless one is installed; tests install recording ones.
// The device is the one exception: the composition root installs it over the app's defaults, and
// without one the device's identifier lasts only as long as the process. Installed clients are not owned.
struct OutsideServices {
    platform::AppMeasurement* appMeasurement = nullptr;
    platform::MarketingAnalytics* marketingAnalytics = nullptr;
    platform::SocialNetworkAnalytics* socialNetworkAnalytics = nullptr;
    platform::BugReporting* bugReporting = nullptr;
    platform::PushNotifications* pushNotifications = nullptr;
    platform::DeviceInfo* deviceInfo = nullptr;

    static platform::AppMeasurement& sharedAppMeasurement();
    static platform::MarketingAnalytics& sharedMarketingAnalytics();
    static platform::SocialNetworkAnalytics& sharedSocialNetworkAnalytics();
    static platform::BugReporting& sharedBugReporting();
    static platform::PushNotifications& sharedPushNotifications();
    static platform::DeviceInfo& sharedDeviceInfo();

    // Replaces the installed clients (a null member: the app's own) and returns the previous ones.
    static OutsideServices install(const OutsideServices& services);
};

// Installs clients for a scope and puts the previous ones back after.
class ScopedOutsideServices {
public:
    explicit ScopedOutsideServices(const OutsideServices& services)
        : m_previous(OutsideServices::install(services))
    {
    }
    ~ScopedOutsideServices() { OutsideServices::install(m_previous); }
    ScopedOutsideServices(const ScopedOutsideServices&) = delete;
    ScopedOutsideServices& operator=(const ScopedOutsideServices&) = delete;

private:
    OutsideServices m_previous;
};

} // namespace backend
