#pragma once

#include "backend/analytics_manager.h"

namespace testsupport {

// The app's analytics manager as the views that are handed one report to it, reaching the outside
// services that the test has installed at the moment of each report. The manager behind it is made at
// the first report and kept for the process, so that its set-up runs once, as the app's does.
class OutsideAnalytics final : public backend::AnalyticsUseCase {
public:
    void trackEvent(backend::AnalyticsConstants::FacebookEvent event) override
    {
        manager().trackEvent(event);
    }
    void trackEvent(backend::AnalyticsConstants::FirebaseEvent event,
                    const std::optional<Parameters>& parameters) override
    {
        manager().trackEvent(event, parameters);
    }
    void trackState(const QString& stateName, const std::optional<StateData>& parameters) override
    {
        manager().trackState(stateName, parameters);
    }
    void trackScreen(backend::AnalyticsConstants::ScreenName screen) override
    {
        manager().trackScreen(screen);
    }

private:
    static backend::AnalyticsManager& manager()
    {
        static auto* const made = new backend::AnalyticsManager();
        return *made;
    }
};

} // namespace testsupport
