/*
 * Passes each reported screen state, name and data unchanged, to the analytics use case given to
 * toAnalytics().
 */
#include "kit/ui/screen_state_reporter.h"

#include "backend/analytics_use_case.h"

namespace kit {

namespace {

class AnalyticsReporter final : public ScreenStateReporter {
public:
    explicit AnalyticsReporter(backend::AnalyticsUseCase& analytics)
        : m_analytics(analytics)
    {
    }
    void trackState(const QString& stateName, const StateData& data) override
    {
        m_analytics.trackState(stateName, data);
    }

private:
    // Held by reference and not owned, so the use case must outlive the reporter.
    backend::AnalyticsUseCase& m_analytics;
};

} // namespace

std::unique_ptr<ScreenStateReporter> ScreenStateReporter::toAnalytics(backend::AnalyticsUseCase& analytics)
{
    return std::make_unique<AnalyticsReporter>(analytics);
}

} // namespace kit
