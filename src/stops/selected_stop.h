#pragma once

#include "map/card_map.h"
#include "rx/cancellable.h"

namespace stops {

// The stop whose card is open: the stop family's own state, made with its declaration and shared by its
// flow, which hands it to the map. A stop is edited as a favourite only while it stays selected: a
// marker let go, or followed by another stop's, is no longer being edited (a fresh marker of the same
// stop leaves it be).
class SelectedStop final : public map::StopSelection {
public:
    SelectedStop();

private:
    rx::Cancellable m_editing;
};

} // namespace stops
