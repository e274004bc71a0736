/*
 * Backs one place card: the text and icon getters read the current result at each call, and the
 * button handlers pass the tap on to callbacks given at construction. Each callback may be left
 * empty and is tested before it is called. A tap on the route button and the card's appearance are
 * also reported to analytics, which is held by reference and must outlive this object.
 */
#include "search/search_result_destination_detail_state.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_use_case.h"
#include "kit/localized_string.h"
#include "search/place_card_picture.h"

namespace search {

SearchResultDestinationDetailState::SearchResultDestinationDetailState(Actions actions, bool showsFavourite,
                                                                       backend::AnalyticsUseCase& analytics,
                                                                       QObject* parent)
    : QObject(parent)
    , m_actions(std::move(actions))
    , m_analytics(analytics)
{
    setShowsFavourite(showsFavourite);
}

SearchResultDestinationDetailState::~SearchResultDestinationDetailState() = default;

QString SearchResultDestinationDetailState::name() const
{
    return result() ? result()->name() : QString();
}

bool SearchResultDestinationDetailState::hasAddress() const
{
    return result() && result()->address().has_value();
}

QString SearchResultDestinationDetailState::address() const
{
    // A missing address and an empty one both read as an empty string here; hasAddress() tells
    // them apart.
    return result() ? result()->address().value_or(QString()) : QString();
}

QUrl SearchResultDestinationDetailState::pinIcon() const
{
    return PlaceCardPicture::displayPinIcon(result().get());
}

QString SearchResultDestinationDetailState::routeText()
{
    return kit::LocalizedString::Shared::route().toUpper();
}

void SearchResultDestinationDetailState::routeToDestination()
{
    // Without a place nothing is routed or reported; with one, both events go out even when no
    // route action is set.
    if (!result())
        return;
    // The end is asked for at the tap, so a change made while the card is open counts.
    const SearchResultFor end = m_actions.searchFor ? m_actions.searchFor() : SearchResultFor::to;
    if (m_actions.route) {
        if (end == SearchResultFor::from)
            m_actions.route(result(), nullptr);
        else
            m_actions.route(nullptr, result());
    }
    m_analytics.trackEvent(backend::AnalyticsConstants::FacebookEvent::route_button_tapped);
    m_analytics.captureFirebaseEvent(backend::AnalyticsConstants::FirebaseEvent::route_button_tapped,
                                     routeText());
}

void SearchResultDestinationDetailState::favourite()
{
    if (m_actions.favourite)
        m_actions.favourite();
}

void SearchResultDestinationDetailState::close()
{
    if (m_actions.hide)
        m_actions.hide();
    if (m_actions.close)
        m_actions.close();
}

void SearchResultDestinationDetailState::appeared()
{
    m_analytics.trackState(
        backend::AnalyticsConstants::value(backend::AnalyticsConstants::ScreenName::mapSearchResult),
        backend::AnalyticsUseCase::StateData());
}

} // namespace search
