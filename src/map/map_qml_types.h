#pragma once

#include "map/map_store.h"
#include "mapkit/map_item.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace map {

// The map as the map views name it.
struct MapItemForeign {
    Q_GADGET
    QML_FOREIGN(mapkit::MapItem)
    QML_NAMED_ELEMENT(MapItem)
};

// The map's state as the map views name it; handed down, never created by a view.
struct MapStoreForeign {
    Q_GADGET
    QML_FOREIGN(map::MapStore)
    QML_NAMED_ELEMENT(MapStore)
    QML_UNCREATABLE("The map store is made by the map screen")
};

} // namespace map
