#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"
#include "map/filter_poi_type.h"
#include "map/poi_parking_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "model/destination_result.h"
#include "model/point_of_interest.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

namespace kit {
class LumraBannerStore;
}
namespace model {
class FavouriteItem;
struct User;
} // namespace model

namespace cards {

// Turns every card request of the map screen into a card transition: it closes the competing cards,
// makes the new card's store, updates the map's selection and raises the card's flag inside the shared
// card animation. It also keeps the home card down while a full-screen card is open, and resets the
// card store when the home card returns to the home page.
//
// Its rules are set up in a fixed order. Requests and flag changes reach them on a later turn of the
// main loop, where they see the completed change; at set-up every flag rule gets the flag's current
// value on the first turn. Each card family's rules are a flow of its own, which the family declares
// with each rule's place in that order (CardFamily); the coordinator's own rules are the home card's
// and the map's loading error's.
class CardPresentationStateCoordinator : public QObject, private CardFlow::Core {
    Q_OBJECT

public:
    using Animation = CardPresentationViewState::Animation;

    // What the transitions make and read besides the screen's stores; all must outlive the coordinator.
    using Services = CardFlow::Services;

    // Where the coordinator's own rules go in the set-up order, among the families' rules.
    static constexpr int homeCardRulesOrder = 0;
    static constexpr int mapLoadingErrorRulesOrder = 500;

    // The store, the view state and the banner store must outlive the coordinator. It makes the flow of
    // each family and sets up their rules in their declared order.
    CardPresentationStateCoordinator(CardPresentationStore& store, CardPresentationViewState& viewState,
                                     Animation animation, kit::LumraBannerStore& alertStore,
                                     Services services, CardFamilies families, QObject* parent = nullptr);
    ~CardPresentationStateCoordinator() override;

    CardPresentationStore& store() const { return m_store; }
    CardPresentationViewState& viewState() const { return m_viewState; }
    kit::LumraBannerStore& alertStore() const { return m_alertStore; }
    // The shared card animation, as the app container gave it.
    const Animation& animation() const { return m_animation; }

    // The stop whose card is open, as the stop family keeps it; none without a stop family.
    map::PointOfInterestAnnotationPtr selectedStop() const override;
    // Selects a stop on the map, or the same one again so that the map sees a change inside it; nothing
    // without a stop family.
    void selectStop(const map::PointOfInterestAnnotationPtr& stop) override;
    // The car park whose card is open, as the parking family keeps it, and the choice of one, or none;
    // none and nothing without a parking family.
    map::POIParkingAnnotationPtr selectedParking() const override;
    void selectParking(const map::POIParkingAnnotationPtr& parking) override;
    // The dropped pin and the search results shown on the map, as the search family keeps them, and
    // their replacement; none and nothing without a search family.
    QList<map::PinOnMapAnnotationPtr> pins() const override;
    void setPins(const QList<map::PinOnMapAnnotationPtr>& pins) override;
    // The place chosen in destination search as the map shows it, as the search family keeps it, and the
    // choice of one, or none; none and nothing without a search family.
    map::MapArea::LocationSearchResultPtr chosenPlace() const override;
    void choosePlace(const map::MapArea::LocationSearchResultPtr& place) override;

    // Clears the chosen place and closes its card; unless results are shown on the map, also removes
    // the dropped pins and redraws the favourite pins.
    void hidePinOnMapDetailPopup() override;

    // Shows the favourite's pin among the pins on the map (replacing the pin of the same place) and
    // hides the home card; the pin is the plain one when unFavourited.
    void presentFavouriteItemOnMap(const model::FavouriteItem& item, bool unFavourited) override;
    // A favourite place picked in the destination search: its pin and its card, at once.
    void quickSelectFavouriteItemForRouting(const model::FavouriteItem& item);
    // A favourite stop picked on the home card: the public-transport layer and the stop's card.
    void quickSelectFavouritePOIItemForRouting(const model::PointOfInterest& pointOfInterest);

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

    CardFlow::Shared shared();
    void closeCardsClosedBy(const QString& card) override;

    // --- The home card and the map's loading error (the main file) ---
    void setupDashboardCardSubscribers();
    void setupRequiresFullScreenSubscriber();
    void setupMapLoadingErrorSubscribers();
    // No registered family's card holds the home card from its home page.
    bool shouldOnHomePage() const;
    // Hides the banner and forgets its content; the stop and car-park cards take it too.
    void hideBanner() override;
    void dashboardCardPresentedChanged(bool presented);
    void requiresFullScreenChanged(bool requiresFullScreen);
    void mapLoadingErrorChanged(const CardPresentationViewState::MapLoadingError& error);

    CardPresentationStore& m_store;
    CardPresentationViewState& m_viewState;
    kit::LumraBannerStore& m_alertStore;
    const Animation m_animation;
    Services m_services;
    const CardFamilies m_families;
    CardFlow::Steps m_steps;
    // The flows, one per family in the same order, go after the subscriptions that call them.
    std::vector<std::unique_ptr<CardFlow>> m_flows;
    rx::CancellableSet m_cancellables;
};

template <class T, class Handler>
inline void CardPresentationStateCoordinator::receiveOnMain(const rx::Publisher<T>& source, Handler handler)
{
    source.receiveOn(rx::Scheduler::main())
        .sink([weak = QPointer<CardPresentationStateCoordinator>(this), handler](const T& value) {
            if (weak) {
                if constexpr (std::is_invocable_v<Handler, CardPresentationStateCoordinator*, const T&>)
                    std::invoke(handler, weak.data(), value);
                else
                    std::invoke(handler, weak.data());
            }
        })
        .storeIn(m_cancellables);
}

} // namespace cards
