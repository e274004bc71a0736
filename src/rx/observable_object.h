#pragma once

#include "rx/passthrough_subject.h"
#include "rx/publisher.h"

#include <type_traits>

namespace rx {

// Mixin of a store whose published fields announce every change before it happens. A store is a
// QObject first: class MapStore : public QObject, public rx::ObservableObject.
class ObservableObject {
public:
    ObservableObject() = default;
    ObservableObject(const ObservableObject&) = delete;
    ObservableObject& operator=(const ObservableObject&) = delete;
    virtual ~ObservableObject() = default;

    // Fires before each change of any published field of this object.
    const Publisher<Unit>& objectWillChange() const { return m_objectWillChange.publisher(); }
    // For state kept outside published fields.
    void sendObjectWillChange() { m_objectWillChange.send(); }

private:
    PassthroughSubject<Unit> m_objectWillChange;
};

namespace detail {
// The will-change owner of a field declared in `object`: the object itself when it is observable.
template <class Obj>
ObservableObject* observableOwner(Obj* object)
{
    if constexpr (std::is_base_of_v<ObservableObject, Obj>)
        return object;
    else
        return nullptr;
}
} // namespace detail

} // namespace rx
