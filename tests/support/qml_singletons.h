#pragma once

#include <gtest/gtest.h>

namespace kit {
class DeviceFacilities;
class KitTheme;
class ListAppearance;
class LumraAlert;
class ModalPresenter;
} // namespace kit

namespace platform {
class UrlOpener;
}

namespace shell {
struct RootViewServices;
class ShellTheme;
} // namespace shell

namespace testsupport {

// The QML singletons that hold state, made as the app's composition root makes them, once for the
// whole test process and kept to its end, and installed in every harness's engine: the tests put back
// what they change (the appearance, the list look). With them, what the app's screens hand down to the
// module's views is handed to the views a test loads (QmlHarness::handOver). A suite that links a
// module's defaults gets them before its first test; each call is idempotent and installs the modules'
// own dependencies first.
void installKitUiSingletons();
// The themes and the list look that the defaults install in every harness's engine.
kit::KitTheme& appTheme();
kit::ListAppearance& appListAppearance();
shell::ShellTheme& appShellTheme();
void installMapSingletons();
void installShellSingletons();
void installStopsSingletons();

// The alert and modal requests of the test process, made once as the app's root makes them: the
// installed singletons send on these, and fixtures hand them to what they make so that both meet the
// same receivers, as in the app.
kit::LumraAlert& appAlerts();
kit::ModalPresenter& appModals();

// The URL opener of the test process, made once as the app's root makes its own: appAlerts(), the
// installed singletons and appFacilities() hand their addresses to it. It passes them to the
// opener a fixture routes it to, else to a recording one that opens nothing.
platform::UrlOpener& appUrlOpener();

// The device's facilities as the app's root makes them, for the views a test builds to hand down: the
// process's URL opener, a silent haptic engine and a reporter that drops screen states. Installed
// nowhere; the shell's web pages hold them as the app's do.
kit::DeviceFacilities& appFacilities();

// What the app's root view hands down to the shell's screens, made once as the app's root makes it;
// the shell's defaults hand each over to the views a test loads.
const shell::RootViewServices& appRootViews();

// Routes the test process's URL opener to `opener` while it lives.
class RouteUrlOpener {
public:
    explicit RouteUrlOpener(platform::UrlOpener& opener);
    ~RouteUrlOpener();
    RouteUrlOpener(const RouteUrlOpener&) = delete;
    RouteUrlOpener& operator=(const RouteUrlOpener&) = delete;

private:
    platform::UrlOpener* m_previous;
};

// Has install run after the application object exists, before the process's first test; for a static
// initialiser of the file that defines it.
inline bool installBeforeFirstTest(void (*install)())
{
    class Installer final : public ::testing::Environment {
    public:
        explicit Installer(void (*install)())
            : m_install(install)
        {
        }
        void SetUp() override { m_install(); }

    private:
        void (*m_install)();
    };
    ::testing::AddGlobalTestEnvironment(new Installer(install));
    return true;
}

} // namespace testsupport
