#pragma once

namespace kit {

// Prepares the process for the web engine of the web-page sheet. Call once, before the application
// object is made. The engine itself starts with the first page: the sheet's view is the only one that
// imports it, and loads only when a page opens. Chromium will not start its sandbox as root, so a
// root process runs the engine without it.
class WebEngineSetup {
public:
    WebEngineSetup() = delete;

    static void initialize();
};

} // namespace kit
