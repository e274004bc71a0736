/*
 * Runs the cards of the journey family: the planner, its date picker and the details card. The
 * rules subscribe to requests on the view state, and each handler prepares the card store and the
 * map before it raises the flag that shows the card. Closing the details card is noticed from its
 * flag and undoes what presenting it put on the map. Two further steps, handed to the shared set
 * in the constructor, let other code pick a favourite as a journey's end.
 */
#include "journeys/journey_card_flow.h"

#include "backend/user_store.h"
#include "kit/color_conversion.h"
#include "kit/lumra_ui_color.h"
#include "map/card_map.h"
#include "model/encoded_polyline.h"
#include "model/journey_detail_item.h"

#include <algorithm>

namespace journeys {

cards::CardFamily JourneyCardFlow::family()
{
    cards::CardFamily family;
    family.name = QStringLiteral("journey");
    family.makeFlow = [](const Shared& shared) { return std::make_unique<JourneyCardFlow>(shared); };
    family.holdsHomePage = [](const cards::CardPresentationViewState& viewState) {
        return viewState.journeySearchViewPresented();
    };
    // These are pointers to the publisher members, not publishers, since no view state exists yet
    // when the family is described.
    family.requiresFullScreen = {
        &cards::CardPresentationViewState::journeySearchViewPresentedPublisher,
        &cards::CardPresentationViewState::journeyDetailsCardPresentedPublisher,
    };
    // With 2.5 against 2.4 the planner has the higher place, so it lies over the details card when
    // both are up.
    family.places = {
        {.name = QStringLiteral("journey-details"),
         .z = 2.4,
         .shownBy = QStringLiteral("journeyDetails"),
         .covers = cards::CardPlace::Covers::CardsOverBackButtons},
        {.name = QStringLiteral("journey-planner"),
         .z = 2.5,
         .shownBy = QStringLiteral("journeyPlanner"),
         .covers = cards::CardPlace::Covers::Screen},
    };
    return family;
}

JourneyCardFlow::JourneyCardFlow(const Shared& shared)
    : cards::CardFlow(shared)
{
    // The steps capture a bare this, so they may be called only while this flow lives.
    shared.steps.quickSelectFavouriteItemForRouting = [this](const model::FavouriteItem& item) {
        quickSelectFavouriteItemForRouting(item);
    };
    shared.steps.quickSelectFavouritePOIItemForRouting = [this](const model::PointOfInterest& stop) {
        quickSelectFavouritePOIItemForRouting(stop);
    };
}

QList<cards::CardFlow::Rule> JourneyCardFlow::rules()
{
    return {
        {400, [this] { setupJourneySearchSubscribers(); }},
        {410, [this] { setupJourneyDetailsSubscribers(); }},
        {600, [this] { setupPickerDateTimeSubscribers(); }},
    };
}

void JourneyCardFlow::setupJourneySearchSubscribers()
{
    receiveOnMain(m_viewState.presentJourneySearchView().publisher(),
                  &JourneyCardFlow::presentJourneySearchView);
}

void JourneyCardFlow::presentJourneySearchView(
    const cards::CardPresentationViewState::JourneySearchRequest& request)
{
    auto& cardMap = m_store.cardMap();
    // The layer to bring back when the home card returns.
    cardMap.setChosenFilter(cardMap.activeFilter());
    // The former search is reset while the store still holds it; the call below replaces it.
    if (const auto& previous = m_store.journeySearchStore())
        previous->reset();
    // Set before the presented flag, because the planner's view is built from this store and has
    // to exist when the card appears.
    m_store.setJourneySearchStore(m_services.journeyPlanner.makeStore(request.source, request.target,
                                                                      mapCenterCoordinate(cardMap.area())));
    // The planner comes in and the selected result's card goes out in one animation.
    m_viewState.withAnimation(m_animation, [this] {
        m_viewState.setJourneySearchViewPresented(true);
        m_store.setSelectedSearchResult(nullptr);
        m_viewState.setSelectedSearchResultCardPresented(false);
    });
}

void JourneyCardFlow::setupJourneyDetailsSubscribers()
{
    receiveOnMain(m_viewState.presentJourneyDetailsCard().publisher(),
                  &JourneyCardFlow::presentJourneyDetailsCard);
    // Watching the flag rather than a close request gives the same clean-up whoever lowers it.
    receiveOnMain(
        m_viewState.journeyDetailsCardPresentedPublisher().filter([](bool presented) { return !presented; }),
        &JourneyCardFlow::journeyDetailsCardClosed);
}

void JourneyCardFlow::presentJourneyDetailsCard(
    const cards::CardPresentationViewState::JourneyDetailItemPtr& item)
{
    if (!item)
        return;
    // The distance of each instruction from the previous one, from what remains after each. Without
    // both remaining distances the step keeps what it has; a later step never counts as behind.
    if (auto& directions = item->directions; directions && directions->size() >= 2) {
        // Writing to a QList that shares its data detaches it, so this copy keeps the old elements
        // and the references taken from it in the loop stay valid.
        const QList<model::Direction> before = *directions;
        // With 900, 650 and 700 metres remaining, step 1 gets 250 and step 2 gets 0 instead of
        // -50. Step 0 has no step before it and keeps its own distance.
        for (qsizetype i = 1; i < before.size(); ++i) {
            const auto& previous = before.at(i - 1).remaining.distanceMeters;
            const auto& current = before.at(i).remaining.distanceMeters;
            if (previous && current)
                (*directions)[i].setDistanceForward(std::max(0.0, *previous - *current));
        }
    }
    m_services.userStore.setMainRouteId(item->routeId);
    // Publishing the item makes the details card's state, so the distances above have to be filled
    // in by now. The flag that shows the card comes last, after the map is set up.
    m_store.setJourneyDetailsItem(item);
    auto& cardMap = m_store.cardMap();
    cardMap.showJourney(item);
    cardMap.setJourneyEnds(item->fromDestination, item->toDestination);

    QList<map::PolylineRoute> routes;
    for (const auto& leg : item->journeyTripChain) {
        map::PolylineRoute route;
        route.id = leg.id;
        // A line that can't be decoded leaves the coordinates empty. The route is still appended,
        // so there is one route for each leg, in the same order.
        if (const auto points = model::EncodedPolyline::decode(leg.leg.encodedPolyline)) {
            for (const auto& point : *points)
                route.coordinates.append(mapkit::LatLng{point.latitude, point.longitude});
        }
        // A leg with a route takes that route's own colour; one without falls back to the colour
        // of its transport type.
        if (leg.route)
            route.lineColor = kit::ColorConversion::fromHex(leg.route->hexColor);
        else
            route.setLineColor(kit::LumraUIColor::Transport::routeColor(leg.type));
        route.type = leg.type;
        routes.append(route);
    }
    cardMap.setJourneyLines(routes);
    cardMap.preferCyclingStyle(item->isOnlyCycleJourney);
    cardMap.showFilter(item->isOnlyCycleJourney ? map::FilterPOIType::cycling
                                                : map::FilterPOIType::public_transport);
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setJourneyDetailsCardPresented(true); });
}

void JourneyCardFlow::journeyDetailsCardClosed()
{
    m_viewState.withAnimation(m_animation, [this] {
        // The null item also retires the details card's state, whose owner follows this value.
        m_store.setJourneyDetailsItem(nullptr);
        auto& cardMap = m_store.cardMap();
        cardMap.showJourney(nullptr);
        cardMap.clearJourneyEnds();
        cardMap.setJourneyLines(std::nullopt);
        cardMap.preferCyclingStyle(false);
    });
}

void JourneyCardFlow::setupPickerDateTimeSubscribers()
{
    receiveOnMain(m_viewState.presentPickerDateTimeView().publisher(),
                  &JourneyCardFlow::presentPickerDateTimeView);
}

void JourneyCardFlow::presentPickerDateTimeView()
{
    m_viewState.withAnimation(m_animation, [this] { m_viewState.setPickerDateTimePresented(true); });
}

// --- Favourites picked as a journey's end ---

void JourneyCardFlow::quickSelectFavouriteItemForRouting(const model::FavouriteItem& item)
{
    auto& cardMap = m_store.cardMap();
    // Cleared before the favourite is presented, so that whatever that call puts on the map is not
    // wiped again.
    m_core.setPins({});
    m_core.presentFavouriteItemOnMap(item, false);
    // A shared copy, because the caller's reference may end with this call while the store and the
    // core go on using the item.
    const auto chosen = std::make_shared<model::FavouriteItem>(item);
    m_store.setSelectedSearchResult(chosen);
    m_core.choosePlace(chosen);
    cardMap.reloadFavouritePins();
    m_viewState.setPinOnMapDetailInfoCardPresented(true);
}

void JourneyCardFlow::quickSelectFavouritePOIItemForRouting(const model::PointOfInterest& pointOfInterest)
{
    auto& cardMap = m_store.cardMap();
    // The chosen filter is the layer brought back with the home card, so it is changed along with
    // the one shown now.
    cardMap.setChosenFilter(map::FilterPOIType::public_transport);
    cardMap.showFilter(map::FilterPOIType::public_transport);

    map::PointOfInterestAnnotationPtr marker;
    // The list of shown stops may be unset and may hold null entries; both cases end with no
    // marker found.
    if (const auto& markers = cardMap.shownStops()) {
        const auto found = std::find_if(markers->begin(), markers->end(),
                                        [&pointOfInterest](const map::PointOfInterestAnnotationPtr& m) {
                                            return m && m->pointID() == pointOfInterest.id;
                                        });
        if (found != markers->end())
            marker = *found;
    }
    if (!marker) {
        // Not among the loaded markers: one at the stop's own position.
        marker = std::make_shared<map::PointOfInterestAnnotation>(pointOfInterest.type, pointOfInterest.id);
        marker->setPointAnnotation(mapkit::PointAnnotation(
            mapkit::LatLng{pointOfInterest.geometry.latitude, pointOfInterest.geometry.longitude},
            pointOfInterest.id));
    }
    // Applies to a loaded marker as well as a new one, since the stop was picked as a favourite in
    // both cases.
    marker->setIsFavourited(true);
    m_core.selectStop(marker);
    // The card gets the very marker that was just selected, so the map and the card speak of the
    // same object.
    m_viewState.presentPointOfInterestDetailsCard().send(marker);
}

} // namespace journeys
