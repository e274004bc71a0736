/*
 * Keeps the session's favourites in step with the signed-in user and resumes favourite actions
 * that waited for sign-in. The rule from rules() subscribes to the user and to two sign-in
 * notifications. A user change either fetches the favourites or clears them, and the map's pins
 * and stop marks are refreshed afterwards. A successful sign-in takes a waiting action from the
 * view state and carries it on, while a failed or cancelled one drops it. The constructor also
 * hands both continue steps to the shared steps, so they can be started from outside the flow.
 */
#include "favourites/favourites_session_flow.h"

#include "backend/user_store.h"
#include "kit/lumra_constants.h"
#include "map/card_map.h"
#include "model/favourite_item.h"
#include "model/user.h"
#include "platform/notification_center.h"

#include <QPointer>

#include <algorithm>

namespace favourites {

cards::CardFamily FavouritesSessionFlow::family()
{
    cards::CardFamily family;
    family.name = QStringLiteral("favourites");
    family.makeFlow = [](const Shared& shared) { return std::make_unique<FavouritesSessionFlow>(shared); };
    // This is the publisher of the flag both continue steps set, so opening the editor from them
    // also asks for the full screen.
    family.requiresFullScreen = {&cards::CardPresentationViewState::editFavoutiteItemCardPresentedPublisher};
    family.places = {{.name = QStringLiteral("favourite-editor"),
                      .z = 9,
                      .shownBy = QStringLiteral("favouriteEditor"),
                      .covers = cards::CardPlace::Covers::Cards}};
    return family;
}

FavouritesSessionFlow::FavouritesSessionFlow(const Shared& shared)
    : cards::CardFlow(shared)
{
    // The lambdas hold a bare this, so the flow must be alive whenever one of these steps is
    // called.
    shared.steps.continueHandleFavouriteItemAction = [this] { continueHandleFavouriteItemAction(); };
    shared.steps.continueHandleFavouriteSeachItemAction = [this] {
        continueHandleFavouriteSeachItemAction();
    };
}

QList<cards::CardFlow::Rule> FavouritesSessionFlow::rules()
{
    return {{1100, [this] { setupFavouriteDataBasedOnUserInfoSubscriber(); }}};
}

void FavouritesSessionFlow::setupFavouriteDataBasedOnUserInfoSubscriber()
{
    receiveOnMain(m_services.userStore.userPublisher(), &FavouritesSessionFlow::userChanged);
    // Observers may be notified after the flow is gone; the QPointer is then null and the
    // notification is ignored.
    const QPointer<FavouritesSessionFlow> weak(this);
    m_services.notifications
        .observe(QString(kit::NotificationName::signInSuccessNotification),
                 [weak](const QVariant&) {
                     if (weak)
                         weak->signInSucceeded();
                 })
        .storeIn(m_cancellables);
    m_services.notifications
        .observe(QString(kit::NotificationName::signInFailorCancelNotification),
                 [weak](const QVariant&) {
                     if (weak)
                         weak->signInAbandoned();
                 })
        .storeIn(m_cancellables);
}

// With a user, pins and marks wait for the fetch to answer. Without one, everything is cleared at
// once, in an order that matters below.
void FavouritesSessionFlow::userChanged(const std::optional<model::User>& user)
{
    auto& favourites = m_services.favouritesSession;
    if (user) {
        // A failed fetch leaves the pins and marks as they are; the favourites store reports it.
        favourites.fetchFavouritesFromServer()
            .sink([weak = QPointer<FavouritesSessionFlow>(this)](const rx::Unit&) {
                if (!weak)
                    return;
                weak->m_store.cardMap().rebuildFavouritePins();
                weak->refreshStopMarks();
            })
            .storeIn(m_cancellables);
        return;
    }
    favourites.setFavouriteItems({});
    // Running detail loads are cancelled before their stores are let go, since a late answer would
    // write its stop back into the favourites being emptied.
    for (const auto& stopStore : favourites.favouritePOIItemsStore()) {
        if (stopStore)
            stopStore->cancelFetchDetails();
    }
    favourites.setFavouritePOIItemsStore({});
    favourites.setFavouritePOIItems({});
    // Comes after the lists are emptied, so that the pins are not rebuilt from the previous user's
    // favourites.
    m_store.cardMap().rebuildFavouritePins();
    refreshStopMarks();
}

// Signed out, the marks are taken off the shown markers here. Signed in, no marker is touched and
// the card map is only told that the favourite stops changed.
void FavouritesSessionFlow::refreshStopMarks()
{
    auto& cardMap = m_store.cardMap();
    // The value is optional: with no stops shown the loop has nothing to visit and no change is
    // signalled.
    const auto markers = cardMap.shownStops().value_or(QList<map::PointOfInterestAnnotationPtr>());
    if (!m_services.userStore.user()) {
        for (const auto& marker : markers) {
            if (marker && marker->isFavourited())
                marker->setIsFavourited(false);
        }
    }
    if (cardMap.shownStops())
        cardMap.markFavouriteStopsChanged();
}

// A waiting item action goes first. If both marks are set, the one for adding a favourite stays
// until a later sign-in or signInAbandoned.
void FavouritesSessionFlow::signInSucceeded()
{
    // Each waiting action is resumed once: its mark is cleared as it is taken, so that a later sign-in
    // does not run it again.
    if (m_viewState.shouldContinueHandleFavouriteItem()) {
        const auto action = m_viewState.heldFavouriteItemAction();
        m_viewState.setShouldContinueHandleFavouriteItem(false);
        if (action == cards::CardPresentationViewState::FavouriteItemAction::searchItem)
            continueHandleFavouriteSeachItemAction();
        else
            continueHandleFavouriteItemAction();
    } else if (m_viewState.shouldContinueHandleAddFavouriteItem()) {
        m_viewState.setShouldContinueHandleAddFavouriteItem(false);
        m_viewState.setIsAddNewFavouriteViaLocationSearch(true);
        m_viewState.presentSearchDestinationView().send(rx::Unit());
    }
}

void FavouritesSessionFlow::signInAbandoned()
{
    // Clears both marks, so that a later sign-in made for another reason does not open the editor
    // or the search.
    m_viewState.setShouldContinueHandleFavouriteItem(false);
    m_viewState.setShouldContinueHandleAddFavouriteItem(false);
}

void FavouritesSessionFlow::continueHandleFavouriteItemAction()
{
    // The editor is presented even when no stop is selected; only the marking depends on one.
    m_viewState.setEditFavoutiteItemCardPresented(true);
    if (const auto marker = m_core.selectedStop()) {
        marker->setIsOnEditing(true);
        // Assigned again so that its observers see the change.
        m_core.selectStop(marker);
    }
}

void FavouritesSessionFlow::continueHandleFavouriteSeachItemAction()
{
    // Held in a local because the selection is cleared on the next line and the place is still
    // needed to build the favourite. With no place the editor opens all the same and the selection
    // stays null.
    const auto place = m_store.selectedSearchResult();
    m_store.setSelectedSearchResult(nullptr);
    m_viewState.setEditFavoutiteItemCardPresented(true);
    if (!place)
        return;
    // A place that is already a favourite is edited as it is, keeping its type. For any other
    // place the cast gives null and a draft of type other is made from it.
    auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(place);
    if (!favourite)
        favourite = std::make_shared<const model::FavouriteItem>(
            model::FavouriteItem::draftItem(*place, model::FavouriteType::other));
    m_core.presentFavouriteItemOnMap(*favourite, false);
    m_store.setSelectedSearchResult(favourite);
}

} // namespace favourites
