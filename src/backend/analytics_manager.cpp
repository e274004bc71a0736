#include "backend/analytics_manager.h"

namespace backend {

AnalyticsManager::AnalyticsManager()
{
    // The order matters: each client sets up its service as it is made.
    m_adobeClient = std::make_unique<AdobeClient>();
    m_facebookClient = std::make_unique<FacebookClient>();
    m_firebaseClient = std::make_unique<FirebaseClient>();
}

AnalyticsManager::AnalyticsManager(std::unique_ptr<AdobeProviding> adobeClient,
                                   std::unique_ptr<FacebookProviding> facebookClient,
                                   std::unique_ptr<FirebaseProviding> firebaseClient)
    : m_adobeClient(std::move(adobeClient))
    , m_facebookClient(std::move(facebookClient))
    , m_firebaseClient(std::move(firebaseClient))
{
}

AnalyticsManager::~AnalyticsManager() = default;

void AnalyticsManager::trackEvent(AnalyticsConstants::FacebookEvent event)
{
    m_facebookClient->logEvent(event);
}

void AnalyticsManager::trackEvent(AnalyticsConstants::FirebaseEvent event,
                                  const std::optional<Parameters>& parameters)
{
    m_firebaseClient->track(event, parameters);
}

void AnalyticsManager::trackState(const QString& stateName, const std::optional<StateData>& parameters)
{
    m_adobeClient->trackState(stateName, parameters.value_or(StateData()));
}

void AnalyticsManager::trackScreen(AnalyticsConstants::ScreenName screen)
{
    trackState(AnalyticsConstants::value(screen), StateData());
}

} // namespace backend
