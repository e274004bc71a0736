#pragma once

#include "cards/card_favourites.h"
#include "cards/card_favourites_session.h"
#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "cards/parking_details_store_factory.h"
#include "cards/stop_details_store_factory.h"
#include "map/filter_poi_type.h"
#include "map/poi_parking_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "rx/cancellable.h"
#include "rx/publisher.h"

#include <QObject>

#include <functional>
#include <optional>

namespace backend {
class UserStore;
}
namespace kit {
class LumraBannerStore;
}
namespace model {
class FavouriteItem;
struct User;
} // namespace model
namespace platform {
class NotificationCenter;
}

namespace cards {

// Turns every card request of the map screen into a card transition: it closes the competing cards,
// makes the new card's store, updates the map's selection and raises the card's flag inside the shared
// card animation. It also keeps the home card down while a full-screen card is open, and resets the
// card store when the home card returns to the home page.
//
// Its rules are set up in a fixed order. Requests and flag changes reach them on a later turn of the
// main loop, where they see the completed change; at set-up every flag rule gets the flag's current
// value on the first turn.
class CardPresentationStateCoordinator : public QObject {
    Q_OBJECT

public:
    using Animation = CardPresentationViewState::Animation;

    // What the transitions make and read besides the screen's stores; all must outlive the coordinator.
    struct Services {
        StopDetailsStoreFactory& stopDetails;
        ParkingDetailsStoreFactory& parkingDetails;
        const CardFavourites& favourites;
        // The signed-in user, whose favourites the map shows, and where sign-in ends are posted.
        CardFavouritesSession& favouritesSession;
        backend::UserStore& userStore;
        platform::NotificationCenter& notifications;
    };

    // The store, the view state and the banner store must outlive the coordinator.
    CardPresentationStateCoordinator(CardPresentationStore& store, CardPresentationViewState& viewState,
                                     Animation animation, kit::LumraBannerStore& alertStore,
                                     Services services, QObject* parent = nullptr);
    ~CardPresentationStateCoordinator() override;

    CardPresentationStore& store() const { return m_store; }
    CardPresentationViewState& viewState() const { return m_viewState; }
    kit::LumraBannerStore& alertStore() const { return m_alertStore; }
    // The shared card animation, as the app container gave it.
    const Animation& animation() const { return m_animation; }

    // Clears the chosen place and closes its card; unless results are shown on the map, also removes
    // the dropped pins and redraws the favourite pins.
    void hidePinOnMapDetailPopup();

    // Shows a favourite's pin among the pins on the map, in place of the pin with its id if there is
    // one, and hides the home card. The map store's own pins are not changed here.
    void presentFavouriteItemOnMap(const std::shared_ptr<const model::FavouriteItem>& item,
                                   bool unFavourited);

    // Opens the favourite editor for the stop whose card is open.
    void continueHandleFavouriteItemAction();
    // Opens the favourite editor for the chosen place: the place itself when it is a favourite, else a
    // new favourite of kind other, shown among the map's pins.
    void continueHandleFavouriteSeachItemAction();
    // The retry of a stop card whose details failed: it asks for the open stop's card again, which then
    // starts with a fresh store. It holds the stop's marker only, so the closed card's store goes.
    // Empty while no stop is selected.
    std::function<void()> pointOfInterestDetailsRetryAction() const;

private:
    // Runs each value of the source on a later turn of the main loop, on this coordinator while it
    // exists; the subscription lasts as long as the coordinator.
    template <class T, class Handler>
    void receiveOnMain(const rx::Publisher<T>& source, Handler handler);

    void setupDashboardCardSubscribers();
    void setupSelectedPointOfInterestSubscribers();
    void setupSelectedParkingSubscribers();
    void setupRequiresFullScreenSubscriber();

    // No other full-screen mode of the home card is on: finding on the map, results on the map, a
    // dropped pin or the journey planner.
    bool shouldOnHomePage() const;
    void hideBanner();

    void dashboardCardPresentedChanged(bool presented);
    void presentPointOfInterestDetailsCard(const map::PointOfInterestAnnotationPtr& annotation);
    void pointOfInterestDetailsCardClosed();
    void presentPOIParkingDetailsCard(const map::POIParkingAnnotationPtr& annotation);
    void pOIParkingDetailsCardClosed();
    void requiresFullScreenChanged(bool requiresFullScreen);

    // Parking time and sort, zoom hint, long press; favourites of the signed-in user.
    void setupParkingTimeChangedSubscriber();
    void setupSortByParkingTimeChangedSubscriber();
    void setupZoomInToViewDetailSubscriber();
    void setupLongPressAllowanceSubscriber();
    void setupFavouriteDataBasedOnUserInfoSubscriber();
    void filterActiveChanged(map::FilterPOIType previous, map::FilterPOIType filter);
    void parkingTimePickerPresentedChanged(bool presented);
    void mapSearchResultChanged(const map::MapStore::LocationSearchResultPtr& previous,
                                const map::MapStore::LocationSearchResultPtr& place);
    // The parking of the region the map shows now, on the next turn, when the change that asks for it
    // has been made.
    void fetchParkingOnNextTurn(bool shouldUseUserPosition, bool forceReload);
    void userChanged(const std::optional<model::User>& user);
    void refreshStopMarks();
    void signInSucceeded();
    void signInAbandoned();

    CardPresentationStore& m_store;
    CardPresentationViewState& m_viewState;
    kit::LumraBannerStore& m_alertStore;
    const Animation m_animation;
    Services m_services;
    rx::CancellableSet m_cancellables;
};

} // namespace cards
