#pragma once

#include "backend/analytics_constants.h"

#include <memory>

namespace platform {
class SocialNetworkAnalytics;
}

namespace backend {

class FacebookAnalyticsSDK;
class FacebookConfigurationProviding;
class SocialNetworkApplicationDelegate;

// The social-network client as the analytics manager holds it.
class FacebookProviding {
public:
    virtual ~FacebookProviding() = default;
    virtual void logEvent(AnalyticsConstants::FacebookEvent event) = 0;
};

// Sets up the social-network service when made, then logs app events by name.
class FacebookClient final : public FacebookProviding {
public:
    // With the build's configuration, on the shared service (whichever is installed at each call).
    FacebookClient();
    FacebookClient(FacebookAnalyticsSDK& application, platform::SocialNetworkAnalytics& sdk,
                   const FacebookConfigurationProviding& configuration);
    ~FacebookClient() override;

    void logEvent(AnalyticsConstants::FacebookEvent event) override;

    FacebookAnalyticsSDK& facebookApplication() const { return m_facebookApplication; }

private:
    // The application object the client made for itself; null when it was handed one.
    std::unique_ptr<SocialNetworkApplicationDelegate> m_ownApplication;
    FacebookAnalyticsSDK& m_facebookApplication;
    // nullptr: the shared service.
    platform::SocialNetworkAnalytics* m_sdk;
};

} // namespace backend
