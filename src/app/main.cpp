#include "app/composition.h"
#include "app/first_map_frame.h"
#include "app/static_qml_plugins.h"
#ifdef LUMRA_HAS_WEBENGINE
#include "kit/ui/web_engine_setup.h"
#include "shell/web_pages.h"
#endif

#include <QGuiApplication>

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
    app::printFirstMapFrameWhenAsked(composition.window());
    return app.exec();
}
