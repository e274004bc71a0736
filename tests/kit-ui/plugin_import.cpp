#include <QtQml/qqmlextensionplugin.h>

// The kit's QML module is linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)
