#pragma once

#include "kit/ui/picker_days.h"
#include "model/date_selection_type.h"
#include "platform/clock.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace journeys {

// The time picker's private copy of the planner's time and its kind: edited freely, written back only
// by Done. A time in the current minute is written back as no time, meaning now. Times are offered from
// a day before to seven days after now, on the device's clock, in its zone and calendar.
class JourneyTimePickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the planner's view state")
    Q_PROPERTY(QDateTime pickerDate READ pickerDate NOTIFY pickerDateChanged)
    // 0 depart at, 1 arrive by.
    Q_PROPERTY(int dateSelection READ dateSelection WRITE setDateSelection NOTIFY dateSelectionChanged)
    Q_PROPERTY(QStringList dateSelectionTitles READ dateSelectionTitles CONSTANT)
    Q_PROPERTY(bool nowEnabled READ nowEnabled NOTIFY stateChanged)
    Q_PROPERTY(QDateTime minimumDate READ minimumDate NOTIFY stateChanged)
    Q_PROPERTY(QDateTime maximumDate READ maximumDate NOTIFY stateChanged)
    // The calendar days of the range, and the shown date's parts.
    Q_PROPERTY(QStringList dayTitles READ dayTitles NOTIFY daysChanged)
    // The same days as a person says them ("Today", "Tomorrow", else the whole date), and where today
    // stands among them.
    Q_PROPERTY(QStringList spokenDayTitles READ spokenDayTitles NOTIFY daysChanged)
    Q_PROPERTY(int todayIndex READ todayIndex NOTIFY daysChanged)
    Q_PROPERTY(int dayIndex READ dayIndex NOTIFY pickerDateChanged)
    Q_PROPERTY(int hour READ hour NOTIFY pickerDateChanged)
    Q_PROPERTY(int minute READ minute NOTIFY pickerDateChanged)

public:
    // `clock` (the device's) must outlive the state.
    explicit JourneyTimePickerState(const platform::Clock& clock, QObject* parent = nullptr);

    // Opens on the planner's time (now when absent) and kind.
    void start(const std::optional<QDateTime>& selectedDate, model::DateSelectionType type);
    // From a view: an invalid or missing date is now.
    Q_INVOKABLE void open(const QVariant& selectedDate, int dateSelection);

    const QDateTime& pickerDate() const { return m_pickerDate; }
    model::DateSelectionType dateSelectionType() const { return m_dateSelectionType; }
    void setDateSelectionType(model::DateSelectionType type);
    int dateSelection() const { return int(m_dateSelectionType); }
    void setDateSelection(int type);
    QStringList dateSelectionTitles() const;

    // Departing, and the shown time is not in the current minute.
    bool nowEnabled() const;
    QDateTime minimumDate() const;
    QDateTime maximumDate() const;
    QStringList dayTitles() const;
    QStringList spokenDayTitles() const;
    int todayIndex() const;
    int dayIndex() const;
    int hour() const { return m_pickerDate.time().hour(); }
    int minute() const { return m_pickerDate.time().minute(); }

    // Shows the current time, seconds included; nothing is written back.
    Q_INVOKABLE void tapNow();
    // Picks a day of dayTitles and a time of day (seconds 0), kept within the range.
    Q_INVOKABLE void pick(int dayIndex, int hour, int minute);
    void setPickerDate(const QDateTime& date);
    // Reads the clock again: the range and the Now button follow the current time.
    Q_INVOKABLE void refresh();

    // What Done writes back: no time when the shown time is in the current minute.
    std::optional<QDateTime> confirmedDate() const;
    // As confirmedDate(), null for none.
    Q_INVOKABLE QVariant confirmedDateValue() const;

Q_SIGNALS:
    void pickerDateChanged();
    void dateSelectionChanged();
    void stateChanged();
    // Only when the clock is read again: a new list would turn the day wheel back.
    void daysChanged();

private:
    QDateTime now() const { return m_clock.now(); }
    kit::PickerDays days() const;

    const platform::Clock& m_clock;
    QDateTime m_pickerDate;
    model::DateSelectionType m_dateSelectionType = model::DateSelectionType::departAt;
};

} // namespace journeys
