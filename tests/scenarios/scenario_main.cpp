#include "app/static_qml_plugins.h"
#include "cold_start.h"
#include "map/map_marker_list.h"
#include "scenario_process.h"
#include "support/leak_check.h"
#ifdef LUMRA_HAS_WEBENGINE
#include "kit/ui/web_engine_setup.h"
#endif

#include <QGuiApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

// Each scenario runs in a process of its own, set up as scenario_process.h says.
int main(int argc, char** argv)
{
    std::unique_ptr<QTemporaryDir> ownHome;
    if (!scenarios::prepareScenarioProcess(ownHome))
        return 2;

    // As the app's own main: the web-page sheet shows pages.
#ifdef LUMRA_HAS_WEBENGINE
    kit::WebEngineSetup::initialize(kit::WebEngineSetup::SharedContext::onWorker);
#endif

    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("Lumra"));
    QGuiApplication::setApplicationName(QStringLiteral("Lumra"));
#ifdef LUMRA_HAS_WEBENGINE
    kit::WebEngineSetup::startSharedContext();
#endif

    if (const QString endpoints = qEnvironmentVariable(scenarios::ColdStart::childVariable);
        !endpoints.isEmpty())
        return scenarios::ColdStart::runChild(endpoints);

    // Every step reads the accessibility tree as a screen reader does, and the offscreen platform has
    // none to say one is on: the map follows what covers its markers as it does for one.
    map::MapMarkerList::actAsIfScreenReaderOn(true);

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    testsupport::settleForLeakCheck();
    return result;
}
