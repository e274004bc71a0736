#pragma once

#include "backend/analytics_use_case.h"
#include "backend/backend_error.h"
#include "backend/journey_search_data_source.h"
#include "backend/user_location_data_source.h"
#include "cards/destination_search_store.h"
#include "cards/destination_search_store_factory.h"
#include "cards/journey_planner_store.h"
#include "journeys/journey_list_item.h"
#include "kit/query_state.h"
#include "model/coordinate.h"
#include "model/date_selection_type.h"
#include "model/journey_transport_type.h"
#include "model/sort_type.h"
#include "platform/clock.h"
#include "rx/cancellable.h"
#include "rx/passthrough_subject.h"
#include "rx/publisher.h"
#include "rx/store_property.h"
#include "stops/journey_search_ends.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace journeys {

// The journey planner: its two ends, the chosen time and its kind, the sort order and the transport
// modes, and the journeys planned for them. Every change of an end, the time, its kind or the sort
// order that leaves both ends set and differs from the last planned inputs (times compared to the
// minute) plans at the next turn of the loop; a new mode selection plans at once. One plan sends a
// request per mode and, with cycling, three cycling requests (one per profile), and merges their
// answers into journeyListItems as they arrive. It also opens the place search for either end and
// takes the chosen place back.
class JourneySearchStore : public QObject,
                           public rx::ObservableObject,
                           public cards::JourneyPlannerStore,
                           public stops::JourneySearchEnds {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Journey planners are made by the card coordinator")
    Q_PROPERTY(QString fromDestinationName READ fromDestinationName NOTIFY fromDestinationChanged)
    Q_PROPERTY(QString toDestinationName READ toDestinationName NOTIFY toDestinationChanged)
    Q_PROPERTY(bool isFromUserLocation READ isFromUserLocation NOTIFY fromDestinationChanged)
    Q_PROPERTY(bool isToUserLocation READ isToUserLocation NOTIFY toDestinationChanged)
    Q_PROPERTY(bool searchCriteriaMet READ searchCriteriaMet NOTIFY searchCriteriaMetChanged)
    // An invalid date stands for "now".
    Q_PROPERTY(
        QDateTime selectedDateTime READ selectedDateTime WRITE setSelectedDateTime NOTIFY selectedDateChanged)
    // 0 depart at, 1 arrive by.
    Q_PROPERTY(int dateSelection READ dateSelection WRITE setDateSelection NOTIFY dateSelectionTypeChanged)
    // The raw value of the sort order: "time", "safety", "flat".
    Q_PROPERTY(QString sortOrder READ sortOrder WRITE setSortOrder NOTIFY sortTypeChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY queryChanged)
    RX_PROPERTY_READONLY(bool, isRefreshing, setIsRefreshing, false)
    RX_PROPERTY_CUSTOM_SETTER(bool, isSearchPresented, setIsSearchPresented, storeIsSearchPresented, false)
    Q_PROPERTY(bool hasError READ hasError NOTIFY queryChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY queryChanged)
    Q_PROPERTY(QList<QObject*> journeys READ journeyObjects NOTIFY journeyListItemsChanged)
    Q_PROPERTY(QObject* searchDestinationStoreObject READ searchDestinationStoreObject CONSTANT)

public:
    using SearchResultFor = stops::JourneySearchEnds::SearchResultFor;
    using LocationSearchResultPtr = cards::JourneyPlannerStore::LocationSearchResultPtr;
    using Items = QList<JourneyListItem::Ptr>;
    using OptionalDate = std::optional<QDateTime>;
    using OptionalError = std::optional<backend::BackendError>;
    using Query = kit::QueryState<backend::BackendError>;
    using TransportTypes = QList<model::JourneyTransportType>;

    // Without an origin the user's position is the origin, when it is known. The data sources, the
    // place-search factory and the analytics must outlive the store.
    JourneySearchStore(LocationSearchResultPtr fromDestination, LocationSearchResultPtr toDestination,
                       std::optional<model::Coordinate> mapCenterCoordinate,
                       backend::JourneySearchDataSource& dataSource,
                       backend::UserLocationDataSource& usersLocationDataSource,
                       cards::DestinationSearchStoreFactory& destinationSearch,
                       backend::AnalyticsUseCase& analytics, const platform::Clock& clock,
                       QObject* parent = nullptr);
    ~JourneySearchStore() override;

    // The two ends (published; each write reaches the planning like any other input).
    LocationSearchResultPtr fromDestination() const override { return m_fromDestination.value(); }
    LocationSearchResultPtr toDestination() const override { return m_toDestination.value(); }
    void setFromDestination(const LocationSearchResultPtr& place) { m_fromDestination.set(place); }
    void setToDestination(const LocationSearchResultPtr& place) { m_toDestination.set(place); }
    const rx::Publisher<LocationSearchResultPtr>& fromDestinationPublisher() const
    {
        return m_fromDestination.publisher();
    }
    const rx::Publisher<LocationSearchResultPtr>& toDestinationPublisher() const
    {
        return m_toDestination.publisher();
    }

    SearchResultFor searchResultFor() const override { return m_searchResultFor; }
    bool allowsUserLocationSelectionInSearch() const { return m_allowsUserLocationSelectionInSearch; }
    const TransportTypes& filters() const { return m_filters; }
    const std::optional<model::Coordinate>& mapCenterCoordinate() const { return m_mapCenterCoordinate; }

    // Both ends are known.
    bool searchCriteriaMet() const;
    // True before the first plan and after a plan that sent no request.
    Q_INVOKABLE bool hasNoJourneyFound() const;

    // The planner's own place search, made on first use.
    std::shared_ptr<cards::DestinationSearchStore> searchDestinationStore();
    QObject* searchDestinationStoreObject();

    // Opens the place search for one end, starting from that end's name.
    void presentSearchFor(SearchResultFor searchFor);
    Q_INVOKABLE void presentSearchForOrigin() { presentSearchFor(SearchResultFor::from); }
    Q_INVOKABLE void presentSearchForDestination() { presentSearchFor(SearchResultFor::to); }
    // Exchanges the ends; an end left absent plans nothing.
    Q_INVOKABLE void swapToAndFromDestinations();
    // Plans again with the current inputs, as a refresh.
    Q_INVOKABLE void refresh();
    // Stops everything: the place search, the plan and the store's own subscriptions.
    void reset() override;
    void setIsSearchPresented(bool presented) override { storeIsSearchPresented(presented); }

    // The mode chips send the whole selection here; a selection equal to the last one is dropped.
    rx::PassthroughSubject<TransportTypes>& searchFilterChanged() { return m_searchFilterChanged; }
    // Raw values, for the views.
    Q_INVOKABLE void sendSearchFilter(const QStringList& rawValues);
    // The place search sends the chosen place here; it fills the end being edited.
    rx::PassthroughSubject<LocationSearchResultPtr>& selectedSearchResult() { return m_selectedSearchResult; }

    QString fromDestinationName() const;
    QString toDestinationName() const;
    bool isFromUserLocation() const;
    bool isToUserLocation() const;
    QDateTime selectedDateTime() const { return selectedDate().value_or(QDateTime()); }
    void setSelectedDateTime(const QDateTime& date);
    int dateSelection() const { return int(dateSelectionType()); }
    void setDateSelection(int type);
    QString sortOrder() const { return model::rawValue(sortType()); }
    void setSortOrder(const QString& rawValue);
    bool isLoading() const { return query().isLoading(); }
    // The failure of the plan, once nothing of it can be shown.
    const OptionalError& error() const { return query().error(); }
    bool hasError() const { return error().has_value(); }
    QString errorText() const;
    QList<QObject*> journeyObjects() const;

    // Plans run on the device's clock: "now" and the minute that two times share in the device's zone.
    static bool isSameMinute(const QDateTime& a, const QDateTime& b, const QTimeZone& deviceZone);
    const platform::Clock& clock() const { return m_clock; }

Q_SIGNALS:
    void fromDestinationChanged();
    void toDestinationChanged();
    void searchCriteriaMetChanged();
    void selectedDateChanged();
    void dateSelectionTypeChanged();
    void sortTypeChanged();
    void queryChanged();
    void journeyListItemsChanged();

    // Absent means now, taken when each plan starts.
    RX_PUBLISHED_NOTIFY(OptionalDate, selectedDate, setSelectedDate, selectedDateChanged)
    RX_PUBLISHED_NOTIFY(model::DateSelectionType, dateSelectionType, setDateSelectionType,
                        dateSelectionTypeChanged, model::DateSelectionType::departAt)
    RX_PUBLISHED_NOTIFY(model::SortType, sortType, setSortType, sortTypeChanged,
                        model::SortType::sortByFastest)
    // The plan: loading from its start until an answer or its last request ends, failed once nothing of
    // it can be shown. A write of the state already held does nothing.
    RX_PUBLISHED_NOTIFY_DISTINCT(Query, query, setQuery, queryChanged)
    // The merged journeys, each once; the screen orders them.
    RX_PUBLISHED_NOTIFY(Items, journeyListItems, setJourneyListItems, journeyListItemsChanged)
    RX_PUBLISHED(Items, journeyCycleListItems, setJourneyCycleListItems)
    // The journeys of the mode requests, in the order their answers came.
    RX_PUBLISHED(Items, journeyNoneCycleListItems, setJourneyNoneCycleListItems)

public:
    // The last answer of each cycling profile in this plan.
    const Items& journeyFastestListItems() const { return m_journeyFastestListItems; }
    const Items& journeySafestListItems() const { return m_journeySafestListItems; }
    const Items& journeyLeastEffortListItems() const { return m_journeyLeastEffortListItems; }

    // What one plan asks for: the mode requests in order, and whether the cycling chain runs.
    struct RequestList {
        QStringList modeRequests;
        bool cycling = false;
        friend bool operator==(const RequestList&, const RequestList&) = default;
    };
    static RequestList requestList(const TransportTypes& filters);

    // Labels the first cycling-only journey of each profile's answer and merges the three answers,
    // each journey once: the last of its occurrences, carrying the labels of the earlier ones.
    static Items mergeCyclingRoutes(const Items& safest, const Items& leastEffort, const Items& fastest);
    // The cycling journeys, then those of the mode requests not already listed.
    static Items journeySearchList(const Items& cycling, const Items& others);

private:
    struct SearchParameters {
        model::Coordinate from;
        model::Coordinate to;
        QDateTime date;
        model::DateSelectionType dateSelectionType = model::DateSelectionType::departAt;
        model::SortType sortType = model::SortType::sortByFastest;
    };
    // Where one plan stands: the requests that can still end its loading and what came back so far.
    struct PlanProgress {
        int pendingRequests = 0;
        bool answered = false;
        OptionalError firstFailure;
    };

    void setupJourneySearchParametersSubscribers();
    void setupSearchFiltersChangedSubscriber();
    void setupSearchResultSubscriber();
    bool isPTCycleCombinationFilter() const;
    bool isPTWalkCombinationFilter() const;

    void searchJourneyPlanner(const model::Coordinate& fromCoordinate, const model::Coordinate& toCoordinate,
                              const QDateTime& selectedDate, model::DateSelectionType dateSelectionType);
    rx::Publisher<Items, backend::BackendError>
    searchJourneyPlanner(const model::Coordinate& fromCoordinate, const model::Coordinate& toCoordinate,
                         const QDateTime& selectedDate, model::DateSelectionType dateSelectionType,
                         model::SortType sortType, const QString& cylingType);
    void joinCyclingRoutes();
    void updateJourneySearchList();
    void modeRequestEnded(quint64 plan, const OptionalError& failure);
    void cyclingRequestEnded(quint64 plan, const OptionalError& failure);
    void answerArrived(quint64 plan);

    static model::Coordinate coordinate(const model::LocationSearchResult& place);
    static bool isUserLocation(const LocationSearchResultPtr& place);

    rx::Published<LocationSearchResultPtr> m_fromDestination{
        rx::PublishedHooks{this, [this] { endChanged(&JourneySearchStore::fromDestinationChanged); }}};
    rx::Published<LocationSearchResultPtr> m_toDestination{
        rx::PublishedHooks{this, [this] { endChanged(&JourneySearchStore::toDestinationChanged); }}};
    void endChanged(void (JourneySearchStore::*signal)());

    std::optional<model::Coordinate> m_mapCenterCoordinate;
    backend::JourneySearchDataSource& m_dataSource;
    backend::UserLocationDataSource& m_usersLocationDataSource;
    cards::DestinationSearchStoreFactory& m_destinationSearch;
    backend::AnalyticsUseCase& m_analytics;
    const platform::Clock& m_clock;

    rx::PassthroughSubject<TransportTypes> m_searchFilterChanged;
    rx::PassthroughSubject<LocationSearchResultPtr> m_selectedSearchResult;
    TransportTypes m_filters{model::JourneyTransportType::all};
    Items m_journeyFastestListItems;
    Items m_journeySafestListItems;
    Items m_journeyLeastEffortListItems;
    SearchResultFor m_searchResultFor = SearchResultFor::to;
    bool m_allowsUserLocationSelectionInSearch = false;
    // Set while a swap passes through a state it must not plan.
    bool m_suppressPlanning = false;
    bool m_lastSearchCriteriaMet = false;
    std::shared_ptr<cards::DestinationSearchStore> m_searchDestinationStore;

    quint64 m_plan = 0;
    PlanProgress m_progress;
    rx::CancellableSet m_searchJourneyPlannerCancellables;
    rx::CancellableSet m_cancellables;
    rx::Cancellable m_queryObserver;
};

} // namespace journeys
