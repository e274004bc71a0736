/*
 * Seeds the picker from the planned stay: the wheel and the arrival both take its start.
 */
#include "cards/parking_stay_picker_state.h"

namespace cards {

ParkingStayPickerState::ParkingStayPickerState(const QDateTime& start, const QDateTime& end, QObject* parent)
    : QObject(parent)
{
    setPickerDate(start);
    setTmpArrivingDate(start);
    setTmpLeavingDate(end);
}

ParkingStayPickerState::~ParkingStayPickerState() = default;

} // namespace cards
