#pragma once

#include "backend/analytics_use_case.h"

// The benchmarks measure what the app computes, not what it reports.
class NoAnalytics final : public backend::AnalyticsUseCase {
public:
    void trackEvent(backend::AnalyticsConstants::FacebookEvent) override {}
    void trackEvent(backend::AnalyticsConstants::FirebaseEvent, const std::optional<Parameters>&) override {}
    void trackState(const QString&, const std::optional<StateData>&) override {}
    void trackScreen(backend::AnalyticsConstants::ScreenName) override {}
};
