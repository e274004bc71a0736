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
    , m_favouritesOffered(favouritesOffered)
    , m_analytics(analytics)
{
    refreshSearchFor();
}

PinOnMapDestinationDetailState::~PinOnMapDestinationDetailState() = default;

void PinOnMapDestinationDetailState::setResult(const LocationSearchResultPtr& result)
{
    if (result == m_result)
        return;
    m_result = result;
    Q_EMIT resultChanged();
}

void PinOnMapDestinationDetailState::setIsFavourited(bool favourited)
{
    if (favourited == m_isFavourited)
        return;
    m_isFavourited = favourited;
    Q_EMIT isFavouritedChanged();
}

void PinOnMapDestinationDetailState::setFavouritesOffered(bool offered)
{
    if (offered == m_favouritesOffered)
        return;
    m_favouritesOffered = offered;
    Q_EMIT resultChanged();
}

void PinOnMapDestinationDetailState::refreshSearchFor()
{
    const stops::JourneySearchEnds* ends = m_actions.searchStore ? m_actions.searchStore() : nullptr;
    const SearchResultFor end = ends ? ends->searchResultFor() : SearchResultFor::to;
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
    if (!m_result)
        return true;
    return m_result->address().value_or(QString()).isEmpty() && m_result->name().isEmpty();
}

QString PinOnMapDestinationDetailState::dislayTopTitle() const
{
    if (m_result) {
        const QString name = m_result->name();
        const auto address = m_result->address();
        if (!name.isEmpty() && (!address || *address != name))
            return name;
    }
    return kit::LocalizedString::Map::FindingOnMap::dropped_pin();
}

QString PinOnMapDestinationDetailState::displayContent() const
{
    if (!m_result)
        return QString();
    const QString address = m_result->address().value_or(QString());
    if (dislayTopTitle() != kit::LocalizedString::Map::FindingOnMap::dropped_pin())
        return address;
    const QString name = m_result->name();
    return name.isEmpty() ? address : name;
}

QUrl PinOnMapDestinationDetailState::pinIcon() const
{
    return PlaceCardPicture::displayPinIcon(m_result.get());
}

bool PinOnMapDestinationDetailState::shouldAllowFavourite() const
{
    return m_favouritesOffered && m_result && !isLoading() && m_result->id() != m_result->name();
}

QString PinOnMapDestinationDetailState::buttonText() const
{
    return (searchFor() == SearchResultFor::from ? kit::LocalizedString::Journey::select_location()
                                                 : kit::LocalizedString::Shared::route())
        .toUpper();
}

void PinOnMapDestinationDetailState::routeToDestination()
{
    if (!m_result || isLoading())
        return;
    // The planner's ends as they are at the tap.
    const stops::JourneySearchEnds* ends = m_actions.searchStore ? m_actions.searchStore() : nullptr;
    const SearchResultFor end = ends ? ends->searchResultFor() : SearchResultFor::to;
    if (m_actions.route) {
        if (end == SearchResultFor::from)
            m_actions.route(m_result, ends ? ends->toDestination() : nullptr);
        else
            m_actions.route(ends ? ends->fromDestination() : nullptr, m_result);
    }
    m_analytics.trackEvent(backend::AnalyticsConstants::FacebookEvent::route_button_tapped);
    m_analytics.captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::route_button_tapped,
                                     kit::LocalizedString::Shared::route().toUpper());
}

void PinOnMapDestinationDetailState::favourite()
{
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
