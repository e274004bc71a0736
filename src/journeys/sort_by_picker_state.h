#pragma once

#include "rx/store_property.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace journeys {

// The sort sheet's choice: the offered orders (raw values) and the one shown in the wheel, which starts
// as the order in force and is handed back only by Apply.
class SortByPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // A new list also moves the wheel's index.
    RX_PROPERTY_CUSTOM_SETTER(QStringList, sorbyItems, setSorbyItems, storeSorbyItems)
    // The wheel starts on the order in force.
    RX_PROPERTY_CUSTOM_SETTER(QString, currentSelectedItem, setCurrentSelectedItem, storeCurrentSelectedItem)
    RX_PROPERTY_DISTINCT(QString, tmpSelectedItem, setTmpSelectedItem)
    Q_PROPERTY(QStringList titles READ titles NOTIFY sorbyItemsChanged)
    Q_PROPERTY(int tmpIndex READ tmpIndex NOTIFY tmpSelectedItemChanged)

public:
    explicit SortByPickerState(QObject* parent = nullptr);

    void setSorbyItems(const QStringList& items);
    void setCurrentSelectedItem(const QString& item);
    Q_INVOKABLE void selectIndex(int index);
    QStringList titles() const;
    int tmpIndex() const { return int(sorbyItems().indexOf(tmpSelectedItem())); }
};

} // namespace journeys
