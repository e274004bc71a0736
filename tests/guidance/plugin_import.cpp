#include <QtQml/qqmlextensionplugin.h>

// The guidance QML module and the modules it imports are linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_GuidancePlugin)
Q_IMPORT_QML_PLUGIN(Lumra_JourneysPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_StopsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_MapPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)
