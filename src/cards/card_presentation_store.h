#pragma once

#include "cards/destination_search_store.h"
#include "cards/guidance_store.h"
#include "cards/guidance_view_state.h"
#include "cards/journey_planner_store.h"
#include "cards/parking_details_store.h"
#include "cards/search_destination_list_item.h"
#include "cards/stop_details_store.h"
#include "map/card_map.h"
#include "model/location_search_result.h"
#include "platform/clock.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"

#include <QList>
#include <QObject>

#include <memory>

namespace backend {
class IdentityService;
class UserLocationDataSource;
} // namespace backend

namespace model {
struct JourneyDetailItem;
}

namespace platform {
class UserDefaults;
}

namespace cards {

// The stores under the map screen's cards: one store per open card, the chosen place and journey, the
// running guidance, and the recent searches, each with its distance from the user kept current; and the
// map under the cards, as the card flows reach it. The card coordinator fills and empties the card fields as
// cards open and close; the views read them.
class CardPresentationStore : public QObject, public rx::ObservableObject {
    Q_OBJECT

public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using JourneyDetailItemPtr = std::shared_ptr<model::JourneyDetailItem>;
    using RecentSearchItems = QList<SearchDestinationListItemPtr>;

    // Key of the recent searches in the user defaults: records holding a stored place under
    // "destinationResult". The destination search writes them.
    static constexpr const char* recentSearchItemsKey = "RECENT_SEACH_ITEMS";

    // What the store reads at creation; all must outlive it.
    struct Services {
        // The device position, for the distances of the recent searches.
        backend::UserLocationDataSource& usersLocation;
        // Signed out on the first launch of an installation.
        backend::IdentityService& identity;
        platform::UserDefaults& defaults;
        // The distances' digits.
        const platform::Clock& clock;
    };

    // The app was opened before this launch.
    RX_PROPERTY(bool, isOnboardingShown, setIsOnboardingShown, false)
    RX_PUBLISHED(std::shared_ptr<StopDetailsStore>, pointOfInterestDetailsStore,
                 setPointOfInterestDetailsStore)
    RX_PUBLISHED(std::shared_ptr<ParkingDetailsStore>, pOIParkingDetailsStore, setPOIParkingDetailsStore)
    // Made at the first opening of the destination search and kept.
    RX_PUBLISHED(std::shared_ptr<DestinationSearchStore>, searchDestinationStore, setSearchDestinationStore)
    // The chosen place, or the favourite being edited; the map keeps a copy.
    RX_PUBLISHED(LocationSearchResultPtr, selectedSearchResult, setSelectedSearchResult)
    RX_PUBLISHED(std::shared_ptr<JourneyPlannerStore>, journeySearchStore, setJourneySearchStore)
    // The journey whose details card is open.
    RX_PUBLISHED(JourneyDetailItemPtr, journeyDetailsItem, setJourneyDetailsItem)
    RX_PUBLISHED(std::shared_ptr<GuidanceStore>, turnByTurnNavigationStore, setTurnByTurnNavigationStore)
    RX_PUBLISHED(std::shared_ptr<GuidanceViewState>, turnByTurnNavigationState, setTurnByTurnNavigationState)
    // The places of the last searches, newest first; the destination search also writes the list.
    RX_PUBLISHED(RecentSearchItems, recentSearchItems, setRecentSearchItems)

public:
    // The map must outlive the store (its maker keeps it until the store has gone: the card stores may
    // hold its parking stay). Reads the recent searches and the first-launch mark back from the user
    // defaults; on the first launch of an installation signs the user out.
    CardPresentationStore(map::CardMap& map, Services services, QObject* parent = nullptr);
    ~CardPresentationStore() override;

    // The map under the cards, as the card flows reach it.
    map::CardMap& cardMap() const { return m_map; }

    // Back to the home page: drops the journey planner and clears the map's journey ends; the card
    // stores stay. The map's chosen place is the search family's to clear.
    void reset();

private:
    void processLocalStorageData();
    void updateDistances(const RecentSearchItems& items) const;

    map::CardMap& m_map;
    Services m_services;
    rx::CancellableSet m_cancellables;
};

} // namespace cards
