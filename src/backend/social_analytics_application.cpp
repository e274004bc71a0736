#include "backend/social_analytics_application.h"

#include "backend/outside_services.h"
#include "platform/analytics_services.h"

namespace backend {

void SocialNetworkApplicationDelegate::initialise(const FacebookConfigurationProviding& configuration)
{
    platform::SocialNetworkAnalytics& sdk = m_sdk ? *m_sdk : OutsideServices::sharedSocialNetworkAnalytics();
    sdk.setAppId(configuration.facebookAppID());
    sdk.setDisplayName(configuration.facebookAppName());
    sdk.setUrlSchemeSuffix(configuration.facebookURLScheme());
    sdk.initialise();
}

} // namespace backend
