/*
 * Turns one chosen journey into the texts, rows and flags of its details card, and passes the
 * card's buttons on to host callbacks. The journey is held from construction on, and the getters
 * work their values out when read instead of caching them. The resting heights also follow the
 * screen measurements written in by the view. The start button depends on a feature flag as well,
 * so refreshFeatures must be called for a view to notice that the flag has changed. Row building
 * is left to JourneyDirectionCell, JourneyDetailsList and JourneyTripChain.
 */
#include "journeys/journey_details_card_state.h"

#include "backend/analytics_constants.h"
#include "backend/features_configuration.h"
#include "journeys/journey_details_list.h"
#include "journeys/journey_direction_cell.h"
#include "journeys/journey_trip_chain.h"
#include "kit/localized_string.h"
#include "model/number_text.h"

#include <algorithm>

namespace journeys {

using backend::AnalyticsConstants;

// A null item is replaced by a default-constructed one, so m_item is never null and the getters
// dereference it without a check.
JourneyDetailsCardState::JourneyDetailsCardState(JourneyDetailItemPtr item,
                                                 const backend::FeaturesConfiguration& features,
                                                 backend::AnalyticsUseCase& analytics,
                                                 const stops::DisruptionAlerts& disruptions,
                                                 const platform::Clock& clock, Host host, QObject* parent)
    : QObject(parent)
    , m_item(item ? std::move(item) : std::make_shared<model::JourneyDetailItem>())
    , m_features(features)
    , m_analytics(analytics)
    , m_disruptions(disruptions)
    , m_clock(clock)
    , m_host(std::move(host))
{
}

QString JourneyDetailsCardState::getDurationText(const QString& durationInMins)
{
    // Empty pieces are skipped, so doubled spaces don't upset the word count that picks the
    // format.
    const QStringList pieces = durationInMins.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (pieces.size() == 4)
        return pieces.at(0) + pieces.at(1) + QLatin1Char(' ') + pieces.at(2) + pieces.at(3);
    // With two words, "45 min" becomes "45min".
    return QString(durationInMins).remove(QLatin1Char(' '));
}

QString JourneyDetailsCardState::distanceText(double metres)
{
    // Exactly 1000 stays in metres, while 1540 is divided to 1.54 and shown as 1.5 kilometres.
    if (metres > 1000)
        return model::NumberText::fixed(metres / 1000, 1) + kit::LocalizedString::TbTNavigation::unit_km();
    return model::NumberText::fixed(metres, 0) + kit::LocalizedString::TbTNavigation::unit_m();
}

QVariantList JourneyDetailsCardState::directionRows(const model::JourneyDetailItem& item)
{
    QVariantList rows;
    // Directions present but empty have no start row to draw: the list stays empty.
    if (!item.directions || item.directions->isEmpty())
        return rows;
    const QList<model::Direction>& directions = *item.directions;
    const qsizetype n = directions.size();
    // The first direction is the start row even when it is the only one; a single direction
    // therefore gives no arrival row. With three directions, index 0 is the start, index 1 goes
    // through the loop and index 2 is the arrival.
    rows.append(JourneyDirectionCell::values(directions.first(), true, false, item.fromDestination));
    for (qsizetype i = 1; i < n - 1; ++i)
        rows.append(JourneyDirectionCell::values(directions.at(i), false, false, nullptr));
    if (n >= 2)
        rows.append(JourneyDirectionCell::values(directions.last(), false, true, item.toDestination));
    return rows;
}

bool JourneyDetailsCardState::showsStartButton(const model::JourneyDetailItem& item, bool turnByTurnEnabled)
{
    return turnByTurnEnabled && item.isCycleJourney;
}

QString JourneyDetailsCardState::distanceArrivalText() const
{
    return distanceText(m_item->distanceMeter) + QStringLiteral(" \u2022 ") + m_item->arrivingTime;
}

bool JourneyDetailsCardState::showsElevation() const
{
    // A value of -1 in either the ascent or the descent hides both. The test uses
    // isOnlyCycleJourney, a separate flag from the isCycleJourney that governs the start button.
    return m_item->isOnlyCycleJourney && m_item->ascentValue != -1 && m_item->decentValue != -1;
}

QString JourneyDetailsCardState::ascentText() const
{
    return model::NumberText::fixed(m_item->ascentValue, 0) + kit::LocalizedString::TbTNavigation::unit_m();
}

QString JourneyDetailsCardState::descentText() const
{
    return model::NumberText::fixed(m_item->decentValue, 0) + kit::LocalizedString::TbTNavigation::unit_m();
}

bool JourneyDetailsCardState::showsStartButton() const
{
    return showsStartButton(*m_item, m_features.isTurnByTurnEnabled());
}

QString JourneyDetailsCardState::startButtonText() const
{
    return kit::LocalizedString::JourneyPreview::journey_start_turn_by_turn().toUpper();
}

QString JourneyDetailsCardState::destinationName() const
{
    return m_item->toDestination ? m_item->toDestination->name() : QString();
}

QString JourneyDetailsCardState::destinationAddress() const
{
    return m_item->toDestination ? m_item->toDestination->address().value_or(QString()) : QString();
}

QString JourneyDetailsCardState::arrivalText() const
{
    return kit::LocalizedString::Journey::arrive_by() + QLatin1Char(' ') + m_item->arrivingTime;
}

QVariantList JourneyDetailsCardState::chain() const
{
    return JourneyTripChain::slotValues(m_item->journeyTripChain, int(m_item->journeyTripChain.size()));
}

QString JourneyDetailsCardState::chainAccessibility() const
{
    return JourneyTripChain::accessibilityText(m_item->journeyTripChain,
                                               int(m_item->journeyTripChain.size()));
}

QVariantList JourneyDetailsCardState::badges() const
{
    return JourneyTripChain::badges(m_item->routeConditions);
}

QVariantList JourneyDetailsCardState::legRows() const
{
    return JourneyDetailsList::rows(*m_item, m_clock.locale());
}

// Finds the gap above the card by taking the visible part and the extra strip from the screen
// height, never going below zero. With the initial values (height 844, inset -1, no summary
// height, no user location) the inset counts as 125 and the strip as 60, which gives 844 - 125 -
// 60 = 659.
qreal JourneyDetailsCardState::topPaddingForMinimized() const
{
    const qreal inset = topInset() < 0 ? windowlessTopInset : topInset();
    // The top inset is what shows of the card's header when minimized; a screen without one would hide
    // the whole card below its bottom edge, and a grab bar alone says nothing of the journey, so the
    // card rests with its summary in full.
    const qreal shown = std::max({inset, minimizedHeaderPeek, summaryHeight()});
    return std::max<qreal>(0, screenHeight() - shown - topExtraAppendingViewHeight());
}

qreal JourneyDetailsCardState::topPaddingForNormal() const
{
    // The cap keeps the normal position from resting lower than the minimized one. At height 844
    // the result is 253.2, but a tall summary can pull the minimized padding below that, and then
    // the two are equal. JourneyExpandableCardDrag::dragEnded tests for that equality.
    return std::min(0.3 * screenHeight(), topPaddingForMinimized());
}

void JourneyDetailsCardState::appeared()
{
    const auto screen = m_item->isCycleJourney ? AnalyticsConstants::ScreenName::bikeRouteDetails
                                               : AnalyticsConstants::ScreenName::journeyDetailsHome;
    m_analytics.trackState(AnalyticsConstants::value(screen), backend::AnalyticsUseCase::StateData());
}

void JourneyDetailsCardState::start()
{
    // The button's condition is tested again, so a call made while guidance is off, or for a
    // journey that isn't a cycling one, does nothing.
    if (!showsStartButton())
        return;
    if (m_host.presentTurnByTurnNavigation)
        m_host.presentTurnByTurnNavigation(m_item);
}

void JourneyDetailsCardState::back()
{
    // The host may leave a callback unset, and calling an empty std::function would throw.
    if (m_host.setPresented)
        m_host.setPresented(false, true);
}

void JourneyDetailsCardState::close()
{
    if (m_host.setPresented)
        m_host.setPresented(false, false);
}

void JourneyDetailsCardState::showDisruptions(int legIndex)
{
    // The index is the legIndex that JourneyDetailsList::rows puts in a leg row, which is a
    // position in this same chain. Anything outside the chain is ignored, as at() requires a valid
    // index.
    if (legIndex < 0 || legIndex >= m_item->journeyTripChain.size())
        return;
    JourneyDetailsList::presentDisruptions(m_item->journeyTripChain.at(legIndex), m_disruptions, m_analytics,
                                           m_clock.locale());
}

void JourneyDetailsCardState::refreshFeatures()
{
    // Signals without comparing, since the flag isn't stored here; readers fetch the current value
    // again through showsStartButton.
    Q_EMIT showsStartButtonChanged();
}

} // namespace journeys
