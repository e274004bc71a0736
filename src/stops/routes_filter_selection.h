#pragma once

#include "model/point_of_interest.h"
#include "stops/point_of_interest_details_store.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace stops {

// The stop card's row of route filter capsules over its details store: the show-all capsule, then one
// per route of the stop, each with its drawn state; a tap writes the store's route filter once.
class RoutesFilterSelection : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(stops::PointOfInterestDetailsStore* store READ store WRITE setStore NOTIFY storeChanged)
    // Each capsule: key ("" for show all), name, hexColor, nightService, selected, showFavIndicator.
    Q_PROPERTY(QVariantList capsules READ capsules NOTIFY capsulesChanged)

public:
    explicit RoutesFilterSelection(QObject* parent = nullptr);

    PointOfInterestDetailsStore* store() const { return m_store; }
    void setStore(PointOfInterestDetailsStore* store);

    QVariantList capsules() const;

    // A tap on capsule `index` (0: show all) as drawn, selected or not.
    Q_INVOKABLE void tap(int index, bool wasSelected);

Q_SIGNALS:
    void storeChanged();
    void capsulesChanged();

private:
    QPointer<PointOfInterestDetailsStore> m_store;
    QMetaObject::Connection m_stopConnection;
    QMetaObject::Connection m_filterConnection;
};

} // namespace stops
