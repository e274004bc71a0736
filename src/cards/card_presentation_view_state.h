#pragma once

#include "cards/search_destination_list_item.h"
#include "map/favourite_item_annotation.h"
#include "map/pin_on_map_annotation.h"
#include "map/poi_parking_annotation.h"
#include "map/point_of_interest_annotation.h"
#include "model/location_search_result.h"
#include "rx/cancellable.h"
#include "rx/current_value_subject.h"
#include "rx/passthrough_subject.h"
#include "rx/store_property.h"
#include "shell/app_container_coordinator.h"
#include "shell/view_state_requires_full_screen.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace model {
struct JourneyDetailItem;
}

namespace cards {

// Which bottom cards and overlays of the map screen are open, and the requests that ask for one to
// open. Each card has a flag: views draw the card while it is true and close it by lowering it. A
// request goes out on its subject, with the card's subject as payload; the card coordinator alone
// listens and turns it into a transition that sets the flags. requiresFullScreenPublisher tells, one
// turn of the main loop after each change, whether a card that covers the home card is open: the flags
// it is made with, which the card families declare.
class CardPresentationViewState : public QObject,
                                  public rx::ObservableObject,
                                  public shell::ViewStateRequiresFullScreen {
    Q_OBJECT

    // The flags, in this order; only the home card's starts raised.
    RX_PROPERTY(bool, dashboardCardPresented, setDashboardCardPresented, true)
    RX_PROPERTY(bool, pointOfInterestDetailsCardPresented, setPointOfInterestDetailsCardPresented, false)
    RX_PROPERTY(bool, pOIParkingDetailsCardPresented, setPOIParkingDetailsCardPresented, false)
    RX_PROPERTY(bool, searchDestinationViewPresented, setSearchDestinationViewPresented, false)
    RX_PROPERTY(bool, selectedSearchResultCardPresented, setSelectedSearchResultCardPresented, false)
    RX_PROPERTY(bool, journeySearchViewPresented, setJourneySearchViewPresented, false)
    RX_PROPERTY(bool, journeyDetailsCardPresented, setJourneyDetailsCardPresented, false)
    RX_PROPERTY(bool, mapLoadingErrorPresented, setMapLoadingErrorPresented, false)
    RX_PROPERTY(bool, turnbyTurnNavigationPresented, setTurnbyTurnNavigationPresented, false)
    RX_PROPERTY(bool, endOfTripFeedbackPresented, setEndOfTripFeedbackPresented, false)
    RX_PROPERTY(bool, pickerDateTimePresented, setPickerDateTimePresented, false)
    // The user places a pin by pressing the map.
    RX_PROPERTY(bool, findingOnMapPresented, setFindingOnMapPresented, false)
    // The card of a point dropped on the map.
    RX_PROPERTY(bool, pinOnMapDetailInfoCardPresented, setPinOnMapDetailInfoCardPresented, false)
    // Search results or favourites shown as pins.
    RX_PROPERTY(bool, searchItemsOnMapPresented, setSearchItemsOnMapPresented, false)
    // The destination search is open to pick a new favourite's place.
    RX_PROPERTY(bool, isAddNewFavouriteViaLocationSearch, setIsAddNewFavouriteViaLocationSearch, false)
    RX_PROPERTY(bool, editFavoutiteItemCardPresented, setEditFavoutiteItemCardPresented, false)
    RX_PROPERTY(bool, isSettingPresented, setIsSettingPresented, false)
    RX_PROPERTY(bool, isParkingTimePickerPresented, setIsParkingTimePickerPresented, false)
    RX_PROPERTY(bool, showSortByParkingTimePickerPresented, setShowSortByParkingTimePickerPresented, false)

public:
    // How the cards move in and out: the app container's card animation, handed on unchanged.
    using Animation = shell::AppContainerCoordinator::Animation;
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using JourneyDetailItemPtr = std::shared_ptr<model::JourneyDetailItem>;
    // The map's loading failure, by its message; none when the map loaded after all.
    using MapLoadingError = std::optional<QString>;
    // What may be shown as pins on the map: ready pins and search rows.
    using SearchItemOnMap = std::variant<map::PinOnMapAnnotationPtr, SearchDestinationListItemPtr>;

    // Open the journey planner from source (none: not chosen yet) to target.
    struct JourneySearchRequest {
        LocationSearchResultPtr source;
        LocationSearchResultPtr target;
    };
    // Show the card of a dropped pin; isForReviewing for a pin the user looks at again.
    struct PinOnMapCardRequest {
        map::PinOnMapAnnotationPtr pin;
        bool isForReviewing = false;
    };
    // Show these items as the map's pins, hiding the home card when forceHideDashboard is set.
    struct SearchItemsOnMapRequest {
        QList<SearchItemOnMap> data;
        bool forceHideDashboard = false;
    };

    // One of the flags, by its publisher: one of this state's, or one of a family's own state, which
    // the flag keeps alive by holding it.
    using Flag = std::function<const rx::Publisher<bool>&(const CardPresentationViewState&)>;

    // No card requires the full screen.
    explicit CardPresentationViewState(QObject* parent = nullptr);
    // The cards whose flags are named require the full screen.
    explicit CardPresentationViewState(const QList<Flag>& fullScreenFlags, QObject* parent = nullptr);
    ~CardPresentationViewState() override;

    // The requests. A value reaches only those subscribed when it is sent.
    rx::PassthroughSubject<map::PointOfInterestAnnotationPtr>& presentPointOfInterestDetailsCard()
    {
        return m_presentPointOfInterestDetailsCard;
    }
    rx::PassthroughSubject<map::POIParkingAnnotationPtr>& presentPOIParkingDetailsCard()
    {
        return m_presentPOIParkingDetailsCard;
    }
    rx::PassthroughSubject<rx::Unit>& presentSearchDestinationView()
    {
        return m_presentSearchDestinationView;
    }
    rx::PassthroughSubject<LocationSearchResultPtr>& presentSelectedSearchResultView()
    {
        return m_presentSelectedSearchResultView;
    }
    rx::PassthroughSubject<JourneySearchRequest>& presentJourneySearchView()
    {
        return m_presentJourneySearchView;
    }
    rx::PassthroughSubject<JourneyDetailItemPtr>& presentJourneyDetailsCard()
    {
        return m_presentJourneyDetailsCard;
    }
    rx::PassthroughSubject<MapLoadingError>& mapLoadingError() { return m_mapLoadingError; }
    rx::PassthroughSubject<JourneyDetailItemPtr>& presentTbTNavigation() { return m_presentTbTNavigation; }
    rx::PassthroughSubject<rx::Unit>& presentPickerDateTimeView() { return m_presentPickerDateTimeView; }
    rx::PassthroughSubject<PinOnMapCardRequest>& presentPinOnMapCard() { return m_presentPinOnMapCard; }
    rx::PassthroughSubject<SearchItemsOnMapRequest>& presentSearchItemsOnMap()
    {
        return m_presentSearchItemsOnMap;
    }
    rx::PassthroughSubject<map::FavouriteItemAnnotationPtr>& presentFavouritedPinOnMapCard()
    {
        return m_presentFavouritedPinOnMapCard;
    }

    // True while one of the flags it was made with is raised (in the app: the destination search, a
    // chosen place, results on the map, the journey planner, journey details, the favourite editor,
    // finding on the map, a dropped pin, a car park or a stop). Each change of one of these flags sends
    // one value on the next turn of the main loop, equal values too; a new subscriber gets the current
    // value first.
    bool requiresFullScreen() const { return m_requiresFullScreenPublisher.value(); }
    const rx::Publisher<bool>& requiresFullScreenPublisher() const
    {
        return m_requiresFullScreenPublisher.publisher();
    }
    // The same subject, for the tab bar of the shell; nobody else sends on it.
    rx::CurrentValueSubject<bool>& requiresFullScreenSubject() override
    {
        return m_requiresFullScreenPublisher;
    }

    // The favourite actions of the cards that may wait for sign-in: the open stop's, the chosen place's.
    enum class FavouriteItemAction { pointOfInterest, searchItem };

    // A favourite action on a card waits for the user to sign in: the open stop's, unless
    // holdFavouriteItemAction() named another. Lowering the mark forgets which.
    bool shouldContinueHandleFavouriteItem() const { return m_shouldContinueHandleFavouriteItem; }
    void setShouldContinueHandleFavouriteItem(bool value)
    {
        m_shouldContinueHandleFavouriteItem = value;
        if (!value)
            m_heldFavouriteItemAction = FavouriteItemAction::pointOfInterest;
    }
    // Raises the mark for this action, so that a sign-in resumes that one.
    void holdFavouriteItemAction(FavouriteItemAction action)
    {
        m_shouldContinueHandleFavouriteItem = true;
        m_heldFavouriteItemAction = action;
    }
    FavouriteItemAction heldFavouriteItemAction() const { return m_heldFavouriteItemAction; }
    // Adding a new favourite waits for the user to sign in.
    bool shouldContinueHandleAddFavouriteItem() const { return m_shouldContinueHandleAddFavouriteItem; }
    void setShouldContinueHandleAddFavouriteItem(bool value)
    {
        m_shouldContinueHandleAddFavouriteItem = value;
    }

    // Makes the changes as one animated transition: while they run, currentAnimation() is the given
    // animation, so that a view told of a flag's change moves its card with it. Changes made outside
    // such a block happen at once. Blocks nest; the inner animation holds inside it.
    void withAnimation(const Animation& animation, const std::function<void()>& changes);
    const std::optional<Animation>& currentAnimation() const { return m_currentAnimation; }

private:
    void setupSubscribers(const QList<Flag>& fullScreenFlags);

    rx::PassthroughSubject<map::PointOfInterestAnnotationPtr> m_presentPointOfInterestDetailsCard;
    rx::PassthroughSubject<map::POIParkingAnnotationPtr> m_presentPOIParkingDetailsCard;
    rx::PassthroughSubject<rx::Unit> m_presentSearchDestinationView;
    rx::PassthroughSubject<LocationSearchResultPtr> m_presentSelectedSearchResultView;
    rx::PassthroughSubject<JourneySearchRequest> m_presentJourneySearchView;
    rx::PassthroughSubject<JourneyDetailItemPtr> m_presentJourneyDetailsCard;
    rx::PassthroughSubject<MapLoadingError> m_mapLoadingError;
    rx::PassthroughSubject<JourneyDetailItemPtr> m_presentTbTNavigation;
    rx::PassthroughSubject<rx::Unit> m_presentPickerDateTimeView;
    rx::CurrentValueSubject<bool> m_requiresFullScreenPublisher{false};
    rx::PassthroughSubject<PinOnMapCardRequest> m_presentPinOnMapCard;
    rx::PassthroughSubject<SearchItemsOnMapRequest> m_presentSearchItemsOnMap;
    rx::PassthroughSubject<map::FavouriteItemAnnotationPtr> m_presentFavouritedPinOnMapCard;
    bool m_shouldContinueHandleFavouriteItem = false;
    bool m_shouldContinueHandleAddFavouriteItem = false;
    FavouriteItemAction m_heldFavouriteItemAction = FavouriteItemAction::pointOfInterest;
    std::optional<Animation> m_currentAnimation;
    // What the flags that require the full screen hold, kept while their derivation runs.
    QList<Flag> m_fullScreenFlags;
    // Last, so that the derivation ends before the flags and subjects it follows go.
    rx::CancellableSet m_cancellables;
};

} // namespace cards
