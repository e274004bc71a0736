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

namespace parking {

// The parking stay the user plans: arrival (startDate) and departure (endDate), the car-park card's view
// of both (tmpStartDate, tmpEndDate) and a one-line summary (parkingTimeRange). Made as a stay from now
// to 30 minutes later. Writing a date stores it, recomputes the summary at once and then tells the
// card's view. Only the stay picker writes it; every reader asks it for the current stay.
class ParkingTimeStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    Q_PROPERTY(QDateTime startDate READ startDate WRITE setStartDate NOTIFY startDateChanged)
    Q_PROPERTY(QDateTime endDate READ endDate WRITE setEndDate NOTIFY endDateChanged)
    Q_PROPERTY(QDateTime tmpStartDate READ tmpStartDate NOTIFY tmpStartDateChanged)
    Q_PROPERTY(QDateTime tmpEndDate READ tmpEndDate NOTIFY tmpEndDateChanged)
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

    // The card's view of the stay: the stay itself, with notices of its own (each write of the date and
    // each reset).
    const QDateTime& tmpStartDate() const { return startDate(); }
    const rx::Publisher<QDateTime>& tmpStartDatePublisher() const { return m_tmpStartDatePublisher; }
    const QDateTime& tmpEndDate() const { return endDate(); }
    const rx::Publisher<QDateTime>& tmpEndDatePublisher() const { return m_tmpEndDatePublisher; }

    // Tells the card's view of the stay again, start then end; no value changes.
    Q_INVOKABLE void resetTmpParkingTime();

    // A stay that starts now (as made, or written with a start not after the current minute) and has not
    // been moved to a later start.
    bool startsNow() const { return m_startsNow; }

    struct Stay {
        QDateTime start;
        QDateTime end;
        bool operator==(const Stay&) const = default;
    };
    // The stay as shown and priced now, by the store's clock: a stay that starts now starts at the
    // current time (from a later minute than its start), keeping its end unless that would leave less
    // than the shortest stay, so that a stay made at launch is not priced from the launch time; a
    // planned stay as it is.
    Stay currentStay() const { return stayFrom(m_clock.now()); }
    // The current stay, taken to be priced (the area's query, a car park's details, the picker's
    // start): the summary is brought to it first, so that a stay that starts now is summarised from the
    // current time too and names what is asked for.
    Stay currentStayToPrice();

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
    void tmpStartDateChanged();
    void tmpEndDateChanged();

private:
    Stay stayFrom(const QDateTime& now) const;

    const platform::Clock& m_clock;
    QStringList m_parkingTimeList;
    bool m_startsNow = true;
    rx::Published<QDateTime> m_startDate{rx::PublishedHooks{this, [this] { Q_EMIT startDateChanged(); }}};
    rx::Published<QDateTime> m_endDate{rx::PublishedHooks{this, [this] { Q_EMIT endDateChanged(); }}};
    // Bumped by a reset only: the card's view hears it as another value of its date.
    rx::Published<quint64> m_tmpStartNotices{
        rx::PublishedHooks{this, [this] { Q_EMIT tmpStartDateChanged(); }}, 0};
    rx::Published<quint64> m_tmpEndNotices{rx::PublishedHooks{this, [this] { Q_EMIT tmpEndDateChanged(); }},
                                           0};
    rx::Publisher<QDateTime> m_tmpStartDatePublisher;
    rx::Publisher<QDateTime> m_tmpEndDatePublisher;
    rx::CancellableSet m_cancellables;
};

} // namespace parking
