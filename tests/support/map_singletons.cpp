#include "kit/ui/kit_theme.h"
#include "map/legend_services.h"
#include "platform/memory_user_defaults.h"
#include "support/qml_singletons.h"

namespace testsupport {

void installMapSingletons()
{
    if (map::LegendServices::installed())
        return;
    installKitUiSingletons();
    static platform::MemoryUserDefaults defaults;
    map::LegendServices::setSharedInstance(
        new map::LegendServices(kit::KitTheme::sharedInstance(), defaults, appModals()));
}

namespace {

[[maybe_unused]] const bool installed = installBeforeFirstTest(&installMapSingletons);

} // namespace

} // namespace testsupport
