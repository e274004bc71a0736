/*
 * Opens and closes the stop card by keeping three things in step: the selected marker, the details
 * store and the presented flag. A marker sent through the view state selects the stop, builds a
 * fresh store from its favourite routes and then raises the flag. Lowering the flag, from here or
 * elsewhere, drops the store and lets the marker go. One SelectedStop is shared by the family's
 * callbacks, the flow and the map.
 */
#include "stops/stop_card_flow.h"

#include "map/card_map.h"

#include <QPointer>

#include <algorithm>
#include <utility>

namespace stops {

cards::CardFamily StopCardFlow::family(std::shared_ptr<SelectedStop> selection)
{
    if (!selection)
        selection = std::make_shared<SelectedStop>();
    cards::CardFamily family;
    family.name = QStringLiteral("stop");
    // Both callbacks capture the same selection, so closing the family's cards lets go of the
    // marker that the flow selected.
    family.makeFlow = [selection](const Shared& shared) {
        return std::make_unique<StopCardFlow>(shared, selection);
    };
    family.closeCards = [selection](const Shared& shared) {
        shared.viewState.setPointOfInterestDetailsCardPresented(false);
        selection->letGo();
    };
    family.cards = {{QStringLiteral("stop"), {QStringLiteral("pin"), QStringLiteral("parking")}}};
    family.requiresFullScreen = {
        &cards::CardPresentationViewState::pointOfInterestDetailsCardPresentedPublisher};
    family.places = {{.name = QStringLiteral("stop-card"), .z = 2.5, .shownBy = QStringLiteral("stopCard")}};
    return family;
}

StopCardFlow::StopCardFlow(const Shared& shared, std::shared_ptr<SelectedStop> selection)
    : cards::CardFlow(shared)
    , m_selection(std::move(selection))
{
    shared.store.cardMap().showStopSelection(m_selection);
    shared.steps.selectedStop = [this] { return m_selection->marker(); };
    shared.steps.selectStop = [this](const map::PointOfInterestAnnotationPtr& stop) {
        m_selection->select(stop);
    };
    shared.steps.pointOfInterestDetailsRetryAction = [this] { return pointOfInterestDetailsRetryAction(); };
}

QList<cards::CardFlow::Rule> StopCardFlow::rules()
{
    return {{100, [this] { setupSelectedPointOfInterestSubscribers(); }}};
}

void StopCardFlow::setupSelectedPointOfInterestSubscribers()
{
    receiveOnMain(m_viewState.presentPointOfInterestDetailsCard().publisher(),
                  &StopCardFlow::presentPointOfInterestDetailsCard);
    // Only a lowered flag matters here; opening is driven by the marker request above.
    receiveOnMain(m_viewState.pointOfInterestDetailsCardPresentedPublisher().filter(
                      [](bool presented) { return !presented; }),
                  &StopCardFlow::pointOfInterestDetailsCardClosed);
}

void StopCardFlow::presentPointOfInterestDetailsCard(const map::PointOfInterestAnnotationPtr& annotation)
{
    if (!annotation)
        return;
    m_core.hideBanner();
    m_core.closeCardsClosedBy(QStringLiteral("stop"));
    m_selection->select(annotation);
    // Other holders, such as the card slot, may keep the old store alive past this point, so its
    // fetch is cancelled explicitly.
    if (const auto previous = m_store.pointOfInterestDetailsStore())
        previous->cancelFetchDetails();

    // A favourite stop opens on the routes its favourite departures follow.
    const QString& stopId = annotation->pointID();
    // Stays empty when no favourite store matches the stop, and the card then opens without a
    // route filter.
    QStringList routeIds;
    for (const auto& favouriteStore : m_services.favourites.favouritePOIItemsStore()) {
        if (favouriteStore && favouriteStore->pointOfInterestId() == stopId) {
            routeIds = favouriteStore->filteredRouteIds();
            break;
        }
    }
    QList<model::Route> selectedRoutesFilters;
    QList<model::Route> favouriteRoutes;
    const auto favouriteStops = m_services.favourites.favouritePOIItems();
    const auto favouriteStop =
        std::find_if(favouriteStops.begin(), favouriteStops.end(),
                     [&](const model::PointOfInterest& stop) { return stop.id == stopId; });
    if (favouriteStop != favouriteStops.end()) {
        favouriteRoutes = favouriteStop->favouritedRoutes;
        for (const auto& route : favouriteRoutes) {
            // With favourite routes A, B and C and followed ids holding only B, the filter opens
            // on B while all three are still passed as favourites.
            if (routeIds.contains(route.id))
                selectedRoutesFilters.append(route);
        }
    }
    // Also for the stop whose card is open: the card starts again with a fresh store.
    const auto detailsStore =
        m_services.stopDetails.makeStore(stopId, selectedRoutesFilters, favouriteRoutes);
    // Set before the flag is raised, so the card opens on this stop's store and not on the
    // previous one's.
    m_store.setPointOfInterestDetailsStore(detailsStore);
    if (detailsStore)
        detailsStore->setFilteredRouteIds(routeIds);

    m_viewState.withAnimation(m_animation,
                              [this] { m_viewState.setPointOfInterestDetailsCardPresented(true); });
    m_viewState.setEditFavoutiteItemCardPresented(false);
}

void StopCardFlow::pointOfInterestDetailsCardClosed()
{
    m_store.setPointOfInterestDetailsStore(nullptr);
    m_selection->letGo();
}

std::function<void()> StopCardFlow::pointOfInterestDetailsRetryAction() const
{
    // The marker is taken now, not when the retry runs, so the action still reopens this stop
    // after the selection changes. With nothing selected the returned function is empty, and a
    // caller must test it before calling.
    const auto marker = m_selection->marker();
    if (!marker)
        return {};
    return [weak = QPointer<cards::CardPresentationViewState>(&m_viewState), marker] {
        if (weak)
            weak->presentPointOfInterestDetailsCard().send(marker);
    };
}

} // namespace stops
