#include <QtQml/qqmlextensionplugin.h>

// The cards' QML module is linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_CardsPlugin)
