#pragma once

#include "rx/cancellable.h"
#include "rx/current_value_subject.h"
#include "rx/just.h"
#include "rx/observable_object.h"
#include "rx/published.h"
#include "rx/publisher.h"

#include <memory>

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

// A family's selection as the map holds it once handed: none (an empty marker) until then. Each write
// of the selection is a change of the map's: the map's will-change fires first. The selection may
// outlive the map; what the map published of it ends with the map.
template <class Marker>
class HandedSelection {
public:
    using Selection = MarkerSelection<Marker>;

    // The owner is the map whose will-change notices the selection's writes send; it outlives this.
    explicit HandedSelection(rx::ObservableObject& owner)
        : m_owner(owner)
    {
    }
    HandedSelection(const HandedSelection&) = delete;
    HandedSelection& operator=(const HandedSelection&) = delete;

    Marker marker() const
    {
        const auto& selection = m_selection.value();
        return selection ? selection->marker() : Marker();
    }
    // Replays the marker held, then every write of the selection, and the marker of one handed later.
    rx::Publisher<Marker> publisher() const
    {
        return m_selection.publisher()
            .map([alive = std::weak_ptr<const int>(m_alive)](
                     const std::shared_ptr<Selection>& selection) -> rx::Publisher<Marker> {
                if (selection)
                    return selection->publisher().filter([alive](const Marker&) { return !alive.expired(); });
                return rx::Just<Marker>(Marker());
            })
            .switchToLatest();
    }
    // Handing the selection held again changes nothing; another one is a change when its marker differs.
    void hand(const std::shared_ptr<Selection>& selection)
    {
        if (selection == m_selection.value())
            return;
        if ((selection ? selection->marker() : Marker()) != marker())
            m_owner.sendObjectWillChange();
        m_willChange = rx::Cancellable();
        if (selection) {
            m_willChange =
                selection->objectWillChange().sink([this](rx::Unit) { m_owner.sendObjectWillChange(); });
        }
        m_selection.send(selection);
    }
    // The map's layer hides the family's markers: the selection, if handed, lets go.
    void letGo()
    {
        if (const auto& selection = m_selection.value())
            selection->letGo();
    }

private:
    rx::ObservableObject& m_owner;
    const std::shared_ptr<const int> m_alive = std::make_shared<const int>(0);
    rx::CurrentValueSubject<std::shared_ptr<Selection>> m_selection;
    // Cancelled as this goes, before the owner.
    rx::Cancellable m_willChange;
};

} // namespace map
