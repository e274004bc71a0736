#pragma once

#include "backend/social_analytics_configuration.h"

namespace platform {
class SocialNetworkAnalytics;
}

namespace backend {

// The social-network service's application object, as the analytics client sets it up.
class FacebookAnalyticsSDK {
public:
    virtual ~FacebookAnalyticsSDK() = default;
    virtual void initialise(const FacebookConfigurationProviding& configuration) = 0;
};

// The service's application object over its client: the three settings, in this order, then the
// service's own initialisation.
class SocialNetworkApplicationDelegate final : public FacebookAnalyticsSDK {
public:
    explicit SocialNetworkApplicationDelegate(platform::SocialNetworkAnalytics& sdk)
        : m_sdk(&sdk)
    {
    }
    void initialise(const FacebookConfigurationProviding& configuration) override;

private:
    platform::SocialNetworkAnalytics* m_sdk;
};

} // namespace backend
