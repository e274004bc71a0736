#pragma once

#include <QUrl>

#include <functional>

namespace platform {

// Hands an address to whatever outside the app takes it (browser, mail, dialler, maps). The app
// makes the desktop one; tests use a recording one.
class UrlOpener {
public:
    using Completion = std::function<void(bool opened)>;

    // The address of this app's page in the system settings.
    static constexpr const char* appSettingsUrlString = "app-settings:";

    virtual ~UrlOpener() = default;

    // Whether something on this system takes addresses of that scheme.
    virtual bool canOpenUrl(const QUrl& url) const = 0;
    // Opens the address; the completion (when given) learns whether it was opened.
    virtual void openUrl(const QUrl& url, Completion completion = {}) = 0;
};

} // namespace platform
