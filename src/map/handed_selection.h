#pragma once

#include "map/marker_selection.h"
#include "rx/cancellable.h"
#include "rx/current_value_subject.h"
#include "rx/just.h"
#include "rx/publisher.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

namespace map {

// A family's selection as a map holds it once handed: the map keeps no marker of its own, only the
// family's selection, and reads through it. Until one is handed there is no marker.
template <class Marker>
class HandedSelection {
public:
    using Selection = MarkerSelection<Marker>;

    Marker marker() const
    {
        const auto& selection = m_selection.value();
        return selection ? selection->marker() : Marker();
    }

    // Replays the marker, then tells every write of the selection, and the marker of a selection handed
    // later. The selection may outlive the map: nothing more is told once `map` has gone.
    rx::Publisher<Marker> publisher(const QObject* map) const
    {
        return m_selection.publisher()
            .map([alive = QPointer<const QObject>(map)](
                     const std::shared_ptr<Selection>& selection) -> rx::Publisher<Marker> {
                if (selection)
                    return selection->publisher().filter([alive](const Marker&) { return !alive.isNull(); });
                return rx::Just<Marker>(Marker());
            })
            .switchToLatest();
    }

    // Takes the selection; the one held again changes nothing. willChange runs before each change of
    // what the map reads: every write of the selection, and a handed one whose marker is another.
    void hand(const std::shared_ptr<Selection>& selection, const std::function<void()>& willChange)
    {
        if (selection == m_selection.value())
            return;
        if ((selection ? selection->marker() : Marker()) != marker())
            willChange();
        m_willChange = rx::Cancellable();
        if (selection)
            m_willChange = selection->objectWillChange().sink([willChange](rx::Unit) { willChange(); });
        m_selection.send(selection);
    }

    // Writes the handed selection; nothing while none is handed.
    void select(const Marker& marker)
    {
        if (const auto& selection = m_selection.value())
            selection->select(marker);
    }
    void letGo()
    {
        if (const auto& selection = m_selection.value())
            selection->letGo();
    }

private:
    rx::CurrentValueSubject<std::shared_ptr<Selection>> m_selection;
    rx::Cancellable m_willChange;
};

} // namespace map
