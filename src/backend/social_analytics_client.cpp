#include "backend/social_analytics_client.h"

#include "backend/social_analytics_application.h"
#include "backend/social_analytics_configuration.h"
#include "backend/outside_services.h"
#include "platform/analytics_services.h"

namespace backend {

FacebookClient::FacebookClient()
    : m_ownApplication(std::make_unique<SocialNetworkApplicationDelegate>())
    , m_facebookApplication(*m_ownApplication)
    , m_sdk(nullptr)
{
    m_facebookApplication.initialise(FacebookConfigurationClient());
}

FacebookClient::FacebookClient(FacebookAnalyticsSDK& application, platform::SocialNetworkAnalytics& sdk,
                               const FacebookConfigurationProviding& configuration)
    : m_facebookApplication(application)
    , m_sdk(&sdk)
{
    m_facebookApplication.initialise(configuration);
}

FacebookClient::~FacebookClient() = default;

void FacebookClient::logEvent(AnalyticsConstants::FacebookEvent event)
{
    (m_sdk ? *m_sdk : OutsideServices::sharedSocialNetworkAnalytics())
        .logAppEvent(AnalyticsConstants::rawValue(event));
}

} // namespace backend
