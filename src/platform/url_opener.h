#pragma once

#include <QUrl>

#include <functional>

namespace platform {

// Hands an address to whatever outside the app takes it (browser, mail, dialler, maps). The app
// installs the desktop one; tests install a recording one.
class UrlOpener {
public:
    using Completion = std::function<void(bool opened)>;

    virtual ~UrlOpener() = default;

    // Whether something on this system takes addresses of that scheme.
    virtual bool canOpenUrl(const QUrl& url) const = 0;
    // Opens the address; the completion (when given) learns whether it was opened.
    virtual void openUrl(const QUrl& url, Completion completion = {}) = 0;

    // The process-wide opener: the installed one, else a desktop opener made on first use.
    static UrlOpener& shared();
    // Installs a replacement (not owned; nullptr goes back to the default).
    static void setShared(UrlOpener* opener);
};

} // namespace platform
