#pragma once

#include "model/route.h"

#include <QList>

namespace model {

// The order of a stop's routes: by number when both names are whole numbers, else by lower-cased
// name. It is not a strict weak ordering when numeric and other names mix (2 < 10 < 1a < 2), so the
// sort here is a merge sort that stays within bounds for any comparator and keeps the order of
// routes it cannot tell apart.
class RouteOrder {
public:
    static bool before(const Route& a, const Route& b);
    // Drops exact duplicates (the first of each stays) and sorts.
    static QList<Route> deduplicatedAndSorted(QList<Route> routes);
};

} // namespace model
