#include <QtQml/qqmlextensionplugin.h>

// The map's, the shell's (its alert layer) and the kit's QML modules are linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_MapPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)
