/*
 * Derives a place card's texts, flags and actions from the current result, the card's kind and the
 * journey end being chosen. Most answers are computed on each read, but the end is stored in
 * m_searchFor, so the owner has to call refreshSearchFor() for the button to follow the planner. A
 * tap does not rely on that stored end: routeToDestination() asks the planner again.
 */
#include "search/destination_detail_state.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_use_case.h"
#include "kit/localized_string.h"
#include "search/place_card_picture.h"

namespace search {

DestinationDetailState::DestinationDetailState(Kind kind, Actions actions, bool favouritesOffered,
                                               backend::AnalyticsUseCase& analytics, QObject* parent)
    : QObject(parent)
    , m_kind(kind)
    , m_actions(std::move(actions))
    , m_analytics(analytics)
{
    setFavouritesOffered(favouritesOffered);
    refreshSearchFor();
}

DestinationDetailState::~DestinationDetailState() = default;

void DestinationDetailState::refreshSearchFor()
{
    // With no searchStore action or no open planner the end falls back to `to`, which is also the
    // initial value, so such a card starts without a change signal.
    const stops::JourneySearchEnds* ends = m_actions.searchStore ? m_actions.searchStore() : nullptr;
    const SearchResultFor end = ends ? ends->searchResultFor() : SearchResultFor::to;
    if (end == m_searchFor)
        return;
    m_searchFor = end;
    Q_EMIT searchForChanged();
}

bool DestinationDetailState::isLoading() const
{
    if (!isPin())
        return false;
    if (!result())
        return true;
    // Either text is enough to end loading: a place with a name but no address counts as named.
    return result()->address().value_or(QString()).isEmpty() && result()->name().isEmpty();
}

QString DestinationDetailState::dislayTopTitle() const
{
    if (!isPin())
        return result() ? result()->name() : QString();
    if (result()) {
        const QString name = result()->name();
        const auto address = result()->address();
        // With the address "1 Quay", a pin named "Museum" is titled "Museum", while a pin named "1
        // Quay" gets the dropped-pin title, which keeps the same text from appearing on both
        // lines.
        if (!name.isEmpty() && (!address || *address != name))
            return name;
    }
    return kit::LocalizedString::Map::FindingOnMap::dropped_pin();
}

QString DestinationDetailState::displayContent() const
{
    if (!result())
        return QString();
    const QString address = result()->address().value_or(QString());
    // Comparing with the title text reuses the choice made in dislayTopTitle(), so a change to
    // that title must be made in both places.
    if (!isPin() || dislayTopTitle() != kit::LocalizedString::Map::FindingOnMap::dropped_pin())
        return address;
    const QString name = result()->name();
    return name.isEmpty() ? address : name;
}

bool DestinationDetailState::hasAddress() const
{
    return result() && result()->address().has_value();
}

QUrl DestinationDetailState::pinIcon() const
{
    return PlaceCardPicture::displayPinIcon(result().get());
}

bool DestinationDetailState::shouldAllowFavourite() const
{
    if (!isPin())
        return favouritesOffered();
    return favouritesOffered() && result() && !isLoading() && result()->id() != result()->name();
}

QString DestinationDetailState::buttonText() const
{
    return (isPin() && searchFor() == SearchResultFor::from ? kit::LocalizedString::Journey::select_location()
                                                            : kit::LocalizedString::Shared::route())
        .toUpper();
}

bool DestinationDetailState::buttonHasIcon() const
{
    return !isPin() || searchFor() != SearchResultFor::from;
}

void DestinationDetailState::routeToDestination()
{
    // A pin that is still unnamed is neither routed nor counted in analytics.
    if (!result() || isLoading())
        return;
    // The planner's ends as they are at the tap.
    const stops::JourneySearchEnds* ends = m_actions.searchStore ? m_actions.searchStore() : nullptr;
    const SearchResultFor end = ends ? ends->searchResultFor() : SearchResultFor::to;
    if (m_actions.route) {
        // Only a dropped point keeps the planner's other end.
        const stops::JourneySearchEnds* kept = isPin() ? ends : nullptr;
        // The result takes the end being chosen and the kept place fills the other. While the
        // origin is chosen, a pin gives route(result, planner's destination) and a search result
        // gives route(result, null).
        if (end == SearchResultFor::from)
            m_actions.route(result(), kept ? kept->toDestination() : nullptr);
        else
            m_actions.route(kept ? kept->fromDestination() : nullptr, result());
    }
    m_analytics.trackEvent(backend::AnalyticsConstants::FacebookEvent::route_button_tapped);
    // The event carries the Route label even when the button reads Select location, and both
    // events are sent even if no route action is set.
    m_analytics.captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::route_button_tapped,
                                     kit::LocalizedString::Shared::route().toUpper());
}

void DestinationDetailState::favourite()
{
    if (shouldAllowFavourite() && m_actions.favourite)
        m_actions.favourite();
}

void DestinationDetailState::close()
{
    if (m_actions.hide)
        m_actions.hide();
    if (m_actions.close)
        m_actions.close();
}

void DestinationDetailState::appeared()
{
    m_analytics.trackState(
        backend::AnalyticsConstants::value(backend::AnalyticsConstants::ScreenName::mapSearchResult),
        backend::AnalyticsUseCase::StateData());
}

} // namespace search
