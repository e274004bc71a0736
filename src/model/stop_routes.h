#pragma once

#include "model/json_reader.h"
#include "model/route.h"

#include <QList>

namespace model {

// The routes of a stop, without duplicates and in route order. The stops of a region serve a few sets
// of routes between them (every stop along a line serves that line), and the region is asked for again
// as the map moves: each set written alike is read and ordered once, and its stops share the one list.
class StopRoutes {
public:
    // Reads a required list of routes; fails exactly as reading the list itself would.
    static QList<Route> read(const json::Member& routes);
};

} // namespace model
