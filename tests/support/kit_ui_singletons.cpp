#include "kit/ui/kit_theme.h"
#include "kit/ui/list_appearance.h"
#include "support/qml_singletons.h"

#include <gtest/gtest.h>

namespace testsupport {

void installKitUiSingletons()
{
    if (kit::KitTheme::installed())
        return;
    // Process-wide, as in the app: never deleted.
    kit::KitTheme::setSharedInstance(new kit::KitTheme(nullptr));
    kit::ListAppearance::setSharedInstance(new kit::ListAppearance(nullptr));
}

namespace {

// After the application object exists, before the first test.
class KitUiSingletons final : public ::testing::Environment {
public:
    void SetUp() override { installKitUiSingletons(); }
};

[[maybe_unused]] const auto* const registered = ::testing::AddGlobalTestEnvironment(new KitUiSingletons);

} // namespace

} // namespace testsupport
