#pragma once

#include <QUrl>

#include <functional>
#include <optional>

namespace kit {

// Which navigations a web-page sheet lets through. Kept apart from the web engine so that the rules
// are plain values.
class WebNavigationPolicy {
public:
    // What started a navigation. `other` is a load the app itself started.
    enum class NavigationType { linkActivated, formSubmitted, backForward, reload, formResubmitted, other };

    struct Decision {
        bool allow = false;
        // An address to hand to another app once the navigation has been answered.
        std::optional<QUrl> handOff;

        bool operator==(const Decision&) const = default;
    };

    using CanOpen = std::function<bool(const QUrl&)>;

    // firstUrl: the page the sheet was opened with. An empty request address counts as no address.
    // With canNavigate, every navigation is allowed, and a "maps" address that some app can open is
    // also handed to it. Without it, only the first page loaded by the app or reloaded is allowed.
    static Decision decide(bool canNavigate, const QUrl& firstUrl, const QUrl& requestUrl,
                           NavigationType type, const CanOpen& canOpen);

    // The web engine's navigation kinds (link, typed, form, back-forward, reload, other, redirect).
    // The sheet has no address bar, so a "typed" navigation is one the app started.
    static NavigationType fromWebEngine(int webEngineType);
};

} // namespace kit
