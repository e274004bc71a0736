/*
 * Turns a planned journey into what its result row needs: time and duration texts, labels and a
 * chain with one item per leg, all filled in while the object is built. The journey, its routes
 * and its disruptions are const from then on, while the labels can still be replaced from outside.
 * Its identity is read from the same five values in two forms, a text and a key that is cheap to
 * compare. The details card gets a copy of the state as it stands when asked for.
 */
#include "journeys/journey_list_item.h"

#include "journeys/journey_trip_chain_leg_item_factory.h"
#include "kit/duration_formatter.h"
#include "kit/lumra_date_formatters.h"

#include <QQmlEngine>

#include <algorithm>
#include <limits>

namespace journeys {

namespace {

QString instantText(const QDateTime& date)
{
    return date.toUTC().toString(Qt::ISODate);
}

// Whole seconds, as instantText keeps them; an invalid date agrees only with another.
qint64 instantSeconds(const QDateTime& date)
{
    if (!date.isValid())
        return std::numeric_limits<qint64>::min();
    const qint64 ms = date.toMSecsSinceEpoch();
    // Rounds down before 1970 too, as the text does: -1500 ms divides to -1 with remainder -500,
    // which gives -2, the second that holds this instant.
    return ms / 1000 - (ms % 1000 < 0 ? 1 : 0);
}

} // namespace

JourneyListItem::JourneyListItem(model::Journey journey, QList<model::Route> routes,
                                 QList<model::Disruption> disruptions, const QLocale& deviceLocale,
                                 QObject* parent)
    : QObject(parent)
    , m_journey(std::move(journey))
    , m_routes(std::move(routes))
    , m_disruptions(std::move(disruptions))
{
    // Shared between the plan's lists; the views only borrow it.
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    // The arguments were moved into the members, so from here on only the members hold the
    // journey.
    setDepartingTime(kit::LumraDateFormatters::Output::timeOut(
        m_journey.departingTime.date, m_journey.departingTime.timeZone, deviceLocale));
    setArrivingTime(kit::LumraDateFormatters::Output::timeOut(m_journey.arrivingTime.date,
                                                              m_journey.arrivingTime.timeZone, deviceLocale));
    setDuration(kit::DurationFormatter::formatAsHoursMins(JourneyTripChainLegItemFactory::shownMinutes(
        m_journey.departingTime, m_journey.arrivingTime, m_journey.durationSec)));
    // The first departure that lists disruptions marks the whole journey.
    for (const model::JourneyLeg& leg : m_journey.legs) {
        // Ids on the departure are enough, whether or not a disruption with that id came along; a
        // leg without a departure is passed over.
        if (leg.departure && !leg.departure->disruptionIds.isEmpty()) {
            setRouteConditions({model::RouteCondition::possibleDelays});
            break;
        }
    }
    setupJourneyTripChain();
}

JourneyListItem::Ptr JourneyListItem::make(const model::Journey& journey, const QList<model::Route>& routes,
                                           const QList<model::Disruption>& disruptions,
                                           const QLocale& deviceLocale)
{
    return std::make_shared<JourneyListItem>(journey, routes, disruptions, deviceLocale);
}

void JourneyListItem::setupJourneyTripChain()
{
    // Filled here and set once at the end, so that a listener does not see a chain with legs still
    // to come.
    LegItems chain;
    chain.reserve(m_journey.legs.size());
    qint64 position = 0;
    for (const model::JourneyLeg& leg : m_journey.legs) {
        std::optional<model::Route> route;
        QList<model::Disruption> disruptions;
        if (leg.departure) {
            const auto found = std::find_if(m_routes.begin(), m_routes.end(), [&](const model::Route& r) {
                return r.id == leg.departure->routeId;
            });
            // Without a matching route the leg still gets its item, with no route.
            if (found != m_routes.end())
                route = *found;
            // Walks the answer's list, not the leg's ids: the order is the answer's, and an id
            // with no disruption behind it drops out. Ids [b, a] against disruptions [a, b, c]
            // give [a, b].
            for (const model::Disruption& disruption : m_disruptions) {
                if (leg.departure->disruptionIds.contains(disruption.id))
                    disruptions.append(disruption);
            }
        }
        chain.append(JourneyTripChainLegItemFactory::make(position++, leg, route, disruptions,
                                                          m_journey.ascent, m_journey.descent));
    }
    setJourneyTripChain(chain);
}

QString JourneyListItem::idWithNoOrderIndex() const
{
    const QChar sep = QLatin1Char('_');
    return model::rawValue(m_journey.transportType) + sep + QString::number(m_journey.durationSec) + sep +
           QString::number(m_journey.legs.size()) + sep + instantText(m_journey.departingTime.date) + sep +
           instantText(m_journey.arrivingTime.date);
}

JourneyListItem::SameJourneyKey JourneyListItem::sameJourneyKey() const
{
    // Has to keep to the same five values as idWithNoOrderIndex. Departures at 08:00:00.200 and
    // 08:00:00.900 agree, since both count as the same second.
    return {m_journey.transportType, m_journey.durationSec, m_journey.legs.size(),
            instantSeconds(m_journey.departingTime.date), instantSeconds(m_journey.arrivingTime.date)};
}

QString JourneyListItem::id() const
{
    // The leading index can differ between two answers, so ==, which compares ids, may tell apart
    // two rows whose sameJourneyKey is equal.
    return QString::number(m_journey.orderIndex) + QLatin1Char('_') + idWithNoOrderIndex();
}

std::shared_ptr<model::JourneyDetailItem>
JourneyListItem::makeDetailItem(const model::JourneyDetailItem::LocationSearchResultPtr& fromDestination,
                                const model::JourneyDetailItem::LocationSearchResultPtr& toDestination) const
{
    // Labels and chain are taken as they are now; a label the row gets later does not reach this
    // copy.
    auto item = std::make_shared<model::JourneyDetailItem>();
    item->journeyTripChain = journeyTripChain();
    item->fromDestination = fromDestination;
    item->toDestination = toDestination;
    item->departingTime = departingTime();
    item->arrivingTime = arrivingTime();
    item->durationInMins = duration();
    item->distanceMeter = m_journey.distanceMeters;
    item->routeConditions = routeConditions();
    item->isCycleJourney = m_journey.transportType == model::JourneyTransportType::cycle;
    item->isOnlyCycleJourney = m_journey.isOnlyCycle();
    item->directions = m_journey.directions;
    item->routeId = m_journey.routeId.value_or(QString());
    item->transportType = m_journey.transportType;
    item->ascentValue = m_journey.ascent;
    item->decentValue = m_journey.descent;
    return item;
}

} // namespace journeys
