#pragma once

#include "platform/recording_analytics.h"
#include "support/outside_analytics.h"

#include <QStringList>

namespace testsupport {

// An analytics manager over recording services, for the views that are handed one.
class RecordedAnalytics {
public:
    RecordedAnalytics() = default;
    RecordedAnalytics(const RecordedAnalytics&) = delete;
    RecordedAnalytics& operator=(const RecordedAnalytics&) = delete;

    backend::AnalyticsManager& manager() { return m_analytics.manager(); }

    // App-measurement events with their button label ("name: label"), in order.
    QStringList events() const
    {
        QStringList names;
        for (const auto& e : measurement.events()) {
            const QString label =
                e.parameters ? e.parameters->value(QStringLiteral("button_label")).toString() : QString();
            names.append(label.isEmpty() ? e.name : e.name + QStringLiteral(": ") + label);
        }
        return names;
    }
    QStringList states() const { return marketing.trackedStates(); }

    platform::RecordingAppMeasurement measurement;
    platform::RecordingMarketingAnalytics marketing;
    platform::RecordingSocialNetworkAnalytics social;

private:
    OutsideAnalytics m_analytics{{&measurement, &marketing, &social}};
};

} // namespace testsupport
