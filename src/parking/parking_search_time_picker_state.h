#pragma once

#include "kit/ui/picker_days.h"
#include "parking/parking_date_time_selection_type.h"
#include "platform/clock.h"
#include "rx/store_property.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <utility>

namespace parking {

class ParkingTimeStore;

// The stay picker's scratch copy of the planned stay: the time on the wheel, which end it edits, and
// the arriving and leaving times being picked. Every write of the wheel's time or of the end being
// edited runs its observer, equal values too (the Now button relies on that): the wheel's time goes to
// the end being edited, then the rules run. The rules: arriving is never in the past, and leaving is at
// least 30 minutes after arriving. The stay itself changes only on Done, which writes it.
class ParkingSearchTimePickerState : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the map screen when the stay picker opens")
    RX_PROPERTY_CUSTOM_SETTER(QDateTime, pickerDate, setPickerDate, storePickerDate)
    RX_PUBLISHED(parking::ParkingDateTimeSelectionType, tmpDateSelectionType, storeTmpDateSelectionType,
                 parking::ParkingDateTimeSelectionType::arriving)
    RX_PROPERTY_READONLY(QDateTime, tmpArrivingDate, setTmpArrivingDate)
    RX_PROPERTY_READONLY(QDateTime, tmpLeavingDate, setTmpLeavingDate)
    // 0 arriving, 1 leaving.
    Q_PROPERTY(int selection READ selection WRITE setSelection NOTIFY selectionChanged)
    Q_PROPERTY(QStringList selectionTitles READ selectionTitles CONSTANT)
    // The wheel's range, and its day, hour and minute in the device's zone.
    Q_PROPERTY(QDateTime minimumDate READ minimumDate NOTIFY rangeChanged)
    Q_PROPERTY(QDateTime maximumDate READ maximumDate NOTIFY rangeChanged)
    Q_PROPERTY(QStringList dayTitles READ dayTitles NOTIFY rangeChanged)
    // The same days as a person says them: "Today", "Tomorrow", then "Friday 11 December".
    Q_PROPERTY(QStringList spokenDayTitles READ spokenDayTitles NOTIFY rangeChanged)
    Q_PROPERTY(int dayIndex READ dayIndex NOTIFY pickerDateChanged)
    Q_PROPERTY(int hour READ hour NOTIFY pickerDateChanged)
    Q_PROPERTY(int minute READ minute NOTIFY pickerDateChanged)

public:
    static constexpr qint64 minimumStaySeconds = 1800;
    static constexpr int rangeDays = 7;

    // Stores the four values as they are: no observer runs and no rule applies. `clock` (the device's)
    // must outlive the state.
    ParkingSearchTimePickerState(parking::ParkingTimeStore& stay, const QDateTime& pickerDate,
                                 const QDateTime& tmpArrivingDate, const QDateTime& tmpLeavingDate,
                                 parking::ParkingDateTimeSelectionType tmpDateSelectionType,
                                 const platform::Clock& clock, QObject* parent = nullptr);
    ~ParkingSearchTimePickerState() override;

    // The wheel moved: the edited end takes the time, then the rules run.
    void setPickerDate(const QDateTime& date);
    // The segment changed (or was set again): the wheel shows the time of that end.
    void setTmpDateSelectionType(parking::ParkingDateTimeSelectionType type);

    // Arriving not before now; leaving at least 1800 s (cut to whole seconds) after arriving. The wheel
    // keeps what the user picked.
    void adjustPickedTimesIfNeeded();

    // From now (arriving) or arriving + 1800 s (leaving) to seven calendar days later, both included.
    std::pair<QDateTime, QDateTime> dateRange() const;
    QDateTime minimumDate() const { return dateRange().first; }
    QDateTime maximumDate() const { return dateRange().second; }

    int selection() const { return static_cast<int>(tmpDateSelectionType()); }
    void setSelection(int selection);
    QStringList selectionTitles() const;
    QStringList dayTitles() const;
    QStringList spokenDayTitles() const;
    int dayIndex() const;
    int hour() const;
    int minute() const;

    // Arriving and leaving now: the rules then move leaving to 30 minutes later, on the arriving segment.
    Q_INVOKABLE void tapNow();
    // The wheels' day (an index of dayTitles), hour and minute, held within the range.
    Q_INVOKABLE void pick(int dayIndex, int hour, int minute);
    // Done: the rules once more (time may have passed), then the stay takes arriving, then leaving.
    Q_INVOKABLE void done();

Q_SIGNALS:
    void selectionChanged();
    void rangeChanged();

private:
    QDateTime& editedEnd();
    kit::PickerDays days() const;
    QDateTime now() const { return m_clock.now(); }
    QDateTime onDevice(const QDateTime& date) const { return date.toTimeZone(m_clock.timeZone()); }

    QPointer<parking::ParkingTimeStore> m_stay;
    const platform::Clock& m_clock;

    // The range last announced: a new day list resets the day wheel, so it is announced only when it
    // changes.
    std::pair<QDateTime, QDateTime> m_announcedRange;
};

} // namespace parking
