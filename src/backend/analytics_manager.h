#pragma once

#include "backend/marketing_analytics_client.h"
#include "backend/analytics_use_case.h"
#include "backend/social_analytics_client.h"
#include "backend/app_measurement_client.h"

#include <memory>

namespace backend {

// Holds the three analytics clients for the process. Making it sets up the marketing-analytics and
// social-network services; the composition root makes it before anything that reports.
class AnalyticsManager final : public AnalyticsUseCase {
public:
    // The app's clients, made in this order: marketing analytics, social network, app measurement.
    AnalyticsManager();
    AnalyticsManager(std::unique_ptr<AdobeProviding> adobeClient,
                     std::unique_ptr<FacebookProviding> facebookClient,
                     std::unique_ptr<FirebaseProviding> firebaseClient);
    ~AnalyticsManager() override;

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
