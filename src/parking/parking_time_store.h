#pragma once

#include "parking/parking_date_time_selection_type.h"
#include "parking/parking_time_type.h"
#include "parking/parking_time_view_mode.h"
#include "platform/clock.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

namespace map {

// The parking stay the user plans: arrival (startDate) and departure (endDate), a copy of both for the
// open car-park card (tmpStartDate, tmpEndDate) and a one-line summary (parkingTimeRange). Made as a
// stay from now to 30 minutes later. Writing a date stores it, recomputes the summary at once and then
// sets its copy.
class ParkingTimeStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime startDate READ startDate WRITE setStartDate NOTIFY startDateChanged)
    Q_PROPERTY(QDateTime endDate READ endDate WRITE setEndDate NOTIFY endDateChanged)
    RX_PROPERTY_READONLY(QDateTime, tmpStartDate, setTmpStartDate)
    RX_PROPERTY_READONLY(QDateTime, tmpEndDate, setTmpEndDate)
    RX_PUBLISHED(ParkingTimeType, parkingTimeType, setParkingTimeType, ParkingTimeType::oneHrFromNow)
    RX_PUBLISHED(ParkingTimeViewMode, parkingTimeViewMode, setParkingTimeViewMode,
                 ParkingTimeViewMode::listTimeMode)
    RX_PROPERTY(bool, isShowMore, setIsShowMore, false)
    RX_PROPERTY(double, contentHeight, setContentHeight, 200)
    RX_PROPERTY(bool, isTimePickerPresented, setIsTimePickerPresented, false)
    RX_PUBLISHED(ParkingDateTimeSelectionType, dateSelectionType, setDateSelectionType,
                 ParkingDateTimeSelectionType::arriving)
    RX_PROPERTY_READONLY(QString, parkingTimeRange, setParkingTimeRange)

public:
    static constexpr int defaultStaySeconds = 1800;

    // `clock` (the device's) must outlive the store.
    explicit ParkingTimeStore(const platform::Clock& clock, QObject* parent = nullptr);

    // The six preset titles, in preset order.
    const QStringList& parkingTimeList() const { return m_parkingTimeList; }
    const platform::Clock& clock() const { return m_clock; }

    const QDateTime& startDate() const { return m_startDate.value(); }
    void setStartDate(const QDateTime& date);
    const rx::Publisher<QDateTime>& startDatePublisher() const { return m_startDate.publisher(); }
    const QDateTime& endDate() const { return m_endDate.value(); }
    void setEndDate(const QDateTime& date);
    const rx::Publisher<QDateTime>& endDatePublisher() const { return m_endDate.publisher(); }

    // The copies take the dates again (observers are told even when nothing changes).
    Q_INVOKABLE void resetTmpParkingTime();

    // A stay that starts now (as made, or written with a start not after the current minute) and has not
    // been moved to a later start.
    bool startsNow() const { return m_startsNow; }
    // A stay that starts now moves its start to the current time, keeping its end unless that would leave
    // less than the shortest stay; a planned stay is left alone. Called wherever the stay is shown or
    // priced, so that a stay made at launch is not priced from the launch time.
    Q_INVOKABLE void keepNowStayCurrent();

    // The summary of a stay in the device's zone, against the current time: "Parking now for 45 min"
    // (starting this minute, lasting under an hour: its whole minutes), "Parking now for 1 hour" (exactly an
    // hour), "Parking today from HH:mm to HH:mm", or "Parking from d MMM HH:mm to d MMM HH:mm" when it is not
    // all today.
    static QString calcParkingTimeRange(const QDateTime& start, const QDateTime& end,
                                        const platform::Clock& device);

    // A stay time as a parking request carries it in its query, for the area's car parks and for one car
    // park alike: the request-time text in the device's zone, percent-encoded with "+" encoded too, and
    // that as "%2b".
    static QString requestTimeText(const QDateTime& date, const QTimeZone& deviceZone);

Q_SIGNALS:
    void startDateChanged();
    void endDateChanged();

private:
    const platform::Clock& m_clock;
    QStringList m_parkingTimeList;
    bool m_startsNow = true;
    rx::Published<QDateTime> m_startDate{rx::PublishedHooks{this, [this] { Q_EMIT startDateChanged(); }}};
    rx::Published<QDateTime> m_endDate{rx::PublishedHooks{this, [this] { Q_EMIT endDateChanged(); }}};
    rx::CancellableSet m_cancellables;
};

} // namespace map
