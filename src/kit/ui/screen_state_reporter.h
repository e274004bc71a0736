#pragma once

#include <QMap>
#include <QString>

#include <memory>

namespace backend {
class AnalyticsUseCase;
}

namespace kit {

// Where the kit's screens report that they were shown ("lumra:webview:home"). The app's hands the state
// to its marketing-analytics service.
class ScreenStateReporter {
public:
    using StateData = QMap<QString, QString>;

    virtual ~ScreenStateReporter() = default;

    virtual void trackState(const QString& stateName, const StateData& data) = 0;

    // The app's: hands each state to analytics, which passes it on to the marketing-analytics service.
    // analytics must outlive it.
    static std::unique_ptr<ScreenStateReporter> toAnalytics(backend::AnalyticsUseCase& analytics);
};

} // namespace kit
