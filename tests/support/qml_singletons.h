#pragma once

namespace testsupport {

// The QML singletons that hold state, made and installed as the app's composition root does, once for
// the whole test process and kept to its end: the tests put back what they change (the appearance,
// the list look). A suite that links a module's defaults gets them before its first test; each call
// is idempotent and installs the modules' own dependencies first.
void installKitUiSingletons();
void installMapSingletons();
void installShellSingletons();

} // namespace testsupport
