#pragma once

#include "rx/store_property.h"

#include <QObject>
#include <QString>

// A small store for the store-helper test: a read-write and a read-only property, and a published
// field that QML does not see.
class GreetingStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    RX_PROPERTY(QString, title, setTitle, QStringLiteral("Hello"))
    RX_PROPERTY_READONLY(int, count, setCount)
    RX_PUBLISHED(bool, busy, setBusy, false)

public:
    explicit GreetingStore(QObject* parent = nullptr)
        : QObject(parent)
    {
    }
};
