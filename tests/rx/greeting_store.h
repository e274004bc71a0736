#pragma once

#include "rx/store_property.h"

#include <QObject>
#include <QString>

// A small store for the store-helper test: a read-write and a read-only property, a published field
// that QML does not see, one written through the store's own setter, two that share one signal, and a
// pointer.
class GreetingStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    RX_PROPERTY(QString, title, setTitle, QStringLiteral("Hello"))
    RX_PROPERTY_READONLY(int, count, setCount)
    RX_PUBLISHED(bool, busy, setBusy, false)
    RX_PROPERTY_CUSTOM_SETTER(QString, name, setName, storeName)
    RX_PUBLISHED_NOTIFY(int, hours, setHours, clockChanged, 9)
    RX_PUBLISHED_NOTIFY(int, minutes, setMinutes, clockChanged, 30)
    Q_PROPERTY(QString clock READ clock NOTIFY clockChanged)
    RX_PROPERTY_READONLY(QObject*, owner, setOwner, nullptr)

public:
    explicit GreetingStore(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    void setName(const QString& name) { storeName(name.trimmed()); }
    QString clock() const { return QString::number(hours()) + ":" + QString::number(minutes()); }

Q_SIGNALS:
    void clockChanged();
};
