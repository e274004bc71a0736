#include <QtQml/qqmlextensionplugin.h>

// The shell's and the kit's QML modules are linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)
