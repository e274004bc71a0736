#pragma once

#include "cards/card_favourite_actions.h"
#include "cards/card_presentation_view_state.h"
#include "cards/favourite_editor_store.h"
#include "kit/ui/limited_text_model.h"
#include "kit/ui/lumra_alert.h"

#include <QObject>

#include <functional>
#include <memory>

namespace backend {
class UserStore;
} // namespace backend
namespace cards {
class CardPresentationStateCoordinator;
class CardPresentationStore;
class MapPresentationActions;
} // namespace cards
namespace map {
class PointOfInterestAnnotation;
} // namespace map

namespace favourites {

// The map screen's favourite editing: the cards' favourite buttons behind the sign-in gate, which open
// the editor, and the editor's back, save and delete, after which the map shows the item as it is now
// saved.
class FavouriteEditFlow final : public QObject, public cards::CardFavouriteActions {
    Q_OBJECT

public:
    using FavouriteItemAction = cards::CardPresentationViewState::FavouriteItemAction;
    using Item = cards::FavouriteEditorStore::Item;
    using LocationSearchResultPtr = cards::FavouriteEditorStore::LocationSearchResultPtr;

    // The favourite editor's nickname is at most this long.
    static constexpr int nickNameLimit = 25;

    // All must outlive the flow.
    struct Services {
        // Who is signed in.
        backend::UserStore& user;
        // Where the sign-in prompt goes.
        kit::LumraAlert& alerts;
        // Keeps what the editor saves and deletes; none while there is no favourites store.
        cards::FavouriteEditorStore* favouriteEditor = nullptr;
    };

    // The coordinator (and through it the card store and the view state) and the screen's actions must
    // outlive the flow.
    FavouriteEditFlow(cards::CardPresentationStateCoordinator& coordinator,
                      cards::MapPresentationActions& actions, Services services, QObject* parent = nullptr);
    ~FavouriteEditFlow() override;

    // The sign-in gate: runs the coordinator's action when a user is signed in; otherwise asks for
    // sign-in and holds that action back, so that the sign-in resumes it.
    void runFavouriteAction(FavouriteItemAction action);
    // The stop card's and the dropped-pin card's buttons open the editor through the stop action, the
    // chosen place's through the place action.
    void favouriteStop() override { runFavouriteAction(FavouriteItemAction::pointOfInterest); }
    void favouriteDroppedPin() override { runFavouriteAction(FavouriteItemAction::pointOfInterest); }
    void favouriteChosenPlace() override { runFavouriteAction(FavouriteItemAction::searchItem); }
    bool isFavouritePlace(const QString& id) const override;
    // The editor's back button: a new favourite's place is dropped and the search that picked it comes
    // back; else the chosen place's pin and the stop's marker show their saved state.
    void discardEditingItem();
    // The editor's save: the item is kept among the favourites and the map screen shows it chosen.
    void saveAndSelectEditedItem(const Item& item);
    // The editor's delete: the item leaves the favourites and the map screen shows it unfavourited.
    void deleteFavouriteOrDraftItem(const Item& item);
    // The home card's add-a-favourite button: destination search opens to pick the place, or sign-in is
    // asked for first.
    void handleAddNewFavouriteAction();
    // The alert that asks for sign-in before a favourite action; a new value each time.
    kit::LumraAlert::Alert requiresSignInAlert() const;
    // The editor's nickname field, one for the screen's life.
    kit::LimitedTextModel* nickNameInputModel() const { return m_nickNameInputModel.get(); }

private:
    // A new favourite's place is given up: its pins go and the search that picked it comes back.
    void abandonNewFavourite();
    // Shows the stop marker's favourite marks anew, to the map's observers too.
    void refreshSelectedStopMarker(const std::function<void(map::PointOfInterestAnnotation&)>& change);

    cards::CardPresentationStateCoordinator& m_coordinator;
    cards::CardPresentationStore& m_store;
    cards::CardPresentationViewState& m_viewState;
    cards::MapPresentationActions& m_actions;
    Services m_services;
    std::unique_ptr<kit::LimitedTextModel> m_nickNameInputModel;
};

} // namespace favourites
