/*
 * Runs the application object's setup during construction, so events can only be logged after it,
 * then forwards each event to the service by its raw value.
 */
#include "backend/social_analytics_client.h"

#include "backend/social_analytics_application.h"
#include "backend/social_analytics_configuration.h"
#include "platform/analytics_services.h"

namespace backend {

FacebookClient::FacebookClient(FacebookAnalyticsSDK& application, platform::SocialNetworkAnalytics& sdk,
                               const FacebookConfigurationProviding& configuration)
    : m_facebookApplication(application)
    , m_sdk(sdk)
{
    // The client itself keeps no reference to the configuration.
    m_facebookApplication.initialise(configuration);
}

FacebookClient::~FacebookClient() = default;

void FacebookClient::logEvent(AnalyticsConstants::FacebookEvent event)
{
    m_sdk.logAppEvent(AnalyticsConstants::rawValue(event));
}

} // namespace backend
