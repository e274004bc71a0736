#pragma once

namespace parking {

// Which end of the planned stay the parking time picker edits.
enum class ParkingDateTimeSelectionType { arriving, leaving };

} // namespace parking
