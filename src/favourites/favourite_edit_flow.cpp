/*
 * Takes the map screen into favourite editing through a sign-in gate, and out of it by discard,
 * save or delete. Signed out, a request raises an alert and is noted in the view state; signed in,
 * it goes straight to the coordinator or to destination search. Save and delete first change the
 * favourites store, then bring the selected place, or the stop's marker and details, into line,
 * and the editor flag is lowered on the way out. A place picked through search for a new favourite
 * is told apart by a view state flag, and giving it up leads back to that search.
 */
#include "favourites/favourite_edit_flow.h"

#include "backend/user_store.h"
#include "cards/card_presentation_state_coordinator.h"
#include "cards/map_presentation_actions.h"
#include "kit/localized_string.h"
#include "map/point_of_interest_annotation.h"
#include "model/destination_result.h"
#include "model/favourite_item.h"
#include "model/localized_text.h"

#include <QPointer>

#include <algorithm>

namespace favourites {

FavouriteEditFlow::FavouriteEditFlow(cards::CardPresentationStateCoordinator& coordinator,
                                     cards::MapPresentationActions& actions, Services services,
                                     QObject* parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_store(coordinator.store())
    , m_viewState(coordinator.viewState())
    , m_actions(actions)
    , m_services(services)
    , m_nickNameInputModel(std::make_unique<kit::LimitedTextModel>(nickNameLimit))
{
}

FavouriteEditFlow::~FavouriteEditFlow() = default;

void FavouriteEditFlow::runFavouriteAction(FavouriteItemAction action)
{
    if (!m_services.user.isSignedIn()) {
        m_services.alerts.presentAlertPublisher().send(requiresSignInAlert());
        m_viewState.holdFavouriteItemAction(action);
        return;
    }
    // A chosen place and a stop have separate entries in the coordinator. The dropped pin shares
    // the stop's entry, so it takes the second branch.
    if (action == FavouriteItemAction::searchItem)
        m_coordinator.continueHandleFavouriteSeachItemAction();
    else
        m_coordinator.continueHandleFavouriteItemAction();
}

void FavouriteEditFlow::abandonNewFavourite()
{
    m_coordinator.setPins({});
    m_store.cardMap().reloadFavouritePins();
    m_actions.backToDestinationOrJourneySearch();
}

// Without a selected stop marker this does nothing, so discardEditingItem can call it when a place
// was being edited as well.
void FavouriteEditFlow::refreshSelectedStopMarker(
    const std::function<void(map::PointOfInterestAnnotation&)>& change)
{
    if (const auto marker = m_coordinator.selectedStop()) {
        change(*marker);
        // Assigned again so that its observers see the change.
        m_coordinator.selectStop(marker);
    }
}

namespace {

// A plain copy of a place, no longer a favourite of any kind: under its own name, not a nickname.
std::shared_ptr<const model::LocationSearchResult> plainPlace(const model::LocationSearchResult& place)
{
    // A place nicknamed "Gym" whose origin name is "Main Street 5" goes back to "Main Street 5".
    // Without an origin name the current name stays, so the result is not left nameless by the
    // lookup.
    QString name = place.name();
    if (const auto* favourite = dynamic_cast<const model::FavouriteItem*>(&place);
        favourite && !favourite->originName().isEmpty())
        name = favourite->originName();
    return std::make_shared<const model::DestinationResult>(place.id(), place.geometry(), name,
                                                            place.address(), QString());
}

} // namespace

void FavouriteEditFlow::discardEditingItem()
{
    if (m_viewState.isAddNewFavouriteViaLocationSearch()) {
        abandonNewFavourite();
    } else {
        // Whether the place is saved is asked of the favourites themselves, not of the item's
        // class: a draft is a FavouriteItem too. A plain place is wrapped as a draft of kind
        // other, because the map call takes a FavouriteItem.
        if (const auto place = m_store.selectedSearchResult()) {
            const bool saved = isFavouritePlace(place->id());
            if (const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(place))
                m_coordinator.presentFavouriteItemOnMap(*favourite, !saved);
            else
                m_coordinator.presentFavouriteItemOnMap(
                    model::FavouriteItem::draftItem(*place, model::FavouriteType::other), true);
            // An unsaved draft must not stay selected, or the screen would go on holding a
            // favourite item, with its nickname, that was given up.
            if (!saved)
                m_store.setSelectedSearchResult(plainPlace(*place));
        }
        refreshSelectedStopMarker(
            [](map::PointOfInterestAnnotation& marker) { marker.setIsOnEditing(false); });
    }
    m_viewState.setEditFavoutiteItemCardPresented(false);
}

void FavouriteEditFlow::saveAndSelectEditedItem(const Item& item)
{
    // The store takes the item before the screen changes, so what is shown next can already find
    // it there. An empty item, or having no store, skips this step but still closes the editor.
    if (m_services.favouriteEditor && !std::holds_alternative<std::monostate>(item))
        m_services.favouriteEditor->saveFavourite(item);
    const auto* place = std::get_if<LocationSearchResultPtr>(&item);
    if (place && *place) {
        m_store.setSelectedSearchResult(*place);
        if (m_viewState.isAddNewFavouriteViaLocationSearch())
            m_viewState.setPinOnMapDetailInfoCardPresented(true);
    } else if (const auto* stop = std::get_if<model::PointOfInterest>(&item)) {
        // For a stop the marker is changed first, then its details store, if one is open, gets the
        // edited stop, and the details card comes back up.
        refreshSelectedStopMarker(
            [](map::PointOfInterestAnnotation& marker) { marker.setIsFavourited(true); });
        if (const auto details = m_store.pointOfInterestDetailsStore())
            details->showEditedPointOfInterest(*stop);
        m_viewState.setPointOfInterestDetailsCardPresented(true);
    }
    m_viewState.setEditFavoutiteItemCardPresented(false);
    if (place && *place) {
        if (const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(*place))
            m_coordinator.presentFavouriteItemOnMap(*favourite, false);
    }
    // Cleared last, because the place branch above still reads it to decide on the detail card.
    // Left set, it would make the next discard or delete go back to search.
    m_viewState.setIsAddNewFavouriteViaLocationSearch(false);
}

void FavouriteEditFlow::deleteFavouriteOrDraftItem(const Item& item)
{
    if (m_services.favouriteEditor && !std::holds_alternative<std::monostate>(item))
        m_services.favouriteEditor->deleteFavourite(item);
    const auto* place = std::get_if<LocationSearchResultPtr>(&item);
    // Tested before the kind of item: giving up a new favourite returns to the search whatever was
    // being edited, and the selected place is not rewritten.
    if (m_viewState.isAddNewFavouriteViaLocationSearch()) {
        abandonNewFavourite();
    } else if (place && *place) {
        // The selection becomes a plain copy under its origin name, while the map call gets the
        // deleted favourite itself. A place that is not a FavouriteItem changes the selection
        // alone.
        m_store.setSelectedSearchResult(plainPlace(**place));
        if (const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(*place))
            m_coordinator.presentFavouriteItemOnMap(*favourite, true);
    } else if (const auto* stop = std::get_if<model::PointOfInterest>(&item)) {
        if (const auto details = m_store.pointOfInterestDetailsStore())
            details->showEditedPointOfInterest(*stop);
        refreshSelectedStopMarker([](map::PointOfInterestAnnotation& marker) {
            marker.setIsFavourited(false);
            marker.setIsOnEditing(false);
        });
    }
    m_viewState.setEditFavoutiteItemCardPresented(false);
}

void FavouriteEditFlow::handleAddNewFavouriteAction()
{
    if (m_services.user.isSignedIn()) {
        // Raised before search opens, since save, discard and delete read it later to tell a new
        // favourite from an edited one.
        m_viewState.setIsAddNewFavouriteViaLocationSearch(true);
        m_viewState.presentSearchDestinationView().send();
        return;
    }
    m_services.alerts.presentAlertPublisher().send(requiresSignInAlert());
    m_viewState.setShouldContinueHandleAddFavouriteItem(true);
}

kit::LumraAlert::Alert FavouriteEditFlow::requiresSignInAlert() const
{
    kit::LumraAlert::Alert alert;
    alert.id = kit::LumraAlert::LumraAlertId::signIn;
    alert.title = kit::LocalizedString::SignInRequired::offers_title();
    alert.message = kit::LocalizedString::SignInRequired::offers_message();
    alert.preferredStyle = kit::LumraAlert::AlertStyle::alert;
    // The actions hold QPointers to the user store and the view state instead of the flow, so an
    // alert still on screen after either is gone does nothing when tapped.
    alert.primaryAction = kit::LumraAlert::Alert::AlertAction{
        model::LocalizedText::capitalized(kit::LocalizedString::SignInRequired::sign_in()),
        kit::LumraAlert::ActionStyle::defaultStyle, [user = QPointer<backend::UserStore>(&m_services.user)] {
            if (user)
                user->requiresSignInPublisher().send(true);
        }};
    alert.cancelAction = kit::LumraAlert::Alert::AlertAction{
        model::LocalizedText::capitalized(kit::LocalizedString::Shared::cancel()), std::nullopt,
        [viewState = QPointer<cards::CardPresentationViewState>(&m_viewState)] {
            if (!viewState)
                return;
            // The same alert serves both ways in, the favourite buttons and the home card's add
            // button, so cancelling clears both waiting flags; one left up could resume an action
            // the user had given up.
            viewState->setShouldContinueHandleFavouriteItem(false);
            viewState->setShouldContinueHandleAddFavouriteItem(false);
        }};
    return alert;
}

bool FavouriteEditFlow::isFavouritePlace(const QString& id) const
{
    // Matched by id alone, whatever the kind, so a place saved as home counts as a favourite here
    // too.
    const auto places = m_store.cardMap().favouriteSource().favouriteItems();
    return std::any_of(places.begin(), places.end(),
                       [&id](const map::FavouritePlace& place) { return place.id == id; });
}

} // namespace favourites
