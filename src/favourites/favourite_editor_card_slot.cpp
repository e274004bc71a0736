/*
 * Makes and drops the favourite editor's view state as the coordinator's editor flag goes up and
 * down. When it opens, the stop of the open details card or else the selected place is handed
 * over, with callbacks that lead back to the edit flow and the map. The flow's single nickname
 * model is lent to each view state, so the flow must live longer.
 */
#include "favourites/favourite_editor_card_slot.h"

#include "cards/card_slot_wiring.h"
#include "favourites/favourite_manager.h"
#include "rx/scheduler.h"
#include "stops/point_of_interest_details_store.h"
#include "stops/point_of_interest_details_store_factory.h"

namespace favourites {

FavouriteEditorCardSlot::FavouriteEditorCardSlot(Services services, QObject* parent)
    : QObject(parent)
    , m_services(services)
{
    // On the turn after the flag goes up, as a redraw would: the transition has chosen the place or
    // the stop by then.
    m_services.coordinator.viewState()
        .editFavoutiteItemCardPresentedPublisher()
        .receiveOn(rx::Scheduler::main())
        .sink([this](bool) {
            // The flag is read afresh instead of taking the delivered value, because it may have
            // changed again before this turn.
            presentedChanged(m_services.coordinator.viewState().editFavoutiteItemCardPresented());
        })
        .storeIn(m_cancellables);
}

// The subscription ends before the view state is deleted, so no flag change can make another one
// meanwhile.
FavouriteEditorCardSlot::~FavouriteEditorCardSlot()
{
    m_cancellables.cancelAll();
    delete m_viewState.data();
}

void FavouriteEditorCardSlot::presentedChanged(bool presented)
{
    if (!presented) {
        drop();
        return;
    }
    // A repeated "presented" keeps the open editor, and with it the user's unsaved input.
    if (m_viewState)
        return;
    cards::CardPresentationStore& store = m_services.coordinator.store();
    std::optional<model::PointOfInterest> stop;
    // An open stop wins over a selected place; with neither, no view state is made.
    if (const auto details = m_services.stops.madeStore(store.pointOfInterestDetailsStore().get()))
        stop = details->pointOfInterest();
    const auto place = store.selectedSearchResult();
    if (!stop && !place)
        return;

    cards::CardPresentationStateCoordinator& coordinator = m_services.coordinator;
    favourites::FavouriteEditFlow& flow = m_services.flow;
    favourites::EditFavouriteViewState::Actions actions;
    actions.backAction = [&flow] { flow.discardEditingItem(); };
    actions.onTrySwitchFavouriteType = [&coordinator](const model::FavouriteItem& item) {
        coordinator.presentFavouriteItemOnMap(item, false);
    };
    actions.selectFavouriteItem = [&flow](const favourites::EditFavouriteViewState::Item& item) {
        flow.saveAndSelectEditedItem(item);
    };
    actions.deleteFavouriteItem = [&flow](const favourites::EditFavouriteViewState::Item& item) {
        flow.deleteFavouriteOrDraftItem(item);
    };
    actions.rebuildFavouriteAnnotations = [&store] { store.cardMap().rebuildFavouritePins(); };

    m_viewState = new favourites::EditFavouriteViewState(m_services.favourites, stop.has_value(),
                                                         stop ? nullptr : place, stop,
                                                         *flow.nickNameInputModel(), std::move(actions));
    Q_EMIT viewStateChanged();
}

void FavouriteEditorCardSlot::drop()
{
    if (cards::CardSlotWiring::retire(m_viewState))
        Q_EMIT viewStateChanged();
}

} // namespace favourites
