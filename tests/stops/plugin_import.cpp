#include <QtQml/qqmlextensionplugin.h>

// The stops' QML module is linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_StopsPlugin)
