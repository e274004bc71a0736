#include "app/composition.h"
#include "app/first_map_frame.h"
#include "app/process_memory.h"
#include "app/static_qml_plugins.h"
#ifdef LUMRA_HAS_WEBENGINE
#include "kit/ui/web_engine_setup.h"
#endif

#include <QDBusConnection>
#include <QGuiApplication>
#include <QImageReader>

#include <thread>

int main(int argc, char* argv[])
{
    // Before any thread is made.
    app::ProcessMemory::limitThreadHeaps();
    // The web engine must be prepared before the application object exists. The context its views
    // share with the window is made on a worker while the app makes its objects.
#ifdef LUMRA_HAS_WEBENGINE
    kit::WebEngineSetup::initialize(kit::WebEngineSetup::SharedContext::onWorker);
#endif

    QGuiApplication app(argc, argv);
    // The accessibility bridge joins the session bus while the first view is made, and waits for it
    // on the main thread: with no bus running, libdbus forks to try to start one. Joined here, on a
    // worker, while the app makes its objects; the bridge then finds the connection made.
    std::jthread sessionBus([] { (void)QDBusConnection::sessionBus(); });
    QGuiApplication::setOrganizationName(QStringLiteral("Lumra"));
    QGuiApplication::setApplicationName(QStringLiteral("Lumra"));

    app::Composition::Options options;
#ifdef LUMRA_HAS_WEBENGINE
    options.webEngineAvailable = true;
    // The image readers' plugins, which the first picture shown loads every one of, load there too
    // once the context is made, while the window's documents are read.
    kit::WebEngineSetup::startSharedContext([] { (void)QImageReader::supportedImageFormats(); });
    options.beforeFirstFrame = [] { kit::WebEngineSetup::installSharedContext(); };
#endif
    // Every process-wide object and the window; each lives until main returns.
    app::Composition composition(std::move(options));
    app::printFirstMapFrameWhenAsked(composition.window());
    const app::ProcessMemory memory(composition.window());
    return app.exec();
}
