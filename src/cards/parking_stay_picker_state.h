#pragma once

#include "map/parking_date_time_selection_type.h"
#include "rx/store_property.h"

#include <QDateTime>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace cards {

// What the parking stay picker shows while its sheet is open: the date on the wheel and the arrival
// and departure being picked. Made from the planned stay when the sheet opens and kept until it closes,
// so a redraw of the screen never loses a pick.
class ParkingStayPickerState : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the map screen when the picker opens")

    RX_PROPERTY(QDateTime, pickerDate, setPickerDate)
    RX_PROPERTY(QDateTime, tmpArrivingDate, setTmpArrivingDate)
    RX_PROPERTY(QDateTime, tmpLeavingDate, setTmpLeavingDate)
    RX_PUBLISHED(map::ParkingDateTimeSelectionType, tmpDateSelectionType, setTmpDateSelectionType,
                 map::ParkingDateTimeSelectionType::arriving)

public:
    // Starts on the arrival, with the wheel at the start of the stay.
    ParkingStayPickerState(const QDateTime& start, const QDateTime& end, QObject* parent = nullptr);
    ~ParkingStayPickerState() override;
};

} // namespace cards
