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
    // The application object and the service must outlive the client.
    FacebookClient(FacebookAnalyticsSDK& application, platform::SocialNetworkAnalytics& sdk,
                   const FacebookConfigurationProviding& configuration);
    ~FacebookClient() override;

    void logEvent(AnalyticsConstants::FacebookEvent event) override;

    FacebookAnalyticsSDK& facebookApplication() const { return m_facebookApplication; }

private:
    FacebookAnalyticsSDK& m_facebookApplication;
    platform::SocialNetworkAnalytics& m_sdk;
};

} // namespace backend
