#pragma once

#include "rx/store_property.h"
#include "shell/map_screen/map_store.h"

#include <QObject>

namespace shell {

// The map screen's open cards, in the form the root needs while the map screen is empty: the map
// state it owns and the flag that the in-app messenger's window was announced.
class CardPresentationStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    RX_PROPERTY(bool, isOnboardingShown, setIsOnboardingShown, false)

public:
    // Takes ownership of the map store.
    explicit CardPresentationStore(MapStore* mapStore, QObject* parent = nullptr)
        : QObject(parent)
        , m_mapStore(mapStore)
    {
        mapStore->setParent(this);
    }

    MapStore& mapStore() const { return *m_mapStore; }

private:
    MapStore* m_mapStore;
};

} // namespace shell
