#include "app/composition.h"
#ifdef LUMRA_HAS_WEBENGINE
#include "kit/ui/web_engine_setup.h"
#include "shell/web_pages.h"
#endif

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

// The app's QML modules are linked statically.
Q_IMPORT_QML_PLUGIN(Lumra_AppPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_ParkingPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_StopsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_CardsPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_MapPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Lumra_KitPlugin)

int main(int argc, char* argv[])
{
    // The web engine must be prepared before the application object exists.
#ifdef LUMRA_HAS_WEBENGINE
    kit::WebEngineSetup::initialize();
    shell::WebPages::setWebEngineAvailable(true);
#endif

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Lumra"));
    QGuiApplication::setApplicationName(QStringLiteral("Lumra"));

    // Every process-wide object and the window; each lives until main returns.
    app::Composition composition;
    return app.exec();
}
