/*
 * Decides from plain values whether a navigation may go ahead and whether its address also goes to
 * another app. fromWebEngine() first turns the engine's number into a kind, which decide() weighs
 * only when canNavigate is false.
 */
#include "kit/ui/web_navigation_policy.h"

namespace kit {

WebNavigationPolicy::Decision WebNavigationPolicy::decide(bool canNavigate, const QUrl& firstUrl,
                                                          const QUrl& requestUrl, NavigationType type,
                                                          const CanOpen& canOpen)
{
    if (canNavigate) {
        Decision decision{true, std::nullopt};
        // The scheme is tested first, so canOpen is asked about maps addresses alone; an empty
        // function means no hand-off.
        if (requestUrl.scheme().compare(QLatin1String("maps"), Qt::CaseInsensitive) == 0 && canOpen &&
            canOpen(requestUrl))
            decision.handOff = requestUrl;
        return decision;
    }
    if (requestUrl.isEmpty())
        return {true, std::nullopt};
    const bool byApp = type == NavigationType::other || type == NavigationType::reload;
    // Both must hold: a link to the first page is refused, and so is an app load of another
    // address.
    return {byApp && requestUrl == firstUrl, std::nullopt};
}

WebNavigationPolicy::NavigationType WebNavigationPolicy::fromWebEngine(int webEngineType)
{
    switch (webEngineType) {
    case 0:
        return NavigationType::linkActivated;
    case 2:
        return NavigationType::formSubmitted;
    case 3:
        return NavigationType::backForward;
    case 4:
        return NavigationType::reload;
    case 1: // typed
    case 5: // other
    case 6: // a redirect keeps the kind of the navigation it redirects; the address then decides
        return NavigationType::other;
    default:
        // An unknown kind counts as a link, the stricter reading: without canNavigate it is
        // refused unless its address is empty.
        return NavigationType::linkActivated;
    }
}

} // namespace kit
