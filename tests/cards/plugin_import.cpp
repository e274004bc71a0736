#include <QtQml/qqmlextensionplugin.h>

// The cards' QML module and the modules its views import are linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_MapPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)
