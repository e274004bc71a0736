/*
 * Decides which capsules count as selected and which selection a tap leaves behind. The functions
 * keep no state: tapped returns a new list and leaves its input alone, so the caller has to store
 * the result before isSelected can reflect it.
 */
#include "stops/route_filter_rules.h"

#include "kit/color_conversion.h"

#include <algorithm>

namespace stops {

namespace {

bool holds(const QList<model::Route>& routes, const QString& id)
{
    return std::any_of(routes.begin(), routes.end(), [&id](const model::Route& r) { return r.id == id; });
}

} // namespace

bool RouteFilterRules::isSelected(const std::optional<model::Route>& route,
                                  const QList<model::Route>& selected)
{
    return route ? holds(selected, route->id) : selected.isEmpty();
}

QList<model::Route> RouteFilterRules::tapped(const Tap& tap, bool wasSelected,
                                             const QList<model::Route>& selected)
{
    if (!tap.route)
        return {};
    // The drawn state picks the branch, not a search of the list. With A and B chosen, tapping A
    // leaves B; tapping B then leaves an empty list, which selects the show-all capsule.
    if (wasSelected) {
        QList<model::Route> remaining = selected;
        remaining.removeIf([&tap](const model::Route& r) { return r.id == tap.route->id; });
        return remaining;
    }
    // Choosing the last route not yet chosen means all routes.
    if (tap.isForFavouriteSelection && selected.size() + 1 == tap.optionCount)
        return {};
    QList<model::Route> added = selected;
    added.append(*tap.route);
    return added;
}

bool RouteFilterRules::showsFavouriteIndicator(const model::Route& route, bool isPOIFavourited,
                                               const QList<model::Route>& favRoutes)
{
    // Once favourite routes are listed, only membership counts and isPOIFavourited is ignored.
    return favRoutes.isEmpty() ? isPOIFavourited : holds(favRoutes, route.id);
}

bool RouteFilterRules::hasWhiteText(const QColor& fill)
{
    return kit::ColorConversion::isDarkColor(fill, 0.508);
}

} // namespace stops
