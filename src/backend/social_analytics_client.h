#pragma once

#include "backend/analytics_constants.h"

namespace platform {
class SocialNetworkAnalytics;
}

namespace backend {

class FacebookAnalyticsSDK;
class FacebookConfigurationProviding;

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

    void logEvent(AnalyticsConstants::FacebookEvent event) override;

    FacebookAnalyticsSDK& facebookApplication() const { return m_facebookApplication; }

private:
    FacebookAnalyticsSDK& m_facebookApplication;
    // nullptr: the shared service.
    platform::SocialNetworkAnalytics* m_sdk;
};

} // namespace backend
