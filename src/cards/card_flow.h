#pragma once

#include "cards/card_favourites.h"
#include "cards/card_favourites_session.h"
#include "cards/card_presentation_store.h"
#include "cards/card_presentation_view_state.h"
#include "cards/destination_search_store_factory.h"
#include "cards/guidance_store_factory.h"
#include "cards/journey_planner_store_factory.h"
#include "cards/parking_details_store_factory.h"
#include "cards/parking_query.h"
#include "cards/stop_details_store_factory.h"
#include "map/map_area.h"
#include "map/pin_on_map_annotation.h"
#include "map/poi_parking_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "model/coordinate.h"
#include "model/favourite_item.h"
#include "model/point_of_interest.h"
#include "rx/cancellable.h"
#include "rx/publisher.h"
#include "rx/scheduler.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace backend {
class SearchPlaceDataSource;
class UserStore;
} // namespace backend
namespace platform {
class NotificationCenter;
}

namespace cards {

// The rules of one card family, made and set up by the card coordinator, which owns the flows. A flow
// reaches the screen's stores and the coordinator's core through what they share; its subscriptions are
// the coordinator's and end with it.
class CardFlow : public QObject {
public:
    using Animation = CardPresentationViewState::Animation;

    // What the transitions make and read besides the screen's stores; all must outlive the flows.
    struct Services {
        StopDetailsStoreFactory& stopDetails;
        ParkingDetailsStoreFactory& parkingDetails;
        const CardFavourites& favourites;
        DestinationSearchStoreFactory& destinationSearch;
        JourneyPlannerStoreFactory& journeyPlanner;
        GuidanceStoreFactory& guidance;
        // Names a dropped pin.
        backend::SearchPlaceDataSource& placeSearch;
        // Takes the chosen journey's route id.
        backend::UserStore& userStore;
        // The signed-in user's favourites, and where sign-in ends are posted.
        CardFavouritesSession& favouritesSession;
        platform::NotificationCenter& notifications;
        // The area's parking, which the car-park rules query again and re-sort; none asks nothing.
        ParkingQuery* parkingQuery = nullptr;
    };

    // The core's steps that another family's card takes too.
    class Core {
    public:
        virtual void hideBanner() = 0;
        // Closes the cards of the families that the named card closes as it opens, in the order its
        // family declares them.
        virtual void closeCardsClosedBy(const QString& card) = 0;
        virtual void hidePinOnMapDetailPopup() = 0;
        virtual void presentFavouriteItemOnMap(const model::FavouriteItem& item, bool unFavourited) = 0;
        // The stop whose card is open, as the stop family keeps it; none without a stop family.
        virtual map::PointOfInterestAnnotationPtr selectedStop() const = 0;
        // Selects a stop, or the same one again so that the map sees a change inside it; nothing without a
        // stop family.
        virtual void selectStop(const map::PointOfInterestAnnotationPtr& stop) = 0;
        // The car park whose card is open, as the parking family keeps it, and the choice of one, or none;
        // none and nothing without a parking family.
        virtual map::POIParkingAnnotationPtr selectedParking() const = 0;
        virtual void selectParking(const map::POIParkingAnnotationPtr& parking) = 0;
        // The dropped pin and the search results shown on the map, as the search family keeps them, and
        // their replacement; none and nothing without a search family.
        virtual QList<map::PinOnMapAnnotationPtr> pins() const = 0;
        virtual void setPins(const QList<map::PinOnMapAnnotationPtr>& pins) = 0;
        // The place chosen in destination search as the map shows it, as the search family keeps it, and
        // the choice of one, or none; none and nothing without a search family.
        virtual map::MapArea::LocationSearchResultPtr chosenPlace() const = 0;
        virtual void choosePlace(const map::MapArea::LocationSearchResultPtr& place) = 0;

    protected:
        ~Core() = default;
    };

    // The steps of one family that the coordinator offers the map screen and the other families: the
    // family's flow sets its own as it is made. A step that no registered family sets does nothing.
    struct Steps {
        // The stop whose card is open, as the stop family keeps it, and the choice of one (the same marker
        // again tells the map of a change inside it).
        std::function<map::PointOfInterestAnnotationPtr()> selectedStop;
        std::function<void(const map::PointOfInterestAnnotationPtr&)> selectStop;
        // The car park whose card is open, as the parking family keeps it, and the choice of one.
        std::function<map::POIParkingAnnotationPtr()> selectedParking;
        std::function<void(const map::POIParkingAnnotationPtr&)> selectParking;
        // The pins on the map, as the search family keeps them, and their replacement.
        std::function<QList<map::PinOnMapAnnotationPtr>()> pins;
        std::function<void(const QList<map::PinOnMapAnnotationPtr>&)> setPins;
        // The place the map shows chosen, as the search family keeps it, and the choice of one.
        std::function<map::MapArea::LocationSearchResultPtr()> chosenPlace;
        std::function<void(const map::MapArea::LocationSearchResultPtr&)> choosePlace;
        std::function<void()> hidePinOnMapDetailPopup;
        std::function<void(const model::FavouriteItem&, bool)> presentFavouriteItemOnMap;
        std::function<void(const model::FavouriteItem&)> quickSelectFavouriteItemForRouting;
        std::function<void(const model::PointOfInterest&)> quickSelectFavouritePOIItemForRouting;
        std::function<void()> continueHandleFavouriteItemAction;
        std::function<void()> continueHandleFavouriteSeachItemAction;
        std::function<std::function<void()>()> pointOfInterestDetailsRetryAction;
    };

    // One rule of a flow and its place in the coordinator's one set-up order: rules run by ascending
    // order, rules of the same order in the order the families were registered.
    struct Rule {
        int order = 0;
        std::function<void()> setUp;
    };

    // What every flow of one coordinator shares; all outlive the flows.
    struct Shared {
        Core& core;
        Steps& steps;
        CardPresentationStore& store;
        CardPresentationViewState& viewState;
        const Animation& animation;
        Services& services;
        rx::CancellableSet& cancellables;
    };

    // The flow's rules, each with its place in the set-up order.
    virtual QList<Rule> rules() = 0;

protected:
    explicit CardFlow(const Shared& shared)
        : m_core(shared.core)
        , m_store(shared.store)
        , m_viewState(shared.viewState)
        , m_animation(shared.animation)
        , m_services(shared.services)
        , m_cancellables(shared.cancellables)
    {
    }

    // Runs each value of the source on a later turn of the main loop, on this flow while it exists.
    template <class T, class Flow, class... Args>
    void receiveOnMain(const rx::Publisher<T>& source, void (Flow::*handler)(Args...));

    // Where a search made now is centred.
    static std::optional<model::Coordinate> mapCenterCoordinate(const map::MapArea& map)
    {
        if (const auto region = map.visibleMapRegion())
            return region->centerCoordinate;
        return std::nullopt;
    }

    Core& m_core;
    CardPresentationStore& m_store;
    CardPresentationViewState& m_viewState;
    const Animation& m_animation;
    Services& m_services;
    rx::CancellableSet& m_cancellables;
};

template <class T, class Flow, class... Args>
inline void CardFlow::receiveOnMain(const rx::Publisher<T>& source, void (Flow::*handler)(Args...))
{
    source.receiveOn(rx::Scheduler::main())
        .sink([weak = QPointer<Flow>(static_cast<Flow*>(this)), handler](const T& value) {
            if (!weak)
                return;
            if constexpr (sizeof...(Args) == 0)
                (weak.data()->*handler)();
            else
                (weak.data()->*handler)(value);
        })
        .storeIn(m_cancellables);
}

} // namespace cards
