#pragma once

#include "rx/observable_object.h"
#include "rx/published.h"
#include "rx/publisher.h"

#include <QObject>

// Declares a published field of a QObject store in one line, inside the class body after Q_OBJECT:
//
//   class MapStore : public QObject, public rx::ObservableObject {
//       Q_OBJECT
//       RX_PROPERTY(QString, title, setTitle)                 // QML reads and writes
//       RX_PROPERTY_READONLY(bool, loading, setLoading, false) // QML reads; C++ writes
//       RX_PUBLISHED(QList<Route>, routes, setRoutes)         // no Q_PROPERTY, no signal
//       // QML writes through setName, which the class defines around the plain write storeName.
//       RX_PROPERTY_CUSTOM_SETTER(QString, name, setName, storeName)
//       // No Q_PROPERTY; each write fires the class's own signal, which several fields may share.
//       RX_PUBLISHED_NOTIFY(QString, street, setStreet, addressChanged)
//       // Writes of the value already held do nothing: no will-change, no delivery, no signal.
//       RX_PROPERTY_DISTINCT(qreal, screenHeight, setScreenHeight)
//   public:
//       void setName(const QString& name);
//       ...
//
// Each declares:
//   const Type& name() const;                  the stored value
//   void setter(const Type&);                  a write: will-change, delivery, store, then NOTIFY
//   const rx::Publisher<Type>& namePublisher() const;   replays the current value, then every write
//   rx::Published<Type> m_name;                the field (for assign(m_name) inside the store)
//   void nameChanged();                        the NOTIFY signal, emitted after the value is stored
// (RX_PROPERTY_CUSTOM_SETTER names the plain write `store` and leaves `setter` to the class;
// RX_PUBLISHED_NOTIFY declares no signal and emits `notify`.) An optional last argument is the initial
// value. A type with commas needs an alias. Like Q_OBJECT, the macro leaves the class in a private
// section.
//
// The _DISTINCT forms (RX_PROPERTY_DISTINCT, RX_PROPERTY_READONLY_DISTINCT, RX_PUBLISHED_NOTIFY_DISTINCT)
// declare the same, but their setter first compares the value with the stored one (operator==) and
// returns when they are equal; a different value is a write as above. For views that bind to the
// property, where a signal for an unchanged value would only make bindings and layouts run again.
// The field itself still publishes every assignment made through m_name.

namespace rx::detail {
// `const Type&` spelled so that a pointer type reads as a const reference to the pointer.
template <class T>
using ConstRef = const T&;

template <class T>
void write(Published<T>& field, ConstRef<T> value)
{
    field.set(value);
}

template <class T>
void writeIfChanged(Published<T>& field, ConstRef<T> value)
{
    if (field.value() == value)
        return;
    field.set(value);
}
} // namespace rx::detail

// clang-format off
#define RX_DETAIL_FIELD(Type, name, setter, writeFn, didChange, ...)                                         \
public:                                                                                                     \
    ::rx::detail::ConstRef<Type> name() const { return m_##name.value(); }                                  \
    void setter(::rx::detail::ConstRef<Type> value) { ::rx::detail::writeFn<Type>(m_##name, value); }       \
    const ::rx::Publisher<Type>& name##Publisher() const { return m_##name.publisher(); }                   \
private:                                                                                                    \
    ::rx::Published<Type> m_##name{::rx::PublishedHooks{::rx::detail::observableOwner(this), didChange},    \
                                   __VA_ARGS__};

#define RX_DETAIL_PUBLISHED_FIELD(Type, name, setter, didChange, ...)                                       \
    RX_DETAIL_FIELD(Type, name, setter, write, didChange, __VA_ARGS__)

#define RX_DETAIL_DISTINCT_FIELD(Type, name, setter, didChange, ...)                                        \
    RX_DETAIL_FIELD(Type, name, setter, writeIfChanged, didChange, __VA_ARGS__)

#define RX_PROPERTY(Type, name, setter, ...)                                                                \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                                       \
Q_SIGNALS:                                                                                                  \
    void name##Changed();                                                                                   \
    RX_DETAIL_PUBLISHED_FIELD(Type, name, setter, [this] { Q_EMIT name##Changed(); }, __VA_ARGS__)

#define RX_PROPERTY_READONLY(Type, name, setter, ...)                                                       \
    Q_PROPERTY(Type name READ name NOTIFY name##Changed)                                                    \
Q_SIGNALS:                                                                                                  \
    void name##Changed();                                                                                   \
    RX_DETAIL_PUBLISHED_FIELD(Type, name, setter, [this] { Q_EMIT name##Changed(); }, __VA_ARGS__)

#define RX_PROPERTY_CUSTOM_SETTER(Type, name, setter, store, ...)                                           \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                                       \
Q_SIGNALS:                                                                                                  \
    void name##Changed();                                                                                   \
    RX_DETAIL_PUBLISHED_FIELD(Type, name, store, [this] { Q_EMIT name##Changed(); }, __VA_ARGS__)

#define RX_PUBLISHED(Type, name, setter, ...) RX_DETAIL_PUBLISHED_FIELD(Type, name, setter, {}, __VA_ARGS__)

#define RX_PUBLISHED_NOTIFY(Type, name, setter, notify, ...)                                                \
    RX_DETAIL_PUBLISHED_FIELD(Type, name, setter, [this] { Q_EMIT notify(); }, __VA_ARGS__)
#define RX_PROPERTY_DISTINCT(Type, name, setter, ...)                                                       \
    Q_PROPERTY(Type name READ name WRITE setter NOTIFY name##Changed)                                       \
Q_SIGNALS:                                                                                                  \
    void name##Changed();                                                                                   \
    RX_DETAIL_DISTINCT_FIELD(Type, name, setter, [this] { Q_EMIT name##Changed(); }, __VA_ARGS__)

#define RX_PROPERTY_READONLY_DISTINCT(Type, name, setter, ...)                                              \
    Q_PROPERTY(Type name READ name NOTIFY name##Changed)                                                    \
Q_SIGNALS:                                                                                                  \
    void name##Changed();                                                                                   \
    RX_DETAIL_DISTINCT_FIELD(Type, name, setter, [this] { Q_EMIT name##Changed(); }, __VA_ARGS__)

#define RX_PUBLISHED_NOTIFY_DISTINCT(Type, name, setter, notify, ...)                                       \
    RX_DETAIL_DISTINCT_FIELD(Type, name, setter, [this] { Q_EMIT notify(); }, __VA_ARGS__)
// clang-format on
