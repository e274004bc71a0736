#include <QtQml/qqmlextensionplugin.h>

// The dashboard's QML module and the modules it imports are linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_FavouritesPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_ParkingPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_StopsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_MapPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)
