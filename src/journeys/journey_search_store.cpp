/*
 * Plans journeys between two ends and keeps the rows found. A change of end, date, date type or
 * sort order, a new filter list or a refresh leads to searchJourneyPlanner, which clears the old
 * results and sends one request per mode and, when asked for, a chain of cycling requests. Cycling
 * answers go through a merge that labels and joins them, other answers are appended as they come,
 * and both feed one list without duplicates. Each plan has a number, and answers that carry an
 * older one are dropped. The subscriptions made in the constructor last until reset.
 */
#include "journeys/journey_search_store.h"

#include "model/localized_text.h"
#include "model/user_location_result.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "rx/combine_latest.h"
#include "rx/future.h"
#include "rx/scheduler.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>
#include <QSet>

#include <tuple>

namespace journeys {

using model::JourneyTransportType;
using model::SortType;

namespace {

bool contains(const JourneySearchStore::TransportTypes& filters, JourneyTransportType type)
{
    // Modes are the same when their raw values are.
    const QString raw = model::rawValue(type);
    for (const JourneyTransportType candidate : filters) {
        if (model::rawValue(candidate) == raw)
            return true;
    }
    return false;
}

QString listText(const JourneySearchStore::TransportTypes& filters)
{
    QStringList raw;
    for (const JourneyTransportType type : filters)
        raw.append(model::rawValue(type));
    return QLatin1Char('[') + raw.join(QStringLiteral(", ")) + QLatin1Char(']');
}

QString caseName(SortType type)
{
    switch (type) {
    case SortType::sortByFastest:
        return QStringLiteral("sortByFastest");
    case SortType::sortBySafest:
        return QStringLiteral("sortBySafest");
    case SortType::sortByLeastEffort:
        return QStringLiteral("sortByLeastEffort");
    }
    return QString();
}

JourneySearchStore::OptionalError failureOf(const rx::Completion<backend::BackendError>& completion)
{
    return completion.isFailure() ? JourneySearchStore::OptionalError(completion.error()) : std::nullopt;
}

JourneySearchStore::Items items(const model::JourneyRoutes& answer, const QLocale& deviceLocale)
{
    JourneySearchStore::Items items;
    items.reserve(answer.journeys.size());
    for (const model::Journey& journey : answer.journeys)
        items.append(JourneyListItem::make(journey, answer.routes, answer.disruptions, deviceLocale));
    return items;
}

} // namespace

JourneySearchStore::JourneySearchStore(LocationSearchResultPtr fromDestination,
                                       LocationSearchResultPtr toDestination,
                                       std::optional<model::Coordinate> mapCenterCoordinate,
                                       backend::JourneySearchDataSource& dataSource,
                                       backend::UserLocationDataSource& usersLocationDataSource,
                                       cards::DestinationSearchStoreFactory& destinationSearch,
                                       backend::AnalyticsUseCase& analytics, const platform::Clock& clock,
                                       QObject* parent)
    : QObject(parent)
    , m_mapCenterCoordinate(std::move(mapCenterCoordinate))
    , m_dataSource(dataSource)
    , m_usersLocationDataSource(usersLocationDataSource)
    , m_destinationSearch(destinationSearch)
    , m_analytics(analytics)
    , m_clock(clock)
{
    QQmlEngine::setObjectOwnership(this, QQmlEngine::CppOwnership);
    // With no origin given, the trip starts at the user's position if that is known; if not, the
    // origin stays empty and no plan starts until one is chosen.
    if (!fromDestination) {
        if (auto own =
                model::UserLocationResult::fromUsersLocation(usersLocationDataSource.usersLocation().value()))
            fromDestination = std::make_shared<model::UserLocationResult>(std::move(*own));
    }
    m_fromDestination.set(fromDestination);
    m_toDestination.set(toDestination);
    // endChanged compares against this, so it has to hold the state after both ends are set, or
    // the first edit could report a change that did not happen.
    m_lastSearchCriteriaMet = searchCriteriaMet();

    // Ending a plan ends a refresh.
    m_queryObserver = queryPublisher().dropFirst().sink([this](const Query& query) {
        if (!query.isLoading())
            setIsRefreshing(false);
    });

    setupJourneySearchParametersSubscribers();
    setupSearchResultSubscriber();
    setupSearchFiltersChangedSubscriber();
}

JourneySearchStore::~JourneySearchStore()
{
    reset();
    m_queryObserver.cancel();
    platform::Console::print("deinit JourneySearchStore");
}

// Emits the given signal on each call, but searchCriteriaMetChanged only when the answer flips:
// replacing one origin by another emits the first alone, clearing it while a destination is set
// emits both.
void JourneySearchStore::endChanged(void (JourneySearchStore::*signal)())
{
    Q_EMIT(this->*signal)();
    const bool met = searchCriteriaMet();
    if (met != m_lastSearchCriteriaMet) {
        m_lastSearchCriteriaMet = met;
        Q_EMIT searchCriteriaMetChanged();
    }
}

bool JourneySearchStore::searchCriteriaMet() const
{
    return fromDestination() && toDestination();
}

// While request handles are held an answer may still come, so empty lists count as "nothing found"
// only when none is held.
bool JourneySearchStore::hasNoJourneyFound() const
{
    return m_searchJourneyPlannerCancellables.size() == 0 && journeyNoneCycleListItems().isEmpty() &&
           journeyCycleListItems().isEmpty();
}

model::Coordinate JourneySearchStore::coordinate(const model::LocationSearchResult& place)
{
    const model::Geometry geometry = place.geometry();
    return model::Coordinate{geometry.latitude, geometry.longitude, -1, -1};
}

// The cast of a null place gives null, so a missing end counts as not the user's position; a
// caller that wants to treat the two alike has to test for both.
bool JourneySearchStore::isUserLocation(const LocationSearchResultPtr& place)
{
    return dynamic_cast<const model::UserLocationResult*>(place.get()) != nullptr;
}

// Compares calendar minutes, not the distance in time: 08:00:05 and 08:00:55 agree, 08:00:59 and
// 08:01:00 do not. With no date chosen the plan's date is the clock's now, so an exact comparison
// would take each repeat for a new search.
bool JourneySearchStore::isSameMinute(const QDateTime& a, const QDateTime& b, const QTimeZone& deviceZone)
{
    const QDateTime x = a.toTimeZone(deviceZone);
    const QDateTime y = b.toTimeZone(deviceZone);
    return x.date() == y.date() && x.time().hour() == y.time().hour() &&
           x.time().minute() == y.time().minute();
}

void JourneySearchStore::setupJourneySearchParametersSubscribers()
{
    using Ends =
        std::tuple<LocationSearchResultPtr, LocationSearchResultPtr, OptionalDate, model::DateSelectionType>;
    QPointer<JourneySearchStore> weak(this);
    rx::combineLatest(rx::combineLatest(fromDestinationPublisher(), toDestinationPublisher(),
                                        selectedDatePublisher(), dateSelectionTypePublisher()),
                      sortTypePublisher())
        .compactMap([weak](const std::tuple<Ends, SortType>& values) -> std::optional<SearchParameters> {
            const auto& [from, to, date, dateSelectionType] = std::get<0>(values);
            // Tested ahead of receiveOn, so that it takes effect while the setter that changed an
            // end is still running; swapToAndFromDestinations relies on this, as it lowers
            // m_suppressPlanning again at once.
            if (!from || !to || !weak || weak->m_suppressPlanning)
                return std::nullopt;
            return SearchParameters{coordinate(*from), coordinate(*to), date.value_or(weak->m_clock.now()),
                                    dateSelectionType, std::get<1>(values)};
        })
        .removeDuplicates([clock = &m_clock](const SearchParameters& a, const SearchParameters& b) {
            // The sort order counts, so choosing another one starts a new plan, although the
            // plan's requests carry fixed orders of their own.
            return a.from.latitude == b.from.latitude && a.from.longitude == b.from.longitude &&
                   a.to.latitude == b.to.latitude && a.to.longitude == b.to.longitude &&
                   isSameMinute(a.date, b.date, clock->timeZone()) &&
                   a.dateSelectionType == b.dateSelectionType && a.sortType == b.sortType;
        })
        .receiveOn(rx::Scheduler::main())
        .sink([weak](const SearchParameters& parameters) {
            if (!weak)
                return;
            platform::Console::print("TRIGGER SEARCH QUERY", model::title(weak->sortType()));
            weak->searchJourneyPlanner(parameters.from, parameters.to, parameters.date,
                                       parameters.dateSelectionType);
        })
        .storeIn(m_cancellables);
}

// Filters act apart from the other parameters: a new list plans at once with the present ends and
// date. removeDuplicates compares whole lists, so the same modes in another order count as new.
void JourneySearchStore::setupSearchFiltersChangedSubscriber()
{
    QPointer<JourneySearchStore> weak(this);
    m_searchFilterChanged.publisher()
        .removeDuplicates()
        .sink([weak](const TransportTypes& filters) {
            if (!weak)
                return;
            platform::Console::print("filters", listText(filters));
            // Kept even when no plan can start yet, so that the first plan with both ends uses
            // them.
            weak->m_filters = filters;
            if (!weak->searchCriteriaMet())
                return;
            weak->searchJourneyPlanner(
                coordinate(*weak->fromDestination()), coordinate(*weak->toDestination()),
                weak->selectedDate().value_or(weak->m_clock.now()), weak->dateSelectionType());
        })
        .storeIn(m_cancellables);
}

void JourneySearchStore::setupSearchResultSubscriber()
{
    QPointer<JourneySearchStore> weak(this);
    m_selectedSearchResult.publisher()
        .receiveOn(rx::Scheduler::main())
        .sink([weak](const LocationSearchResultPtr& place) {
            if (!weak)
                return;
            // Which end is meant is read when the place arrives, so it goes to the end last named
            // by presentSearchFor. Setting the end is what starts the plan, through the parameters
            // subscription.
            if (weak->m_searchResultFor == SearchResultFor::to)
                weak->setToDestination(place);
            else
                weak->setFromDestination(place);
            weak->setIsSearchPresented(false);
        })
        .storeIn(m_cancellables);
}

// Made at the first call and kept, so each opening of the search works on the same store. reset
// looks at the member itself, as a call here would create one.
std::shared_ptr<cards::DestinationSearchStore> JourneySearchStore::searchDestinationStore()
{
    if (!m_searchDestinationStore)
        m_searchDestinationStore = m_destinationSearch.makeStore(m_mapCenterCoordinate);
    return m_searchDestinationStore;
}

QObject* JourneySearchStore::searchDestinationStoreObject()
{
    return dynamic_cast<QObject*>(searchDestinationStore().get());
}

void JourneySearchStore::presentSearchFor(SearchResultFor searchFor)
{
    m_searchResultFor = searchFor;
    const bool editingTo = searchFor == SearchResultFor::to;
    const LocationSearchResultPtr edited = editingTo ? toDestination() : fromDestination();
    const LocationSearchResultPtr other = editingTo ? fromDestination() : toDestination();
    const bool positionKnown = m_usersLocationDataSource.usersLocation().value().has_value();
    // The user's position may be offered where it would replace itself or fill an empty end. With
    // that position as origin and a station as destination, editing the origin allows it; editing
    // the destination falls to the else branch, where the origin already being the user's position
    // forbids it.
    if (positionKnown && (!edited || isUserLocation(edited)) && other)
        m_allowsUserLocationSelectionInSearch = true;
    else
        m_allowsUserLocationSelectionInSearch =
            !isUserLocation(fromDestination()) && !isUserLocation(toDestination());

    // The store is reused, so what the last search left has to go before the view opens.
    const auto search = searchDestinationStore();
    search->setHasPerformedSearch(false);
    search->setSearchResults({});
    search->setSearchText(!edited || isUserLocation(edited) ? QString() : edited->name());
    setIsSearchPresented(true);
}

void JourneySearchStore::swapToAndFromDestinations()
{
    const LocationSearchResultPtr from = fromDestination();
    const LocationSearchResultPtr to = toDestination();
    // Without a destination the state between the two writes (the origin at both ends) is no journey
    // anyone asked for.
    m_suppressPlanning = !to;
    setToDestination(from);
    // Lowered before the method returns, or later edits would plan nothing. In the suppressed case
    // the write that follows leaves the origin empty, so it starts no plan either.
    m_suppressPlanning = false;
    setFromDestination(to);
}

void JourneySearchStore::refresh()
{
    if (!searchCriteriaMet())
        return;
    const model::Coordinate from = coordinate(*fromDestination());
    const model::Coordinate to = coordinate(*toDestination());
    setIsRefreshing(true);
    // Called directly, because the parameters may be the same as before and the subscription's
    // removeDuplicates would then drop them.
    searchJourneyPlanner(from, to, selectedDate().value_or(m_clock.now()), dateSelectionType());
}

void JourneySearchStore::reset()
{
    // A place search that was never opened has nothing to stop.
    if (m_searchDestinationStore)
        m_searchDestinationStore->forceReset();
    m_searchJourneyPlannerCancellables.cancelAll();
    // Ends the subscriptions too, which only the constructor makes: from here on changed ends,
    // dates or filters start no plan.
    m_cancellables.cancelAll();
}

// Unknown raw values are left out. A list that ends up empty is sent all the same and, with both
// ends set, gives a plan without requests, which ends at once.
void JourneySearchStore::sendSearchFilter(const QStringList& rawValues)
{
    TransportTypes filters;
    for (const QString& raw : rawValues) {
        if (const auto type = model::journeyTransportTypeFromRawValue(raw))
            filters.append(*type);
    }
    m_searchFilterChanged.send(filters);
}

bool JourneySearchStore::isPTCycleCombinationFilter() const
{
    return contains(m_filters, JourneyTransportType::publicTransport) &&
           contains(m_filters, JourneyTransportType::cycle);
}

bool JourneySearchStore::isPTWalkCombinationFilter() const
{
    return contains(m_filters, JourneyTransportType::publicTransport) &&
           contains(m_filters, JourneyTransportType::walk);
}

// Splits the filters into mode requests and the separate cycling chain. Public transport, walk and
// cycle together give four mode requests, the two combinations first, then public transport and
// walk alone, and set cycling; cycle alone gives no mode request. With all, three single modes and
// cycling are asked, without combinations.
JourneySearchStore::RequestList JourneySearchStore::requestList(const TransportTypes& filters)
{
    RequestList list;
    if (contains(filters, JourneyTransportType::all)) {
        list.modeRequests = {model::rawValue(JourneyTransportType::publicTransport),
                             model::rawValue(JourneyTransportType::walk),
                             model::rawValue(JourneyTransportType::drive)};
        list.cycling = true;
        return list;
    }
    const bool publicTransport = contains(filters, JourneyTransportType::publicTransport);
    list.cycling = contains(filters, JourneyTransportType::cycle);
    if (publicTransport && list.cycling)
        list.modeRequests.append(QStringLiteral("public_transport,bicycle"));
    if (publicTransport && contains(filters, JourneyTransportType::walk))
        list.modeRequests.append(QStringLiteral("public_transport,walk"));
    for (const JourneyTransportType type : filters) {
        const QString raw = model::rawValue(type);
        if (type != JourneyTransportType::cycle && !list.modeRequests.contains(raw))
            list.modeRequests.append(raw);
    }
    return list;
}

void JourneySearchStore::searchJourneyPlanner(const model::Coordinate& fromCoordinate,
                                              const model::Coordinate& toCoordinate, const QDateTime& date,
                                              model::DateSelectionType dateSelectionType)
{
    setQuery(Query::loading());
    setJourneyListItems({});
    setJourneyCycleListItems({});
    setJourneyNoneCycleListItems({});
    m_journeyFastestListItems.clear();
    m_journeySafestListItems.clear();
    m_journeyLeastEffortListItems.clear();
    m_searchJourneyPlannerCancellables.cancelAll();
    m_searchJourneyPlannerCancellables.clear();

    // Cancelling may not catch an answer already queued on the main scheduler, so the callbacks
    // also carry this number and compare it with m_plan.
    const quint64 plan = ++m_plan;
    const RequestList requests = requestList(m_filters);
    // The whole cycling chain counts as one request, its first: a filter of all gives 3 + 1 = 4.
    // The two requests that follow that first answer are not waited for.
    m_progress = PlanProgress{int(requests.modeRequests.size()) + (requests.cycling ? 1 : 0), false, {}};
    const bool departing = dateSelectionType == model::DateSelectionType::departAt;
    const OptionalDate departingAt = departing ? OptionalDate(date) : std::nullopt;
    const OptionalDate arrivingBy = departing ? std::nullopt : OptionalDate(date);

    QPointer<JourneySearchStore> weak(this);
    for (const QString& transportTypes : requests.modeRequests) {
        // Each request ends once, by its answer or its failure, whichever comes first.
        auto ended = std::make_shared<bool>(false);
        m_dataSource
            .searchJourneyPlanner(fromCoordinate, toCoordinate, transportTypes, departingAt, arrivingBy,
                                  SortType::sortByFastest)
            .map([clock = &m_clock](const model::JourneyRoutes& answer) {
                return items(answer, clock->locale());
            })
            .receiveOn(rx::Scheduler::main())
            .sink(
                [weak, plan, ended](const Items& answer) {
                    if (!weak || plan != weak->m_plan)
                        return;
                    platform::Console::print("Got Journeys");
                    *ended = true;
                    // Appended in order of arrival, not of request. The list is updated before
                    // answerArrived ends the loading state, so the rows are there when it does.
                    weak->setJourneyNoneCycleListItems(weak->journeyNoneCycleListItems() + answer);
                    weak->updateJourneySearchList();
                    weak->answerArrived(plan);
                },
                [weak, plan, ended](const rx::Completion<backend::BackendError>& completion) {
                    // A request that answered also finishes and comes here; ended keeps it from
                    // lowering the pending count twice.
                    if (!weak || plan != weak->m_plan || *ended)
                        return;
                    *ended = true;
                    weak->modeRequestEnded(plan, failureOf(completion));
                })
            .storeIn(m_searchJourneyPlannerCancellables);
    }

    if (!requests.cycling) {
        // A plan that asks nothing has nothing to wait for.
        if (requests.modeRequests.isEmpty())
            setQuery(query().ended());
        return;
    }
    const QString bicycle = model::rawValue(JourneyTransportType::cycle);
    auto cyclingAnswered = std::make_shared<bool>(false);
    // Only the fastest order is asked at first; the other two wait for its answer, so they are not
    // sent if it fails.
    searchJourneyPlanner(fromCoordinate, toCoordinate, date, dateSelectionType, SortType::sortByFastest,
                         bicycle)
        .receiveOn(rx::Scheduler::main())
        .sink(
            [weak, plan, fromCoordinate, toCoordinate, date, dateSelectionType, bicycle,
             cyclingAnswered](const Items&) {
                if (!weak || plan != weak->m_plan)
                    return;
                platform::Console::print("Got Journeys");
                *cyclingAnswered = true;
                // Counts for the first request alone. The two that follow change the lists, but
                // not the plan's progress or its loading state.
                weak->answerArrived(plan);
                // Nobody listens to these two: their answers act through the merge alone.
                std::ignore = weak->searchJourneyPlanner(fromCoordinate, toCoordinate, date,
                                                         dateSelectionType, SortType::sortBySafest, bicycle);
                std::ignore =
                    weak->searchJourneyPlanner(fromCoordinate, toCoordinate, date, dateSelectionType,
                                               SortType::sortByLeastEffort, bicycle);
            },
            [weak, plan](const rx::Completion<backend::BackendError>& completion) {
                if (!weak || plan != weak->m_plan)
                    return;
                weak->cyclingRequestEnded(plan, failureOf(completion));
            })
        .storeIn(m_searchJourneyPlannerCancellables);
}

// Asks for one cycling order. The answer does its work here, whoever listens: it is stored, merged
// and counted for analytics, and the returned publisher only passes it on. Call it after m_plan
// was raised, since the answer is matched to the plan current at the call.
rx::Publisher<JourneySearchStore::Items, backend::BackendError> JourneySearchStore::searchJourneyPlanner(
    const model::Coordinate& fromCoordinate, const model::Coordinate& toCoordinate, const QDateTime& date,
    model::DateSelectionType dateSelectionType, SortType sortType, const QString& cylingType)
{
    platform::Console::print("SEARCH JOURNEY PLANNER", caseName(sortType));
    const bool departing = dateSelectionType == model::DateSelectionType::departAt;
    const OptionalDate departingAt = departing ? OptionalDate(date) : std::nullopt;
    const OptionalDate arrivingBy = departing ? std::nullopt : OptionalDate(date);
    auto request = m_dataSource.searchJourneyPlanner(fromCoordinate, toCoordinate, cylingType, departingAt,
                                                     arrivingBy, sortType);
    QPointer<JourneySearchStore> weak(this);
    const quint64 plan = m_plan;
    // The body has to run as the Future is made, without a subscriber, since the safest and
    // least-effort calls drop the publisher. Capturing this serves that immediate run, while the
    // callbacks inside go through weak.
    return rx::Future<Items, backend::BackendError>(
        [this, weak, plan, request, sortType](rx::Promise<Items, backend::BackendError> promise) {
            request
                .map([clock = &m_clock](const model::JourneyRoutes& answer) {
                    return items(answer, clock->locale());
                })
                .receiveOn(rx::Scheduler::main())
                .sink(
                    [weak, plan, sortType, promise](const Items& answer) {
                        if (!weak || plan != weak->m_plan)
                            return;
                        platform::Console::print("Got Journeys");
                        // Each order replaces its own list, because the merge gives its labels by
                        // the list a row comes from.
                        switch (sortType) {
                        case SortType::sortByFastest:
                            weak->m_journeyFastestListItems = answer;
                            break;
                        case SortType::sortBySafest:
                            weak->m_journeySafestListItems = answer;
                            break;
                        case SortType::sortByLeastEffort:
                            weak->m_journeyLeastEffortListItems = answer;
                            break;
                        }
                        promise.resolve(answer);
                        // Listeners run by resolve may have destroyed the store, so it is tested
                        // again.
                        if (!weak)
                            return;
                        // Merged first, so that the event's number is that of the rows listed
                        // after duplicates went, not the size of this answer.
                        weak->joinCyclingRoutes();
                        weak->m_analytics.captureFirebaseEvent(
                            backend::AnalyticsConstants::FirebaseEvent::routes_returned_calculated,
                            std::nullopt, weak->journeyListItems().size());
                    },
                    [promise](const rx::Completion<backend::BackendError>& completion) {
                        if (completion.isFailure())
                            promise.reject(completion.error());
                    })
                .storeIn(m_searchJourneyPlannerCancellables);
        });
}

void JourneySearchStore::answerArrived(quint64 plan)
{
    if (plan != m_plan)
        return;
    --m_progress.pendingRequests;
    m_progress.answered = true;
    // The first answer ends the loading, even with others pending; their rows join the list later.
    setQuery(query().ended());
}

// Ends a mode request that brought no answer. Its failure can show only when no request is left
// and nothing has arrived. With three requests, a first that fails with 404 leaves the plan
// loading, a second that answers ends the loading, and a third that fails with 404 changes
// nothing.
void JourneySearchStore::modeRequestEnded(quint64 plan, const OptionalError& failure)
{
    if (plan != m_plan)
        return;
    --m_progress.pendingRequests;
    if (failure && !m_progress.firstFailure)
        m_progress.firstFailure = failure;
    // A 500 ends the loading at once, even while other requests are pending.
    const bool serverError = failure && failure->statusCode() == 500;
    if (m_progress.pendingRequests > 0 || m_progress.answered) {
        if (serverError)
            setQuery(query().ended());
        return;
    }
    // Nothing of the plan will come: its failure is what there is to show.
    if (m_progress.firstFailure && !error())
        setQuery(Query::failed(*m_progress.firstFailure));
    else
        setQuery(query().ended());
}

// Takes both the failure of the first cycling request and its finish after an answer. Unlike that
// of a mode request, a failure shows at once, even when other modes have answered. Only a failure
// lowers the count, as answerArrived already counted an answer.
void JourneySearchStore::cyclingRequestEnded(quint64 plan, const OptionalError& failure)
{
    if (plan != m_plan)
        return;
    if (failure) {
        platform::Console::print("Error :", failure->description());
        --m_progress.pendingRequests;
        if (!m_progress.firstFailure)
            m_progress.firstFailure = failure;
        setQuery(Query::failed(*failure));
        return;
    }
    setQuery(query().ended());
}

// Runs after each cycling answer. A list that has not come yet is empty, so the merge is built
// anew from what is there: the fastest alone at first, then with the others.
void JourneySearchStore::joinCyclingRoutes()
{
    setJourneyCycleListItems(mergeCyclingRoutes(m_journeySafestListItems, m_journeyLeastEffortListItems,
                                                m_journeyFastestListItems));
    updateJourneySearchList();
}

JourneySearchStore::Items
JourneySearchStore::mergeCyclingRoutes(const Items& safest, const Items& leastEffort, const Items& fastest)
{
    Items keptFastest;
    for (const auto& item : fastest) {
        if (item->journey().isOnlyCycle())
            keptFastest.append(item);
    }
    // Labels the first cycling-only row of a list and replaces what it had, including a delay
    // label from the row's constructor.
    const auto label = [](const Items& list, model::RouteCondition condition) {
        for (const auto& item : list) {
            if (item->journey().isOnlyCycle()) {
                item->setRouteConditions({condition});
                return;
            }
        }
    };
    label(keptFastest, model::RouteCondition::fastest);
    label(safest, model::RouteCondition::leastCongested);
    label(leastEffort, model::RouteCondition::leastEffort);

    // The last occurrence of a journey stays and takes on the labels of the earlier ones; the merge
    // runs after every cycling answer, so a label it already carries is not added again.
    QHash<JourneyListItem::SameJourneyKey, qsizetype> positions;
    Items merged;
    // Take one journey that leads all three lists: the safest row enters with leastCongested, the
    // least-effort row takes its place with {leastEffort, leastCongested}, and the fastest row
    // ends there with {fastest, leastEffort, leastCongested}.
    for (const Items* list : std::initializer_list<const Items*>{&safest, &leastEffort, &keptFastest}) {
        for (const auto& item : *list) {
            const auto id = item->sameJourneyKey();
            const auto found = positions.constFind(id);
            if (found == positions.constEnd()) {
                positions.insert(id, merged.size());
                merged.append(item);
                continue;
            }
            const auto& earlier = merged[*found];
            if (earlier != item) {
                auto conditions = item->routeConditions();
                for (const model::RouteCondition condition : earlier->routeConditions()) {
                    if (!conditions.contains(condition))
                        conditions.append(condition);
                }
                item->setRouteConditions(conditions);
            }
            // The row takes the place of the first occurrence, so the indexes in positions stay
            // valid. This comes last, as earlier refers to the slot written here.
            merged[*found] = item;
        }
    }
    return merged;
}

// Here the first occurrence stays, unlike in the merge. Cycling rows come first, so a journey
// found by both keeps the row with the cycling labels.
JourneySearchStore::Items JourneySearchStore::journeySearchList(const Items& cycling, const Items& others)
{
    QSet<JourneyListItem::SameJourneyKey> kept;
    Items list;
    for (const Items* source : std::initializer_list<const Items*>{&cycling, &others}) {
        for (const auto& item : *source) {
            const auto id = item->sameJourneyKey();
            if (kept.contains(id))
                continue;
            kept.insert(id);
            list.append(item);
        }
    }
    return list;
}

void JourneySearchStore::updateJourneySearchList()
{
    setJourneyListItems(journeySearchList(journeyCycleListItems(), journeyNoneCycleListItems()));
}

QString JourneySearchStore::fromDestinationName() const
{
    return fromDestination() ? fromDestination()->name() : QString();
}

QString JourneySearchStore::toDestinationName() const
{
    return toDestination() ? toDestination()->name() : QString();
}

bool JourneySearchStore::isFromUserLocation() const
{
    return isUserLocation(fromDestination());
}

bool JourneySearchStore::isToUserLocation() const
{
    return isUserLocation(toDestination());
}

// An invalid date clears the choice, and plans then take the clock's now.
void JourneySearchStore::setSelectedDateTime(const QDateTime& date)
{
    setSelectedDate(date.isValid() ? OptionalDate(date) : std::nullopt);
}

void JourneySearchStore::setDateSelection(int type)
{
    setDateSelectionType(type == int(model::DateSelectionType::arriveBy)
                             ? model::DateSelectionType::arriveBy
                             : model::DateSelectionType::departAt);
}

void JourneySearchStore::setSortOrder(const QString& rawValue)
{
    if (const auto type = model::sortTypeFromRawValue(rawValue))
        setSortType(*type);
}

QString JourneySearchStore::errorText() const
{
    return error() ? error()->localizedDescription() : QString();
}

// The pointers are borrowed: a row lives as long as something keeps its shared pointer, so read
// this again once the list has changed.
QList<QObject*> JourneySearchStore::journeyObjects() const
{
    QList<QObject*> objects;
    for (const auto& item : journeyListItems())
        objects.append(item.get());
    return objects;
}

} // namespace journeys
