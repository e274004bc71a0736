#pragma once

#include <QtQml/qqmlextensionplugin.h>

// The app's QML modules are linked statically: the program that shows the app's views includes this
// once.
Q_IMPORT_QML_PLUGIN(Lumra_AppPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_DashboardPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_FavouritesPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_GuidancePlugin)
Q_IMPORT_QML_PLUGIN(Lumra_JourneysPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_SearchPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_StopsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_MapPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)
