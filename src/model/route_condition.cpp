/*
 * Gives each route condition its case name and its badge text. The rows carry no case of their own
 * and are picked by the enumeration's value, so both must keep the same order.
 */
#include "model/route_condition.h"

#include "platform/string_table.h"

#include <array>

namespace model {

namespace {

struct Entry {
    const char16_t* name;
    const char16_t* titleKey;
};

constexpr std::array<Entry, 4> entries{{
    {u"possibleDelays", u"disruption_possible_delays"},
    {u"leastEffort", u"driving_condition_least_effort"},
    {u"leastCongested", u"driving_condition_least_congested"},
    {u"fastest", u"driving_condition_fastest"},
}};

} // namespace

QList<RouteCondition> allRouteConditions()
{
    return {RouteCondition::possibleDelays, RouteCondition::leastEffort, RouteCondition::leastCongested,
            RouteCondition::fastest};
}

QString caseName(RouteCondition condition)
{
    return QString::fromUtf16(entries[size_t(condition)].name);
}

QString title(RouteCondition condition)
{
    // The table holds only the key; the words are looked up at each call.
    return platform::StringTable::text(QString::fromUtf16(entries[size_t(condition)].titleKey));
}

} // namespace model
