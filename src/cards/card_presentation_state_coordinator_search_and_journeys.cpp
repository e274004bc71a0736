/*
 * Runs the journey planner, its date picker and the journey details card. The set-up methods
 * subscribe the handlers through receiveOnMain, so a handler works on a later turn than the
 * request that caused it. The planner and details handlers fill the store and the map first and
 * raise the card's flag last, so the card finds its data when it appears. Closing the details card
 * goes the other way: the flag falls first, and the handler then clears what the card and the map
 * were showing.
 */
#include "cards/card_presentation_state_coordinator.h"

#include "backend/user_store.h"
#include "kit/color_conversion.h"
#include "kit/lumra_ui_color.h"
#include "map/map_store.h"
#include "model/encoded_polyline.h"
#include "model/favourite_item.h"
#include "model/journey_detail_item.h"

#include <algorithm>

// The journey planner with its date picker, and the journey details card.

namespace cards {

namespace {

// Empty while the map has no region; the planner's store is then made without a centre.
std::optional<model::Coordinate> mapCenterCoordinate(const map::MapStore& mapStore)
{
    if (const auto& region = mapStore.mapRegion())
        return region->centerCoordinate;
    return std::nullopt;
}

} // namespace

void CardPresentationStateCoordinator::setupJourneySearchSubscribers()
{
    receiveOnMain(m_viewState.presentJourneySearchView().publisher(),
                  &CardPresentationStateCoordinator::presentJourneySearchView);
}

void CardPresentationStateCoordinator::presentJourneySearchView(
    const CardPresentationViewState::JourneySearchRequest& request)
{
    auto& mapStore = m_store.mapStore();
    // The layer to bring back when the home card returns.
    mapStore.setLastFilterActive(mapStore.filterActive());
    // Others may share the old planner, so replacing the pointer alone might leave it alive with
    // its state; it is reset first.
    if (const auto& previous = m_store.journeySearchStore())
        previous->reset();
    m_store.setJourneySearchStore(
        m_services.journeyPlanner.makeStore(request.source, request.target, mapCenterCoordinate(mapStore)));
    // The planner already has its source and target from the request, so the chosen place can be
    // cleared here without affecting it.
    m_viewState.withAnimation(m_animation, [this] {
        m_viewState.setJourneySearchViewPresented(true);
        m_store.setSelectedSearchResult(nullptr);
        m_viewState.setSelectedSearchResultCardPresented(false);
    });
}

void CardPresentationStateCoordinator::setupJourneyDetailsSubscribers()
{
    receiveOnMain(m_viewState.presentJourneyDetailsCard().publisher(),
                  &CardPresentationStateCoordinator::presentJourneyDetailsCard);
    // The flag's current value is delivered after set-up too, so the close handler also runs once
    // when the card starts closed, and has to work with no journey open.
    receiveOnMain(
        m_viewState.journeyDetailsCardPresentedPublisher().filter([](bool presented) { return !presented; }),
        &CardPresentationStateCoordinator::journeyDetailsCardClosed);
}

void CardPresentationStateCoordinator::presentJourneyDetailsCard(
    const CardPresentationViewState::JourneyDetailItemPtr& item)
{
    if (!item)
        return;
    // The distance of each instruction from the previous one, from what remains after each. Without
    // both remaining distances the step keeps what it has; a later step never counts as behind.
    if (auto& directions = item->directions; directions && directions->size() >= 2) {
        // The loop reads from this copy while it writes to the item's list. The first write
        // detaches the two lists, so the references taken from the copy stay valid.
        const QList<model::Direction> before = *directions;
        for (qsizetype i = 1; i < before.size(); ++i) {
            const auto& previous = before.at(i - 1).remaining.distanceMeters;
            const auto& current = before.at(i).remaining.distanceMeters;
            // With 500, 380 and 400 metres remaining, the second step gets 120 and the third gets
            // 0 instead of -20. The first step has no predecessor and is never written. A missing
            // distance leaves two steps untouched: its own and the one after it.
            if (previous && current)
                (*directions)[i].setDistanceForward(std::max(0.0, *previous - *current));
        }
    }
    m_services.userStore.setMainRouteId(item->routeId);
    m_store.setJourneyDetailsItem(item);
    auto& mapStore = m_store.mapStore();
    mapStore.setJourneyDetailsItem(item);
    mapStore.setFromToCoordinates(map::MapStore::FromTo{item->fromDestination, item->toDestination});

    QList<map::PolylineRoute> routes;
    for (const auto& leg : item->journeyTripChain) {
        map::PolylineRoute route;
        route.id = leg.id;
        // A leg whose polyline cannot be decoded still adds a route, with no coordinates, so the
        // list keeps one entry per leg in the order of the trip chain.
        if (const auto points = model::EncodedPolyline::decode(leg.leg.encodedPolyline)) {
            for (const auto& point : *points)
                route.coordinates.append(mapkit::LatLng{point.latitude, point.longitude});
        }
        if (leg.route)
            route.lineColor = kit::ColorConversion::fromHex(leg.route->hexColor);
        else
            route.setLineColor(kit::LumraUIColor::Transport::routeColor(leg.type));
        route.type = leg.type;
        routes.append(route);
    }
    mapStore.setPolylineRoutes(routes);
    mapStore.setPreferCycleStyle(item->isOnlyCycleJourney);
    // A journey that mixes cycling with other legs counts as public transport here.
    mapStore.setFilterActive(item->isOnlyCycleJourney ? map::FilterPOIType::cycling
                                                      : map::FilterPOIType::public_transport);
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setJourneyDetailsCardPresented(true); });
}

// Leaves the flag alone, since its fall is what leads here. The map's active filter and the user
// store's main route id, both set at opening, are not restored.
void CardPresentationStateCoordinator::journeyDetailsCardClosed()
{
    m_viewState.withAnimation(m_animation, [this] {
        m_store.setJourneyDetailsItem(nullptr);
        auto& mapStore = m_store.mapStore();
        mapStore.setJourneyDetailsItem(nullptr);
        mapStore.setFromToCoordinates(std::nullopt);
        mapStore.setPolylineRoutes(std::nullopt);
        mapStore.setPreferCycleStyle(false);
    });
}

void CardPresentationStateCoordinator::setupPickerDateTimeSubscribers()
{
    // The handler takes no argument, so receiveOnMain drops the request's value and calls it
    // without one.
    receiveOnMain(m_viewState.presentPickerDateTimeView().publisher(),
                  &CardPresentationStateCoordinator::presentPickerDateTimeView);
}

void CardPresentationStateCoordinator::presentPickerDateTimeView()
{
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setPickerDateTimePresented(true); });
}

} // namespace cards
