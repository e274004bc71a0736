#pragma once

#include "model/disruption.h"
#include "model/route.h"
#include "model/scheduled_departure.h"
#include "platform/clock.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <utility>

namespace stops {

// One departure as the screens show it. Its times, route, disruptions and early/late mark are fixed
// when it is made; its countdown texts step by themselves one second after each minute edge.
// Held by shared pointer (the list, the focus and a timetable may each hold it); the countdown ends
// with the last holder.
class ScheduledDepartureListItem : public QObject,
                                   public rx::ObservableObject,
                                   public std::enable_shared_from_this<ScheduledDepartureListItem> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Departure rows are made by the departures store")
    Q_PROPERTY(QString departureId READ departureId CONSTANT)
    Q_PROPERTY(QString runUri READ runUri CONSTANT)
    // Undefined when the backend sent none.
    Q_PROPERTY(QVariant departureArea READ departureAreaValue CONSTANT)
    Q_PROPERTY(QVariant routeDescription READ routeDescriptionValue CONSTANT)
    Q_PROPERTY(QString scheduledDepartureTime READ scheduledDepartureTime CONSTANT)
    Q_PROPERTY(QString estimatedDepartureTime READ estimatedDepartureTime CONSTANT)
    Q_PROPERTY(QString routeName READ routeName CONSTANT)
    Q_PROPERTY(QString routeHexColor READ routeHexColor CONSTANT)
    Q_PROPERTY(bool nightService READ nightService CONSTANT)
    Q_PROPERTY(int disruptionCount READ disruptionCount CONSTANT)

public:
    enum class OnSchedule { early, delayed, onSchedule };
    Q_ENUM(OnSchedule)

    // Runs the first countdown step and arms the next one on the main scheduler. `clock` (the device's)
    // must outlive the row.
    ScheduledDepartureListItem(const model::ScheduledDeparture& departure, model::Route route,
                               QList<model::Disruption> disruptions, QDateTime requestReceiptDate,
                               const platform::Clock& clock);
    ~ScheduledDepartureListItem() override;

    static std::shared_ptr<ScheduledDepartureListItem>
    make(const model::ScheduledDeparture& departure, model::Route route, QList<model::Disruption> disruptions,
         QDateTime requestReceiptDate, const platform::Clock& clock);

    const QString& id() const { return m_departureId; }
    const QString& departureId() const { return m_departureId; }
    const QString& runUri() const { return m_runUri; }
    const std::optional<QString>& departureArea() const { return m_departureArea; }
    const std::optional<QString>& routeDescription() const { return m_routeDescription; }
    const QDateTime& scheduledDepartureDate() const { return m_scheduledDepartureDate; }
    const QString& scheduledDepartureTime() const { return m_scheduledDepartureTime; }
    const QDateTime& estimatedDepartureDate() const { return m_estimatedDepartureDate; }
    const QString& estimatedDepartureTime() const { return m_estimatedDepartureTime; }
    const QDateTime& requestReceiptDate() const { return m_requestReceiptDate; }
    qint64 initialDepartingInSec() const { return m_initialDepartingInSec; }
    const model::Route& route() const { return m_route; }
    const QList<model::Disruption>& disruptions() const { return m_disruptions; }
    const platform::Clock& clock() const { return m_clock; }

    QVariant departureAreaValue() const;
    QVariant routeDescriptionValue() const;
    const QString& routeName() const { return m_route.name; }
    const QString& routeHexColor() const { return m_route.hexColor; }
    bool nightService() const { return m_route.nightService; }
    int disruptionCount() const { return int(m_disruptions.size()); }

    // Same departure, route and times; the countdown takes no part.
    bool operator==(const ScheduledDepartureListItem& other) const;

    // The countdown texts and flags for d whole seconds to go (negative once departed), and how long
    // until the next step. `estimatedDepartureTime` is the clock text shown an hour or more ahead.
    struct Countdown {
        QString title;
        QString subtitle;
        bool hasDeparted = false;
        bool departingNow = false;
        bool departingLater = false;
        qint64 nextStepSec = 1;
    };
    static Countdown countdown(qint64 departingInSec, const QString& estimatedDepartureTime);

    // The early or late mark of an estimate against the schedule, with its label.
    static std::pair<OnSchedule, QString> onScheduleOf(const QDateTime& scheduled,
                                                       const QDateTime& estimated);

    RX_PROPERTY_READONLY(QString, departingInTimeTitle, setDepartingInTimeTitle)
    RX_PROPERTY_READONLY(QString, departingInTimeSubtitle, setDepartingInTimeSubtitle)
    RX_PROPERTY_READONLY(bool, hasDeparted, setHasDeparted, false)
    RX_PROPERTY_READONLY(bool, departingNow, setDepartingNow, false)
    RX_PROPERTY_READONLY(bool, departingLater, setDepartingLater, false)
    RX_PROPERTY_READONLY(stops::ScheduledDepartureListItem::OnSchedule, onSchedule, setOnSchedule,
                         OnSchedule::onSchedule)
    RX_PROPERTY_READONLY(QString, departingOnScheduleLabel, setDepartingOnScheduleLabel)

private:
    void updateDepartingInSec();

    QString m_departureId;
    QString m_runUri;
    std::optional<QString> m_departureArea;
    std::optional<QString> m_routeDescription;
    QDateTime m_scheduledDepartureDate;
    QString m_scheduledDepartureTime;
    QDateTime m_estimatedDepartureDate;
    QString m_estimatedDepartureTime;
    QDateTime m_requestReceiptDate;
    qint64 m_initialDepartingInSec = 0;
    model::Route m_route;
    QList<model::Disruption> m_disruptions;
    const platform::Clock& m_clock;
    // Last, so that it goes first: a pending step never outlives the row.
    rx::Cancellable m_timer;
};

} // namespace stops
