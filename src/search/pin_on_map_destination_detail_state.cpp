/*
 * Computes what a dropped pin's card displays and carries out its button actions, working from the
 * current result and the journey end being chosen. The place may arrive unnamed, and until it has
 * a name or an address the card is loading, with routing and the favourite action blocked. Button
 * text comes from the end last stored by refreshSearchFor(), so that has to be called again when
 * the planner's choice changes, whereas a tap on the route button reads the planner directly.
 */
#include "search/pin_on_map_destination_detail_state.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_use_case.h"
#include "kit/localized_string.h"
#include "search/place_card_picture.h"

namespace search {

PinOnMapDestinationDetailState::PinOnMapDestinationDetailState(Actions actions, bool favouritesOffered,
                                                               backend::AnalyticsUseCase& analytics,
                                                               QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
    , m_analytics(analytics)
{
    setFavouritesOffered(favouritesOffered);
    refreshSearchFor();
}

PinOnMapDestinationDetailState::~PinOnMapDestinationDetailState() = default;

void PinOnMapDestinationDetailState::refreshSearchFor()
{
    const stops::JourneySearchEnds* ends = m_actions.searchStore ? m_actions.searchStore() : nullptr;
    const SearchResultFor end = ends ? ends->searchResultFor() : SearchResultFor::to;
    // Signals only a real change, so calling this repeatedly does not make bindings re-evaluate
    // for nothing.
    if (end == m_searchFor)
        return;
    m_searchFor = end;
    Q_EMIT searchForChanged();
}

PinOnMapDestinationDetailState::SearchResultFor PinOnMapDestinationDetailState::searchFor() const
{
    return m_searchFor;
}

bool PinOnMapDestinationDetailState::isLoading() const
{
    // Having no result at all also counts as loading here, so the card can be shown before a place
    // is set.
    if (!result())
        return true;
    return result()->address().value_or(QString()).isEmpty() && result()->name().isEmpty();
}

QString PinOnMapDestinationDetailState::dislayTopTitle() const
{
    if (result()) {
        const QString name = result()->name();
        const auto address = result()->address();
        // A name equal to the address adds nothing as a title. For name and address both "5 Hill
        // Rd" the dropped-pin title is used; for the name "Library" at that address the title is
        // "Library".
        if (!name.isEmpty() && (!address || *address != name))
            return name;
    }
    return kit::LocalizedString::Map::FindingOnMap::dropped_pin();
}

QString PinOnMapDestinationDetailState::displayContent() const
{
    if (!result())
        return QString();
    const QString address = result()->address().value_or(QString());
    // When the title is the place's own name, the line below is the address, even if that is
    // empty.
    if (dislayTopTitle() != kit::LocalizedString::Map::FindingOnMap::dropped_pin())
        return address;
    const QString name = result()->name();
    // Under the dropped-pin title the name is normally either empty or the same as the address, so
    // the line reads the same whichever is returned.
    return name.isEmpty() ? address : name;
}

QUrl PinOnMapDestinationDetailState::pinIcon() const
{
    return PlaceCardPicture::displayPinIcon(result().get());
}

bool PinOnMapDestinationDetailState::shouldAllowFavourite() const
{
    // A place whose id is merely its name is refused as well, so "5 Hill Rd" serving as both id
    // and name offers no favourite.
    return favouritesOffered() && result() && !isLoading() && result()->id() != result()->name();
}

QString PinOnMapDestinationDetailState::buttonText() const
{
    return (searchFor() == SearchResultFor::from ? kit::LocalizedString::Journey::select_location()
                                                 : kit::LocalizedString::Shared::route())
        .toUpper();
}

void PinOnMapDestinationDetailState::routeToDestination()
{
    if (!result() || isLoading())
        return;
    // The planner's ends as they are at the tap.
    const stops::JourneySearchEnds* ends = m_actions.searchStore ? m_actions.searchStore() : nullptr;
    const SearchResultFor end = ends ? ends->searchResultFor() : SearchResultFor::to;
    if (m_actions.route) {
        // The pin fills the end being chosen and the planner's place keeps the other: choosing the
        // origin gives route(pin, destination), otherwise route(origin, pin). Without a planner
        // the other end is null.
        if (end == SearchResultFor::from)
            m_actions.route(result(), ends ? ends->toDestination() : nullptr);
        else
            m_actions.route(ends ? ends->fromDestination() : nullptr, result());
    }
    m_analytics.trackEvent(backend::AnalyticsConstants::FacebookEvent::route_button_tapped);
    // Both events follow the route call and do not depend on a route action being set. The label
    // sent is Route, whatever the button currently reads.
    m_analytics.captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::route_button_tapped,
                                     kit::LocalizedString::Shared::route().toUpper());
}

void PinOnMapDestinationDetailState::favourite()
{
    // Checks the condition again instead of relying on the button being hidden, since the call may
    // arrive while the place is still loading.
    if (shouldAllowFavourite() && m_actions.favourite)
        m_actions.favourite();
}

void PinOnMapDestinationDetailState::back()
{
    if (m_actions.back)
        m_actions.back();
}

void PinOnMapDestinationDetailState::appeared()
{
    m_analytics.trackState(
        backend::AnalyticsConstants::value(backend::AnalyticsConstants::ScreenName::mapSearchResult),
        backend::AnalyticsUseCase::StateData());
}

} // namespace search
