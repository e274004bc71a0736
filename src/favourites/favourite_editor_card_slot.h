#pragma once

#include "cards/card_presentation_state_coordinator.h"
#include "favourites/edit_favourite_view_state.h"
#include "favourites/favourite_edit_flow.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace stops {
class PointOfInterestDetailsStoreFactory;
}

namespace favourites {

class FavouriteManager;

// What fills the map screen's favourite editor slot: the editor's view state, made when the editor
// opens, for the open stop card's stop or else the chosen place, and dropped when it closes.
class FavouriteEditorCardSlot final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes its favourite editor slot")
    // The open editor's view state; null while the editor is closed or has nothing to edit.
    Q_PROPERTY(favourites::EditFavouriteViewState* viewState READ viewState NOTIFY viewStateChanged)

public:
    // All must outlive the slot.
    struct Services {
        cards::CardPresentationStateCoordinator& coordinator;
        // The editor's back, save and delete, and its nickname field.
        favourites::FavouriteEditFlow& flow;
        favourites::FavouriteManager& favourites;
        // The open stop card's store, as the stop family made it.
        const stops::PointOfInterestDetailsStoreFactory& stops;
    };

    explicit FavouriteEditorCardSlot(Services services, QObject* parent = nullptr);
    ~FavouriteEditorCardSlot() override;

    favourites::EditFavouriteViewState* viewState() const { return m_viewState.data(); }

Q_SIGNALS:
    void viewStateChanged();

private:
    void presentedChanged(bool presented);
    void drop();

    Services m_services;
    QPointer<favourites::EditFavouriteViewState> m_viewState;
    rx::CancellableSet m_cancellables;
};

} // namespace favourites
