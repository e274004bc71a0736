/*
 * Builds the chain item for one leg: copies the leg's data, works out the minutes to show, then
 * writes the title, spoken title and subtitle by leg type. The minutes are set first because the
 * titles of walking, cycling and driving legs are made from them. Those minutes come from the
 * clock times when they are usable, else from the duration.
 */
#include "journeys/journey_trip_chain_leg_item_factory.h"

#include "kit/duration_formatter.h"
#include "kit/localized_string.h"
#include "model/localized_text.h"

#include <algorithm>
#include <cmath>

namespace journeys {

using model::JourneyLegType;

int JourneyTripChainLegItemFactory::wholeMinutes(qint64 durationSec)
{
    // Covers zero and negative durations too. Without it 20 seconds would round to 0; above it, 89
    // seconds gives 1 and 90 gives 2.
    if (durationSec < 60)
        return 1;
    return int(std::round(double(durationSec) / 60.0));
}

// From 10:35:05 to 10:39:50 is 285 seconds, which would round to 5, but the cut times 10:35 and
// 10:39 give 4. Two times within the same minute give 1.
int JourneyTripChainLegItemFactory::shownMinutes(const model::DateTimeZone& departing,
                                                 const model::DateTimeZone& arriving, qint64 durationSec)
{
    // An arrival before its departure is treated like a missing time, so the difference below is
    // never negative.
    if (!departing.date.isValid() || !arriving.date.isValid() || arriving.date < departing.date)
        return wholeMinutes(durationSec);
    // The minute each clock time shows: whole minutes since the epoch, rounded down (zone offsets
    // are whole minutes).
    const auto minuteOf = [](const QDateTime& date) {
        const qint64 ms = date.toMSecsSinceEpoch();
        // Integer division cuts towards zero, so times before the epoch need one taken off to
        // round down: -1 ms gives 0 - 1 = -1.
        return ms / 60000 - (ms % 60000 < 0 ? 1 : 0);
    };
    return int(std::max<qint64>(1, minuteOf(arriving.date) - minuteOf(departing.date)));
}

model::JourneyTripChainLegItem
JourneyTripChainLegItemFactory::make(qint64 id, const model::JourneyLeg& leg,
                                     const std::optional<model::Route>& route,
                                     const QList<model::Disruption>& disruptions,
                                     std::optional<double> upElevation, std::optional<double> downElevation)
{
    model::JourneyTripChainLegItem item;
    item.id = id;
    item.type = leg.type;
    item.leg = leg;
    item.route = route;
    item.disruptions = disruptions;
    item.upElevation = upElevation;
    item.downElevation = downElevation;
    item.durationMins = shownMinutes(leg.departingTime, leg.arrivingTime, leg.durationSec);

    using Strings = kit::LocalizedString;
    const QString kind = model::LocalizedText::capitalized(model::title(leg.type));
    const QString blank = QStringLiteral(" ");
    switch (leg.type) {
    case JourneyLegType::walk:
    case JourneyLegType::cycle:
    case JourneyLegType::drive: {
        item.title = kind + blank + Strings::Shared::for_() + blank +
                     kit::DurationFormatter::formatAsHoursMins(item.durationMins);
        // Spoken from the finished title, so the text read out and the text shown have the same
        // minutes.
        item.accessibilityTitle = kit::DurationFormatter::spoken(*item.title);
        // The last step's name serves as the destination; last() needs a list that is not empty,
        // and without steps no subtitle is set here.
        if (!leg.steps.isEmpty())
            item.subtitle =
                model::LocalizedText::capitalized(Strings::Shared::to()) + blank + leg.steps.last().name;
        break;
    }
    case JourneyLegType::train:
    case JourneyLegType::tram:
    case JourneyLegType::bus:
    case JourneyLegType::ferry: {
        // Leaves the texts unset but still returns the item with its minutes and data;
        // JourneyTripChain then labels a leg without titles with an empty text.
        if (!leg.departure || !route)
            break;
        const model::JourneyDeparture& departure = *leg.departure;
        item.title = departure.departureDescription;
        // The blank after the comma and the one before the description are both kept.
        item.accessibilityTitle = Strings::Journey::take_the() + blank + route->name + blank + kind +
                                  QStringLiteral(", ") + blank +
                                  kit::DurationFormatter::spoken(departure.departureDescription);
        // Joins the area and the description with a bullet only when both are there, so no bullet
        // stands beside a missing part.
        if (departure.departureArea && departure.routeDescription)
            item.subtitle = *departure.departureArea + QStringLiteral(" • ") + *departure.routeDescription;
        else if (departure.departureArea)
            item.subtitle = *departure.departureArea;
        else if (departure.routeDescription)
            item.subtitle = *departure.routeDescription;
        else
            item.subtitle = QString();
        break;
    }
    }
    return item;
}

} // namespace journeys
