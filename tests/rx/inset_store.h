#pragma once

#include "rx/store_property.h"

#include <QObject>
#include <QString>

// A small store for the distinct forms of the store helper: a read-write and a read-only property, and
// two fields that share one signal.
class InsetStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    RX_PROPERTY_DISTINCT(qreal, height, setHeight, 100.0)
    RX_PROPERTY_READONLY_DISTINCT(QString, label, setLabel)
    RX_PUBLISHED_NOTIFY_DISTINCT(int, top, setTop, insetsChanged, 20)
    RX_PUBLISHED_NOTIFY_DISTINCT(int, bottom, setBottom, insetsChanged)
    Q_PROPERTY(int top READ top WRITE setTop NOTIFY insetsChanged)
    Q_PROPERTY(int bottom READ bottom NOTIFY insetsChanged)

public:
    explicit InsetStore(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

Q_SIGNALS:
    void insetsChanged();
};
