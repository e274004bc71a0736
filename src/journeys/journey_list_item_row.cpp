/*
 * Turns a journey row into a map of ready values, so that the view only has to draw them. The
 * functions keep no state: values calls the others and can be run again whenever the row's labels
 * change.
 */
#include "journeys/journey_list_item_row.h"

#include "journeys/journey_trip_chain.h"
#include "kit/distance_formatter.h"
#include "kit/localized_string.h"
#include "model/number_text.h"

#include <cmath>

namespace journeys {

QString JourneyListItemRow::formatDistance(double metres)
{
    // Written as a negation so that NaN gives an empty text too, along with zero and negative
    // lengths.
    if (!(metres > 0))
        return {};
    // The comparison is made on the exact value: 999.6 m reads "1000m".
    if (metres < 1000)
        return model::NumberText::fixed(metres, 0) + QLatin1Char('m');
    // One decimal stays even for round values: 1000 m reads "1.0km" and 12340 m "12.3km".
    return model::NumberText::fixed(metres / 1000, 1) + QLatin1String("km");
}

QString JourneyListItemRow::identifierLabel(const model::Journey& journey)
{
    const QString routeId = journey.routeId.value_or(QString());
    // A missing route id leaves the first part empty, as in "|1260|3"; an id shorter than two
    // characters is used whole.
    return routeId.right(2) + QLatin1Char('|') + QString::number(journey.durationSec) + QLatin1Char('|') +
           QString::number(journey.legs.size());
}

double JourneyListItemRow::rowHeight(const JourneyListItem& item)
{
    // Goes by the same labels that values turns into badges, so the height and the badges have to
    // be read at the same moment.
    return item.routeConditions().isEmpty() ? 85 : 100;
}

QString JourneyListItemRow::distanceText(const model::Journey& journey)
{
    if (journey.isViewNativeMapOnly())
        return {};
    // The size is tested first, since first() must not be called on an empty list.
    if (journey.legs.size() == 1 && journey.legs.first().type == model::JourneyLegType::cycle)
        return formatDistance(journey.distanceMeters);
    return {};
}

bool JourneyListItemRow::showsElevation(const model::Journey& journey)
{
    // -1 stands for a height that is not known, while 0 is a real value and is shown.
    return journey.isOnlyCycle() && journey.descent != -1 && journey.ascent != -1;
}

QVariantMap JourneyListItemRow::values(const JourneyListItem& item)
{
    const model::Journey& journey = item.journey();
    const auto& chain = item.journeyTripChain();
    const int limit = int(chain.size());
    QVariantMap row;
    row[QStringLiteral("id")] = item.id();
    row[QStringLiteral("timeRange")] = item.departingTime() + QLatin1String(" - ") + item.arrivingTime();
    row[QStringLiteral("timeAccessibility")] = kit::LocalizedString::Journey::depart_at() + QLatin1Char(' ') +
                                               item.departingTime() + QLatin1String(", ") +
                                               kit::LocalizedString::Journey::arrive_by() + QLatin1Char(' ') +
                                               item.arrivingTime();
    row[QStringLiteral("identifierLabel")] = identifierLabel(journey);
    row[QStringLiteral("duration")] = item.duration();
    row[QStringLiteral("chain")] = JourneyTripChain::slotValues(chain, limit);
    row[QStringLiteral("chainAccessibility")] = JourneyTripChain::accessibilityText(chain, limit);
    row[QStringLiteral("showsExternalLink")] = journey.isViewNativeMapOnly();
    row[QStringLiteral("distanceText")] = distanceText(journey);
    row[QStringLiteral("badges")] = JourneyTripChain::badges(item.routeConditions());
    row[QStringLiteral("showsElevation")] = showsElevation(journey);
    // Written even when showsElevation is false, so the view has to look at that flag before it
    // draws either height.
    row[QStringLiteral("ascent")] = kit::DistanceFormatter::toDistanceString(journey.ascent, 0);
    row[QStringLiteral("descent")] = kit::DistanceFormatter::toDistanceString(journey.descent, 0);
    row[QStringLiteral("height")] = rowHeight(item);
    return row;
}

} // namespace journeys
