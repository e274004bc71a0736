#pragma once

#include <QList>
#include <QUrl>
#include <QVariantMap>

namespace kit {
class LumraBannerStore;
}

namespace shell {

class ViewStateRequiresFullScreen;

// What the shell needs of the main screen, which a later layer builds and the composition root plugs
// in: the view the root shows once the first-run screens are done, the flag that the in-app messenger
// announced its window over it, and the journey planner's full-screen state that the tab bar follows.
class MainScreen {
public:
    virtual ~MainScreen() = default;

    // The QML component that draws the main screen; the root view loads it.
    virtual QUrl view() const = 0;
    // What the view is made with: its required properties, by name.
    virtual QVariantMap viewProperties() const { return {}; }
    // The documents of what the main screen shows from the start, its own first: the root reads them
    // ahead, while the splash is up.
    virtual QList<QUrl> viewsShownFirst() const { return {view()}; }
    // Set when the messenger's window is about to show; the root reads it the next time it chooses.
    virtual bool isOnboardingShown() const = 0;
    virtual void setIsOnboardingShown(bool shown) = 0;
    // Made on first use.
    virtual ViewStateRequiresFullScreen& journeyPlannerViewState() = 0;
    // The window's one banner, when the screen's cards raise banners of their own; the root makes its
    // own otherwise.
    virtual kit::LumraBannerStore* alertStore() { return nullptr; }
};

} // namespace shell
