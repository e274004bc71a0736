/*
 * Routes each report to the one client that serves it: social events to one, app-measurement
 * events to another, and screens and states to the third. Nothing is queued or stored here, so a
 * report reaches its client within the call. The manager owns the clients, and the track methods
 * use them without a null check, so all three must be given.
 */
#include "backend/analytics_manager.h"

#include "backend/social_analytics_configuration.h"
#include "platform/environment_secrets.h"

namespace backend {

AnalyticsManager::AnalyticsManager(std::unique_ptr<AdobeProviding> adobeClient,
                                   std::unique_ptr<FacebookProviding> facebookClient,
                                   std::unique_ptr<FirebaseProviding> firebaseClient)
    : m_adobeClient(std::move(adobeClient))
    , m_facebookClient(std::move(facebookClient))
    , m_firebaseClient(std::move(firebaseClient))
{
}

// The clients are destroyed in the reverse of their declaration: app measurement first, marketing
// analytics last.
AnalyticsManager::~AnalyticsManager() = default;

std::unique_ptr<AnalyticsManager> AnalyticsManager::withBuildSettings(
    platform::MarketingAnalytics& marketing, const platform::DeviceInfo& device,
    FacebookAnalyticsSDK& socialApplication, platform::SocialNetworkAnalytics& social,
    platform::AppMeasurement& measurement)
{
    // The order matters: each client sets up its service as it is made.
    auto adobe = std::make_unique<AdobeClient>(marketing, device, QString(EnvironmentSecrets::AdobeAppID));
    // Made in its own statement, because C++ leaves the order in which a call's arguments are
    // evaluated open; inside the call below, the two could be set up either way round.
    auto facebook =
        std::make_unique<FacebookClient>(socialApplication, social, FacebookConfigurationClient());
    // The third client can be made within the call: the first two are complete by then.
    return std::make_unique<AnalyticsManager>(std::move(adobe), std::move(facebook),
                                              std::make_unique<FirebaseClient>(measurement));
}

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
