#pragma once

#include "backend/marketing_analytics_client.h"
#include "backend/analytics_use_case.h"
#include "backend/social_analytics_client.h"
#include "backend/app_measurement_client.h"

#include <memory>

namespace backend {

class FacebookAnalyticsSDK;

// Holds the three analytics clients for the process. Making it sets up the marketing-analytics and
// social-network services; the composition root makes it before anything that reports.
class AnalyticsManager final : public AnalyticsUseCase {
public:
    // The caller makes the clients in this order, as each sets up its service when made: marketing
    // analytics, social network, app measurement.
    AnalyticsManager(std::unique_ptr<AdobeProviding> adobeClient,
                     std::unique_ptr<FacebookProviding> facebookClient,
                     std::unique_ptr<FirebaseProviding> firebaseClient);
    ~AnalyticsManager() override;

    // The app's clients, with the build's app ids, over the given services (all must outlive the
    // manager).
    static std::unique_ptr<AnalyticsManager> withBuildSettings(platform::MarketingAnalytics& marketing,
                                                               const platform::DeviceInfo& device,
                                                               FacebookAnalyticsSDK& socialApplication,
                                                               platform::SocialNetworkAnalytics& social,
                                                               platform::AppMeasurement& measurement);

    void trackEvent(AnalyticsConstants::FacebookEvent event) override;
    void trackEvent(AnalyticsConstants::FirebaseEvent event,
                    const std::optional<Parameters>& parameters) override;
    // The state with its data, or with empty data when none is given.
    void trackState(const QString& stateName, const std::optional<StateData>& parameters) override;
    void trackScreen(AnalyticsConstants::ScreenName screen) override;

private:
    std::unique_ptr<AdobeProviding> m_adobeClient;
    std::unique_ptr<FacebookProviding> m_facebookClient;
    std::unique_ptr<FirebaseProviding> m_firebaseClient;
};

} // namespace backend
