#pragma once

#include "stops/scheduled_departure_list_item.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace backend {
class AnalyticsUseCase;
}

namespace stops {

class DisruptionAlerts;

// The texts and the alerts action of a departure row, for the rows in QML (handed down by
// their card) and for their tests.
class DepartureRowPresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root")

public:
    // analytics and the disruptions list's requests must outlive it.
    DepartureRowPresenter(backend::AnalyticsUseCase& analytics, const DisruptionAlerts& disruptions,
                          QObject* parent = nullptr);

    // "<platform> • <direction>", or the one that is present, or "".
    static QString platformDirection(const std::optional<QString>& area,
                                     const std::optional<QString>& description);
    // What the departing-in block reads out. A departure an hour or more away shows a clock time,
    // which reads as drawn: "departing in 6:22 pm" is not what anyone would say.
    static QString accessibilityText(bool departingNow, bool hasDeparted, bool departingLater,
                                     const QString& title, const QString& subtitle);
    // "<alerts> (<count>)".
    static QString alertsButtonText(int count);
    // The alerts list's second header line: the route, then the scheduled time.
    static QString alertsSubtitle(const ScheduledDepartureListItem& departure);
    // The size of the countdown's title: small once departed, medium for "now" and clock times.
    static int titleFontSize(bool hasDeparted, bool departingNow, bool departingLater);

    Q_INVOKABLE QString platformDirection(stops::ScheduledDepartureListItem* departure) const;
    // Given the countdown's values, so that a binding follows them.
    Q_INVOKABLE QString countdownAccessibleText(bool departingNow, bool hasDeparted, bool departingLater,
                                                const QString& title, const QString& subtitle) const
    {
        return accessibilityText(departingNow, hasDeparted, departingLater, title, subtitle);
    }
    Q_INVOKABLE int countdownFontSize(bool hasDeparted, bool departingNow, bool departingLater) const
    {
        return titleFontSize(hasDeparted, departingNow, departingLater);
    }
    // "early", "delayed" or "onSchedule".
    Q_INVOKABLE QString onScheduleName(stops::ScheduledDepartureListItem* departure) const;
    Q_INVOKABLE QString scheduledAtText(stops::ScheduledDepartureListItem* departure) const;
    Q_INVOKABLE QString alertsText(int count) const { return alertsButtonText(count); }
    // Presents the departure's disruptions and reports the tap.
    Q_INVOKABLE void viewAlert(stops::ScheduledDepartureListItem* departure) const;

private:
    backend::AnalyticsUseCase& m_analytics;
    const DisruptionAlerts& m_disruptions;
};

} // namespace stops
