#include "kit/ui/kit_theme.h"
#include "map/legend_services.h"
#include "support/qml_singletons.h"

#include <gtest/gtest.h>

namespace testsupport {

void installMapSingletons()
{
    if (map::LegendServices::installed())
        return;
    installKitUiSingletons();
    map::LegendServices::setSharedInstance(new map::LegendServices(kit::KitTheme::sharedInstance()));
}

namespace {

class MapSingletons final : public ::testing::Environment {
public:
    void SetUp() override { installMapSingletons(); }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new MapSingletons);

} // namespace

} // namespace testsupport
