#pragma once

#include "model/route.h"

#include <QColor>
#include <QList>

#include <optional>

namespace stops {

// The rules of the route capsules and the route filter. Routes are compared by id only; an empty
// selection means all routes. The show-all capsule is the one without a route.
class RouteFilterRules {
public:
    RouteFilterRules() = delete;

    // optionCount -1: no rule depends on the number of routes.
    struct Tap {
        std::optional<model::Route> route;
        bool isForFavouriteSelection = false;
        int optionCount = -1;
    };

    static bool isSelected(const std::optional<model::Route>& route, const QList<model::Route>& selected);
    // The selection after a tap on a capsule drawn as `wasSelected`. Never sorted.
    static QList<model::Route> tapped(const Tap& tap, bool wasSelected, const QList<model::Route>& selected);
    // A favourite stop saved without chosen routes marks every route.
    static bool showsFavouriteIndicator(const model::Route& route, bool isPOIFavourited,
                                        const QList<model::Route>& favRoutes);

    // The capsule's look.
    static bool hasWhiteText(const QColor& fill);
    static double outlineWidth(bool isFilled) { return isFilled ? 0 : 1.1; }
    static bool showsFavouriteDot(bool isForFavouriteSelection, bool isFilled, bool showFavIndicator)
    {
        return (isForFavouriteSelection && isFilled) || showFavIndicator;
    }
    static double extraHorizontalPadding(bool showsFavouriteDot) { return showsFavouriteDot ? 6 : 1; }
};

} // namespace stops
