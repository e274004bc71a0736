#pragma once

namespace kit {

// Prepares the web engine of the web-page sheet. Call once, before the application object is made.
// Chromium will not start its sandbox as root, so a root process runs the engine without it.
class WebEngineSetup {
public:
    WebEngineSetup() = delete;

    static void initialize();
};

} // namespace kit
