#pragma once

#include "rx/observable_object.h"
#include "rx/published.h"
#include "rx/publisher.h"

namespace map {

// The marker a card family shows selected on the map. The family keeps it and writes it; the map is
// handed it and draws it, keeps it in view, and lets it go when its layer hides the family's markers.
// A write is published as a store's field is: its will-change first, then the value while marker()
// still reads the old one; the same marker again is a write too, so that readers see a change inside
// it.
template <class Marker>
class MarkerSelection : public rx::ObservableObject {
public:
    const Marker& marker() const { return m_marker.value(); }
    void select(const Marker& marker) { m_marker.set(marker); }
    void letGo() { m_marker.set(Marker()); }
    // Replays the marker held, then every write.
    const rx::Publisher<Marker>& publisher() const { return m_marker.publisher(); }

private:
    rx::Published<Marker> m_marker{this};
};

} // namespace map
