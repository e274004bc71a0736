#pragma once

#include <functional>

namespace kit {

// Prepares the process for the web engine of the web-page sheet. The engine itself starts with the
// first page: the sheet's view is the only one that imports it, and loads only when a page opens.
// Chromium will not start its sandbox as root, so a root process runs the engine without it.
//
// Its views draw on the window's OpenGL context through one context shared with it. Either
// initialize(SharedContext::withApplication) before the application object, which then makes that
// context at once; or initialize(SharedContext::onWorker) before it, startSharedContext() once it
// exists and installSharedContext() before the first window draws: the GL driver then loads on a
// worker while the app makes its objects, instead of before them on the main thread.
class WebEngineSetup {
public:
    WebEngineSetup() = delete;

    enum class SharedContext { withApplication, onWorker };

    static void initialize(SharedContext sharedContext = SharedContext::withApplication);
    // Starts making the shared context on a worker; nothing without an OpenGL-capable platform. Then
    // runs afterwards there, which may be other start-up work that no window waits for.
    static void startSharedContext(std::function<void()> afterwards = {});
    // Waits for that context and puts it in place for the windows made from now on; at most once.
    static void installSharedContext();
};

} // namespace kit
