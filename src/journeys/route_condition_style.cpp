/*
 * Maps each route condition to its badge's colours, icon and text through three separate switches,
 * which JourneyTripChain::badges reads together. A new condition needs a case in all three, or its
 * badge mixes the fallbacks after the switches.
 */
#include "journeys/route_condition_style.h"

#include "kit/localized_string.h"
#include "kit/lumra_ui_color.h"

namespace journeys {

using model::RouteCondition;
using Colors = kit::LumraUIColor::Map::Search::RouteCondition;

kit::DynamicColor RouteConditionStyle::tintColor(RouteCondition condition)
{
    // With no default case, a compiler can warn when an enumerator is left out. A value outside
    // the listed ones falls through to the colours for possible delays.
    switch (condition) {
    case RouteCondition::possibleDelays:
        return Colors::possibleDelays();
    case RouteCondition::leastEffort:
        return Colors::leastEffort();
    case RouteCondition::leastCongested:
        return Colors::leastCongested();
    case RouteCondition::fastest:
        return Colors::fastest();
    }
    return Colors::possibleDelays();
}

kit::ImageAsset RouteConditionStyle::icon(RouteCondition condition)
{
    // The two factories are not interchangeable: one takes a system symbol's name, the other the
    // name of a drawing.
    switch (condition) {
    case RouteCondition::possibleDelays:
        return kit::ImageAsset::systemSymbol(QStringLiteral("info.circle.fill"));
    case RouteCondition::leastEffort:
        return kit::ImageAsset::named(QStringLiteral("least-effort_ic"));
    case RouteCondition::leastCongested:
        return kit::ImageAsset::named(QStringLiteral("least_congested"));
    case RouteCondition::fastest:
        return kit::ImageAsset::named(QStringLiteral("fastest_ic"));
    }
    return kit::ImageAsset::named(QString());
}

QString RouteConditionStyle::text(RouteCondition condition)
{
    using Strings = kit::LocalizedString;
    // The delay text comes from the disruption strings, the others from the map's; an unlisted
    // value gives an empty text.
    switch (condition) {
    case RouteCondition::possibleDelays:
        return Strings::Disruptions::possible_delays();
    case RouteCondition::leastEffort:
        return Strings::Map::RouteCondition::driving_condition_least_effort();
    case RouteCondition::leastCongested:
        return Strings::Map::RouteCondition::driving_condition_least_congested();
    case RouteCondition::fastest:
        return Strings::Map::RouteCondition::driving_condition_fastest();
    }
    return QString();
}

} // namespace journeys
