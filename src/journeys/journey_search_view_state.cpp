/*
 * Turns the store's state into what the planner screen shows and carries the screen's taps to the
 * store, the host callbacks or the maps hand-off. Store signals for the query, the items and the
 * two ends lead to update(), which picks the result area and rebuilds the rows, while a change of
 * time rewrites only the time text. Two publishers of the store drive the alert and the
 * place-search sheet. A row index is a position in m_sorted, which rebuildRows() replaces together
 * with m_rows.
 */
#include "journeys/journey_search_view_state.h"

#include "backend/analytics_constants.h"
#include "journeys/journey_list_item_row.h"
#include "kit/localized_string.h"
#include "kit/lumra_date_formatters.h"
#include "kit/ui/lumra_alert.h"
#include "model/localized_text.h"
#include "platform/clock.h"
#include "rx/scheduler.h"
#include "search/search_destination_store.h"

#include <algorithm>
#include <chrono>

namespace journeys {

using backend::AnalyticsConstants;

JourneySearchViewState::JourneySearchViewState(JourneySearchStore& store,
                                               backend::AnalyticsUseCase& analytics, kit::LumraAlert& alerts,
                                               JourneyMapsHandOff& handOff, Host host,
                                               JourneySearchType searchType, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_timePicker(new JourneyTimePickerState(store.clock(), this))
    , m_analytics(analytics)
    , m_alerts(alerts)
    , m_handOff(handOff)
    , m_host(std::move(host))
{
    // The store's filters are used only when they name concrete modes. With walk and cycle in the
    // store the chips show those two; with walk and all, or with none, searchType decides the
    // single chip.
    const auto& filters = store.filters();
    const bool usable = !filters.isEmpty() && !filters.contains(model::JourneyTransportType::all);
    if (usable) {
        QStringList active;
        for (const auto type : filters)
            active.append(model::rawValue(type));
        setActiveFilters(active);
    } else {
        const auto mode = searchType == JourneySearchType::publicTransport
                              ? model::JourneyTransportType::publicTransport
                          : searchType == JourneySearchType::cycle ? model::JourneyTransportType::cycle
                                                                   : model::JourneyTransportType::all;
        setActiveFilters({model::rawValue(mode)});
        // The fallback mode did not come from the store, so it is sent there too; otherwise the
        // chips would show a mode the store was never told of.
        m_store.searchFilterChanged().send({mode});
    }

    const auto redraw = [this] { update(); };
    connect(&m_store, &JourneySearchStore::queryChanged, this, redraw);
    connect(&m_store, &JourneySearchStore::journeyListItemsChanged, this, redraw);
    connect(&m_store, &JourneySearchStore::fromDestinationChanged, this, redraw);
    connect(&m_store, &JourneySearchStore::toDestinationChanged, this, redraw);
    const auto retime = [this] { setTimeText(timeText(m_store)); };
    connect(&m_store, &JourneySearchStore::selectedDateChanged, this, retime);
    connect(&m_store, &JourneySearchStore::dateSelectionTypeChanged, this, retime);
    // The signals above report later changes only, so the first text is set by hand.
    setTimeText(timeText(m_store));

    // The first query delivered is passed over, so it cannot raise the alert; errorChanged() sees
    // those that follow.
    m_store.queryPublisher()
        .dropFirst()
        .sink([weak = QPointer<JourneySearchViewState>(this)](const JourneySearchStore::Query& query) {
            if (weak)
                weak->errorChanged(query.error());
        })
        .storeIn(m_cancellables);
    // No dropFirst() here: the first value counts as well, and the sheet may be built during this
    // call. It reads m_host, which is already set by then.
    m_store.isSearchPresentedPublisher()
        .sink([weak = QPointer<JourneySearchViewState>(this)](bool presented) {
            if (weak)
                weak->searchPresentedChanged(presented);
        })
        .storeIn(m_cancellables);
    update();
}

JourneySearchViewState::~JourneySearchViewState()
{
    // Subscriptions end first, so none of them can open or close the sheet while it is being
    // destroyed. The sheet's callbacks hold a plain `this`, so it is deleted here, while the
    // members they use still exist. A null pointer is fine for delete.
    m_cancellables.cancelAll();
    delete m_searchView.data();
}

JourneySearchViewState::Items JourneySearchViewState::sortedByArrival(const Items& items)
{
    // Sorting a copy leaves the caller's list in its own order. The stable sort is what keeps ties
    // in place: arrivals of 9:20, 9:05 (A) and 9:05 (B) become A, B, 9:20.
    Items sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return a->journey().arrivingTime.date < b->journey().arrivingTime.date;
    });
    return sorted;
}

JourneySearchViewState::ResultArea JourneySearchViewState::resultArea(bool isLoading, bool hasError,
                                                                      bool hasNoJourneyFound)
{
    // The order of the tests matters: loading together with an error gives Loading, so a retry
    // hides the old failure, and an error together with no journeys gives Error. With all three
    // false the area is List, even if there are no rows.
    if (isLoading)
        return ResultArea::Loading;
    if (hasError)
        return ResultArea::Error;
    if (hasNoJourneyFound)
        return ResultArea::NoJourneys;
    return ResultArea::List;
}

QString JourneySearchViewState::timeText(const JourneySearchStore& store)
{
    const QString kind = store.dateSelectionType() == model::DateSelectionType::arriveBy
                             ? kit::LocalizedString::Journey::arrive_by()
                             : kit::LocalizedString::Journey::depart_at();
    const platform::Clock& clock = store.clock();
    // Without a selected time the clock is read on each call, so two calls can give different
    // texts.
    const QDateTime date = store.selectedDate().value_or(clock.now());
    return model::LocalizedText::capitalized(kind) + QLatin1Char(' ') +
           kit::LumraDateFormatters::Output::relativeTimeDateOutput(date, clock.timeZone(), clock);
}

QString JourneySearchViewState::noJourneysText() const
{
    return m_store.searchCriteriaMet() ? kit::LocalizedString::Journey::none_available()
                                       : kit::LocalizedString::Journey::search_criteria_not_met();
}

void JourneySearchViewState::update()
{
    const ResultArea area =
        resultArea(m_store.isLoading(), m_store.error().has_value(), m_store.hasNoJourneyFound());
    // Stored before the signal, since bindings read the property again as soon as it is emitted.
    m_resultArea = area;
    // Also when the area stays: the no-journeys message follows the ends.
    Q_EMIT resultAreaChanged();
    rebuildRows();
}

void JourneySearchViewState::rebuildRows()
{
    // Old connections go first. An item that stays in the list would otherwise gain two more at
    // each rebuild and set off several rebuilds for one change, and an item that has left the list
    // could still cause one.
    for (const auto& connection : std::as_const(m_itemConnections))
        disconnect(connection);
    m_itemConnections.clear();
    m_sorted = sortedByArrival(m_store.journeyListItems());
    // Filled in the order of m_sorted, one row for each item; selectJourney() relies on the two
    // matching.
    m_rows.clear();
    for (const auto& item : std::as_const(m_sorted)) {
        m_rows.append(JourneyListItemRow::values(*item));
        // A label given later (the cycling merge) redraws the rows.
        m_itemConnections.append(connect(item.get(), &JourneyListItem::routeConditionsChanged, this,
                                         &JourneySearchViewState::rebuildRows, Qt::QueuedConnection));
        // Both connections are queued, so the rebuild runs from the event loop and does not drop
        // connections and replace the lists while the item is still emitting.
        m_itemConnections.append(connect(item.get(), &JourneyListItem::journeyTripChainChanged, this,
                                         &JourneySearchViewState::rebuildRows, Qt::QueuedConnection));
    }
    Q_EMIT rowsChanged();
}

void JourneySearchViewState::appeared()
{
    m_analytics.trackState(AnalyticsConstants::value(AnalyticsConstants::ScreenName::journeyPlannerHome),
                           backend::AnalyticsUseCase::StateData());
}

void JourneySearchViewState::selectJourney(int index)
{
    // An index past the end can come from a tap that lands after the list got shorter; it is
    // ignored.
    if (index < 0 || index >= m_sorted.size())
        return;
    handleClickOnRoute(m_sorted.at(index));
}

void JourneySearchViewState::handleClickOnRoute(const JourneyListItem::Ptr& item)
{
    const auto from = m_store.fromDestination();
    const auto to = m_store.toDestination();
    // The detail item needs both ends, so without them the tap is dropped before anything is
    // tracked.
    if (!item || !from || !to)
        return;
    const JourneyDetailItemPtr detail = item->makeDetailItem(from, to);
    const model::Journey& journey = item->journey();

    m_analytics.trackEvent(AnalyticsConstants::FacebookEvent::PT_returned_routes_tapped);
    m_analytics.captureFirebaseEvent(AnalyticsConstants::FirebaseEvent::PT_returned_routes_tapped,
                                     model::rawValue(journey.transportType));
    if (detail->isCycleJourney)
        m_analytics.trackState(AnalyticsConstants::value(AnalyticsConstants::ScreenName::bikeRouteResult),
                               backend::AnalyticsUseCase::StateData());

    // The details card is tested first and wins when both conditions hold. A journey that meets
    // neither is tracked but opens nothing.
    if (journey.isOnlyCycle() || journey.transportType == model::JourneyTransportType::publicTransport) {
        if (m_host.journeyListItemSelected)
            m_host.journeyListItemSelected(detail);
    } else if (journey.isViewNativeMapOnly()) {
        m_handOff.handOff(*detail);
    }
}

void JourneySearchViewState::handleBackAction()
{
    // Wrapped in a function so that the host can run the flag change inside its animation; without
    // withAnimation it runs directly. The host's backAction follows separately, outside the
    // animated block.
    const auto close = [this] {
        if (m_host.setPresented)
            m_host.setPresented(false);
    };
    if (m_host.withAnimation)
        m_host.withAnimation(close);
    else
        close();
    if (m_host.backAction)
        m_host.backAction();
}

void JourneySearchViewState::changeFilters(const QStringList& filters)
{
    // Set here as well as in the store, because nothing in this class listens for filter changes
    // and the chips would keep their old selection.
    setActiveFilters(filters);
    m_store.sendSearchFilter(filters);
}

void JourneySearchViewState::tapTimeRow()
{
    setIsTimePickerPresented(true);
    m_analytics.captureFirebaseEvent(AnalyticsConstants::FirebaseEvent::date_time_tapped, timeText(m_store));
}

void JourneySearchViewState::confirmTime(const QVariant& date, int dateSelection)
{
    // The picker's confirmedDateValue() is null for the current minute; it becomes an invalid
    // QDateTime here, which stands for now.
    const QDateTime chosen = date.isNull() ? QDateTime() : date.toDateTime();
    m_store.setSelectedDateTime(chosen);
    m_store.setDateSelection(dateSelection);
    setIsTimePickerPresented(false);
}

void JourneySearchViewState::swap()
{
    m_store.swapToAndFromDestinations();
    // Flips with each call, so two swaps bring it back to false; it does not tell which place is
    // at which end.
    setIsSwapped(!isSwapped());
    m_analytics.trackEvent(AnalyticsConstants::FirebaseEvent::reverse_origin_dest_tapped, std::nullopt);
}

void JourneySearchViewState::pullToRefresh()
{
    m_store.refresh();
    setIsRefreshing(true);
    // The indicator follows this timer and not the search: it goes after 1500 ms whether the
    // results came sooner or are still loading.
    m_refreshEnd = rx::Scheduler::main().postAfter(std::chrono::milliseconds(refreshEndMs),
                                                   [weak = QPointer<JourneySearchViewState>(this)] {
                                                       if (!weak)
                                                           return;
                                                       weak->setIsRefreshing(false);
                                                   });
}

void JourneySearchViewState::errorChanged(const JourneySearchStore::OptionalError& error)
{
    // Only a cancelled request raises the alert. Other errors are left to the result area, which
    // update() sets from the store's error.
    if (!error || !error->isCancelledURLError())
        return;
    m_alerts.appUpdateAlert(
        kit::LumraAlert::LumraAlertId::searchDestination,
        [weak = QPointer<JourneySearchViewState>(this)] {
            if (weak)
                weak->m_store.refresh();
        },
        false);
}

void JourneySearchViewState::searchPresentedChanged(bool presented)
{
    if (!presented) {
        if (m_searchView) {
            // Closing can start inside the sheet itself, through its setPresented callback and the
            // store, so deleting it at once could destroy an object whose code is still running.
            m_searchView->deleteLater();
            // Cleared without waiting for the deletion, so that searchView() is null when the
            // signal goes out and a new sheet can be opened straight away.
            m_searchView.clear();
            Q_EMIT searchViewChanged();
        }
        return;
    }
    if (m_searchView || !m_host.defaults)
        return;
    // The sheet needs the concrete search store. The cast gives null for another implementation or
    // for no store, and then no sheet opens.
    auto* search = dynamic_cast<search::SearchDestinationStore*>(m_store.searchDestinationStore().get());
    if (!search)
        return;
    // Starts from a copy of the map screen's callbacks and replaces those that must act on this
    // planner, leaving m_host.searchHost as it was given.
    search::SearchDestinationViewState::Host host = m_host.searchHost;
    // Goes through the store instead of closing the sheet here, so the store's flag and the sheet
    // stay in step; the change comes back through searchPresentedChanged().
    host.setPresented = [this](bool on) { m_store.setIsSearchPresented(on); };
    host.setJourneySearchPresented = m_host.setPresented;
    host.selectedSearchResult =
        [this](const search::SearchDestinationViewState::LocationSearchResultPtr& place) {
            m_store.selectedSearchResult().send(place);
        };
    host.selectFavouriteItem = [this](const model::FavouriteItem& item) {
        // Favourites and ordinary results go to the same subject. The favourite arrives by
        // reference, so it is copied into a shared object that can outlive this call.
        m_store.selectedSearchResult().send(std::make_shared<model::FavouriteItem>(item));
    };
    // Replaces the map screen's own back action, which would otherwise run from inside the sheet.
    host.backAction = [] {};
    search::SearchDestinationViewState::Options options;
    options.searchFor = m_store.searchResultFor();
    options.allowsUserLocationSelection = m_store.allowsUserLocationSelectionInSearch();
    options.isPresentedAsModal = true;
    options.showsFavourites = m_host.showsFavourites;
    m_searchView = new search::SearchDestinationViewState(*search, *m_host.defaults, m_analytics, m_alerts,
                                                          host, options);
    Q_EMIT searchViewChanged();
}

} // namespace journeys
