#pragma once

#include "kit/ui/screen_state_reporter.h"

namespace backend {
class AnalyticsUseCase;
}

namespace app {

// The kit's screen states as the app reports them: each to analytics, which passes it on to the
// marketing-analytics service. The analytics must outlive it.
class AnalyticsScreenStates final : public kit::ScreenStateReporter {
public:
    explicit AnalyticsScreenStates(backend::AnalyticsUseCase& analytics)
        : m_analytics(analytics)
    {
    }

    void trackState(const QString& stateName, const StateData& data) override;

private:
    backend::AnalyticsUseCase& m_analytics;
};

} // namespace app
