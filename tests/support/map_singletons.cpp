#include "kit/ui/kit_theme.h"
#include "map/legend_services.h"
#include "platform/memory_user_defaults.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QQmlEngine>

namespace testsupport {

void installMapSingletons()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    installKitUiSingletons();
    // Each harness's engine gets legends of its own, made with it and gone with it, over the edition
    // it starts in; a fixture installs its own in its engine in their place.
    QmlHarness::addEngineSetup([](QQmlEngine& engine) {
        static platform::MemoryUserDefaults defaults;
        map::LegendServices::installIn(
            engine, *new map::LegendServices(testsupport::appTheme(), defaults, appModals(), &engine));
    });
}

namespace {

[[maybe_unused]] const bool installed = installBeforeFirstTest(&installMapSingletons);

} // namespace

} // namespace testsupport
