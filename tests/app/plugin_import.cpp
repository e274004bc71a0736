#include <QtQml/qqmlextensionplugin.h>

// The app's, the parking's, the stops', the cards', the map's, the shell's and the kit's QML modules are linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_AppPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_ParkingPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_StopsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_MapPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)
