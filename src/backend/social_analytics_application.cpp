/*
 * Copies the app id, display name and URL scheme from a configuration into the social-network
 * client, and only then initialises it.
 */
#include "backend/social_analytics_application.h"

#include "platform/analytics_services.h"

namespace backend {

void SocialNetworkApplicationDelegate::initialise(const FacebookConfigurationProviding& configuration)
{
    platform::SocialNetworkAnalytics& sdk = *m_sdk;
    sdk.setAppId(configuration.facebookAppID());
    sdk.setDisplayName(configuration.facebookAppName());
    sdk.setUrlSchemeSuffix(configuration.facebookURLScheme());
    sdk.initialise();
}

} // namespace backend
