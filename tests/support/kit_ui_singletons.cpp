/*
 * Supplies the objects the kit's QML shares across a test process, each built on first use and
 * kept to the end. The alerts and the facilities are built on one routing URL opener, whose target
 * a test swaps for a while through RouteUrlOpener. The theme and the list appearance reach an
 * engine through a setup registered with QmlHarness.
 */
#include "kit/ui/device_facilities.h"
#include "kit/ui/kit_theme.h"
#include "kit/ui/list_appearance.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/modal_presenter.h"
#include "kit/ui/screen_state_reporter.h"
#include "platform/recording_url_opener.h"
#include "platform/silent_haptic_feedback.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QQmlEngine>

namespace testsupport {

namespace {

// Its address stays the same while the target changes, so whoever was handed this opener follows a
// swap without being told.
class RoutedUrlOpener final : public platform::UrlOpener {
public:
    bool canOpenUrl(const QUrl& url) const override { return target->canOpenUrl(url); }
    void openUrl(const QUrl& url, Completion completion) override
    {
        target->openUrl(url, std::move(completion));
    }

    platform::RecordingUrlOpener fallback;
    // Not owned. It starts at this object's own fallback, so a copy would point into the original.
    platform::UrlOpener* target = &fallback;
};

RoutedUrlOpener& routedUrlOpener()
{
    // Process-wide, as in the app: never deleted.
    static auto* opener = new RoutedUrlOpener;
    return *opener;
}

class DroppingScreenStates final : public kit::ScreenStateReporter {
public:
    void trackState(const QString&, const StateData&) override {}
};

} // namespace

platform::UrlOpener& appUrlOpener()
{
    return routedUrlOpener();
}

// Routes last as long as this object and nest: with A and then B routed, the end of B brings A
// back. They must end in reverse order, and the opener must outlive its route.
RouteUrlOpener::RouteUrlOpener(platform::UrlOpener& opener)
    : m_previous(routedUrlOpener().target)
{
    routedUrlOpener().target = &opener;
}

RouteUrlOpener::~RouteUrlOpener()
{
    routedUrlOpener().target = m_previous;
}

kit::LumraAlert& appAlerts()
{
    // Process-wide, as in the app: never deleted.
    static auto* alerts = new kit::LumraAlert(appUrlOpener());
    return *alerts;
}

kit::ModalPresenter& appModals()
{
    static auto* modals = new kit::ModalPresenter;
    return *modals;
}

kit::DeviceFacilities& appFacilities()
{
    // Process-wide, as in the app: never deleted.
    static auto* facilities = new kit::DeviceFacilities(appUrlOpener(), *new platform::SilentHapticFeedback,
                                                        *new DroppingScreenStates, nullptr);
    return *facilities;
}

kit::KitTheme& appTheme()
{
    // One for the test process, as the app has one: never deleted.
    static auto* theme = new kit::KitTheme(nullptr);
    return *theme;
}

kit::ListAppearance& appListAppearance()
{
    static auto* appearance = new kit::ListAppearance(nullptr);
    return *appearance;
}

void installKitUiSingletons()
{
    // A second call returns early, so the setup is not registered twice.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QmlHarness::addEngineSetup([](QQmlEngine& engine) {
        kit::KitTheme::installIn(engine, appTheme());
        kit::ListAppearance::installIn(engine, appListAppearance());
    });
}

namespace {

// Exists for its initialiser, which hands the function over while the program's statics are set
// up. The theme and the appearance are not built until the registered setup runs.
[[maybe_unused]] const bool installed = installBeforeFirstTest(&installKitUiSingletons);

} // namespace

} // namespace testsupport
