/*
 * Turns the store's state and the host's lists into what the search screen shows, and turns taps
 * into calls on the host. Changes in the store's rows or in the recent searches rebuild the
 * matching row objects, and one signal, listsChanged, tells the screen to read the lists and the
 * result state again. Picks from the results and the recent searches wait one turn of the loop
 * before they are handed over; favourites go at once. Showing and hiding is left to the host,
 * through callbacks that may be empty.
 */
#include "search/search_destination_view_state.h"

#include "backend/analytics_constants.h"
#include "backend/analytics_use_case.h"
#include "backend/user_location_data_source.h"
#include "kit/localized_string.h"
#include "kit/ui/first_responder.h"
#include "kit/ui/lumra_alert.h"
#include "platform/console.h"
#include "rx/scheduler.h"
#include "search/recent_searches.h"

#include <QVariantMap>

namespace search {

namespace {

constexpr std::chrono::milliseconds focusDelay{300};

template <class Row>
QList<QObject*> objects(const QList<QPointer<Row>>& rows)
{
    QList<QObject*> list;
    for (const auto& row : rows) {
        // A row that has been destroyed leaves a null pointer behind, which must not reach the
        // screen.
        if (row)
            list.append(row.data());
    }
    return list;
}

template <class Row>
void dropRows(QList<QPointer<Row>>& rows)
{
    // The list's view may still read them until the loop turns.
    for (const auto& row : rows) {
        if (row)
            row->deleteLater();
    }
    // The list is emptied at once although the objects live a little longer, so the next read
    // finds only rows built after this.
    rows.clear();
}

} // namespace

SearchDestinationViewState::SearchDestinationViewState(SearchDestinationStore& store,
                                                       platform::UserDefaults& defaults,
                                                       backend::AnalyticsUseCase& analytics,
                                                       kit::LumraAlert& alerts, Host host, Options options,
                                                       QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_defaults(defaults)
    , m_analytics(analytics)
    , m_alerts(alerts)
    , m_host(std::move(host))
    , m_options(options)
{
    setShowsFavourites(options.showsFavourites);
    connect(&m_store, &SearchDestinationStore::searchResultsChanged, this,
            &SearchDestinationViewState::rebuildResultRows);
    // The flag and the query change no rows, but the result state is worked out from both, so the
    // screen must read it again.
    connect(&m_store, &SearchDestinationStore::hasPerformedSearchChanged, this,
            &SearchDestinationViewState::listsChanged);
    connect(&m_store, &SearchDestinationStore::queryChanged, this, &SearchDestinationViewState::listsChanged);
    // The published value arrives before it is stored: the list is kept from the value itself.
    m_host.recentSearchItems
        .sink([this](const Items& items) {
            m_recentSearchItems = items;
            rebuildRecentRows();
        })
        .storeIn(m_cancellables);
    // The store may already hold rows from before this view state was made, and its signal tells
    // only of later changes.
    rebuildResultRows();
    refreshFavourites();
}

SearchDestinationViewState::~SearchDestinationViewState()
{
    // The sink above holds a plain pointer to this object, so it must be cancelled before anything
    // is taken apart.
    m_cancellables.cancelAll();
    dropRows(m_resultRows);
    dropRows(m_recentRows);
}

bool SearchDestinationViewState::showsFavouritesStrip(bool isMainEdition, bool favouritesFeature)
{
    return !isMainEdition && favouritesFeature;
}

QString SearchDestinationViewState::favouriteIcon(model::FavouriteType type)
{
    switch (type) {
    case model::FavouriteType::home:
        return QStringLiteral("fav_home_ic");
    case model::FavouriteType::work:
        return QStringLiteral("fav_work_ic");
    case model::FavouriteType::education:
        return QStringLiteral("fav_school_ic");
    case model::FavouriteType::other:
    case model::FavouriteType::public_transport:
        break;
    }
    return QStringLiteral("fav_other_address_ic");
}

QString SearchDestinationViewState::placeholderText() const
{
    return m_options.searchFor == SearchResultFor::from ? kit::LocalizedString::Search::where_from()
                                                        : kit::LocalizedString::Search::where_to();
}

QVariantList SearchDestinationViewState::favouritePills() const
{
    QVariantList pills;
    for (const model::FavouriteItem& favourite : m_favourites)
        pills.append(QVariantMap{{QStringLiteral("name"), favourite.name()},
                                 {QStringLiteral("icon"), favouriteIcon(favourite.type())}});
    return pills;
}

SearchDestinationViewState::ResultState SearchDestinationViewState::resultState() const
{
    // The order settles the cases that overlap. A failed search leaves the earlier rows in the
    // store, yet the error is shown. Empty rows mean "no result" only once a search has been
    // answered: with an untouched field and two recent searches, the first three tests fail and
    // the recent searches are shown.
    if (m_store.error())
        return ResultState::Error;
    if (m_store.hasPerformedSearch() && m_store.searchResults().isEmpty())
        return ResultState::NoResult;
    if (!m_store.searchResults().isEmpty())
        return ResultState::Results;
    if (!m_recentSearchItems.isEmpty())
        return ResultState::RecentSearches;
    return ResultState::FindOnMapOnly;
}

QList<QObject*> SearchDestinationViewState::resultRows() const
{
    return objects(m_resultRows);
}

QList<QObject*> SearchDestinationViewState::recentRows() const
{
    return objects(m_recentRows);
}

void SearchDestinationViewState::rebuildResultRows()
{
    dropRows(m_resultRows);
    // The position is read once, so the rows of one list are all built from the same place.
    const auto position = m_store.usersLocationDataSource().usersLocation().value();
    for (const auto& item : m_store.searchResults()) {
        if (item)
            m_resultRows.append(
                new SearchDestinationListItemRow(item, position, m_store.clock().locale(), this));
    }
    Q_EMIT listsChanged();
}

void SearchDestinationViewState::rebuildRecentRows()
{
    dropRows(m_recentRows);
    const auto position = m_store.usersLocationDataSource().usersLocation().value();
    for (const auto& item : m_recentSearchItems) {
        if (item)
            m_recentRows.append(
                new SearchDestinationListItemRow(item, position, m_store.clock().locale(), this));
    }
    Q_EMIT listsChanged();
}

void SearchDestinationViewState::refreshFavourites()
{
    // This is a copy for the pills; it stays as it is until the next refresh, even if the host's
    // list changes.
    m_favourites = m_host.favouriteItems ? m_host.favouriteItems() : QList<model::FavouriteItem>();
    Q_EMIT favouritesChanged();
}

void SearchDestinationViewState::appeared()
{
    m_analytics.trackState(
        backend::AnalyticsConstants::value(backend::AnalyticsConstants::ScreenName::searchHome),
        backend::AnalyticsUseCase::StateData());
    // Each showing of the screen starts unfocused, as a new screen would.
    setSearchIsResponder(false);
    const QPointer<SearchDestinationViewState> weak(this);
    // The handle is kept in a member so that a second showing within the 300 ms replaces the
    // waiting focus instead of adding another.
    m_focusTimer = rx::Scheduler::main().postAfter(focusDelay, [weak] {
        if (weak)
            weak->setSearchIsResponder(true);
    });
}

void SearchDestinationViewState::handleBackAction()
{
    // Only the hiding is animated; the add-favourite flag is lowered outside the animation and
    // before it.
    call(m_host.setIsAddFavourite, false);
    withAnimation([this] { call(m_host.setPresented, false); });
    if (m_host.backAction)
        m_host.backAction();
}

void SearchDestinationViewState::pickResult(int index)
{
    // The index comes from the screen and may be out of date once the rows have changed, so one
    // out of range picks nothing.
    const Items& results = m_store.searchResults();
    if (index >= 0 && index < results.size())
        pickRow(results.at(index), false);
}

void SearchDestinationViewState::pickRecentSearch(int index)
{
    if (index >= 0 && index < m_recentSearchItems.size())
        pickRow(m_recentSearchItems.at(index), true);
}

void SearchDestinationViewState::pickRow(const cards::SearchDestinationListItemPtr& item, bool isRecent)
{
    if (!item || selectionDisabled())
        return;
    // A recent search is not recorded again. Its item is also a reference into the recent list,
    // which a recording could replace while the item is still needed below.
    if (!isRecent)
        doCacheRecentSelectedItem(item);
    setSelectionDisabled(true);
    kit::FirstResponder::resign();
    // The pick waits for the next pass of the loop, once the keyboard has been asked to close.
    const QPointer<SearchDestinationViewState> weak(this);
    // The place is taken out now, so the pick stays the same even if the rows are rebuilt before
    // the loop turns.
    const auto result = std::make_shared<const model::DestinationResult>(item->destinationResult());
    rx::Scheduler::main().post([weak, result] {
        if (!weak)
            return;
        // Picking is allowed again before the hand-over, so a host that keeps the screen open can
        // take another pick.
        weak->setSelectionDisabled(false);
        weak->doPickLocationItem(result);
    });
}

void SearchDestinationViewState::pickFavourite(int index)
{
    // The pick takes the same path as a search result. If the host still lists the favourite, its
    // favourite action runs; if it was removed since the last refresh, the place goes out as an
    // ordinary selection.
    if (index >= 0 && index < m_favourites.size())
        doPickLocationItem(std::make_shared<const model::FavouriteItem>(m_favourites.at(index)));
}

void SearchDestinationViewState::doPickLocationItem(const LocationSearchResultPtr& result)
{
    if (!result)
        return;
    // The host's list is read afresh instead of using the pills' copy, so a favourite added since
    // the last refresh is recognised.
    const QList<model::FavouriteItem> favourites =
        m_host.favouriteItems ? m_host.favouriteItems() : QList<model::FavouriteItem>();
    for (const model::FavouriteItem& favourite : favourites) {
        // The match is by id alone, so a search result or a recent search with a favourite's id
        // counts as that favourite. With favourites 7 and 9, picking 9 passes the first, runs the
        // action for the second and returns, and the ordinary selection below is not sent.
        if (favourite.id() == result->id()) {
            call(m_host.setIsAddFavourite, false);
            call(m_host.setPresented, false);
            if (m_host.selectFavouriteItem)
                m_host.selectFavouriteItem(favourite);
            return;
        }
    }
    if (m_host.selectedSearchResult)
        m_host.selectedSearchResult(result);
}

void SearchDestinationViewState::selectYourLocation()
{
    platform::Console::print(QStringLiteral("Selected Your Location"));
    const auto yourLocation = m_store.userLocationResult();
    // Both are asked for: the store keeps the last position it was given, so a position alone does
    // not show that the app may use it now.
    if (yourLocation && m_store.hasLocationPermissions()) {
        if (m_host.selectedSearchResult)
            m_host.selectedSearchResult(yourLocation);
    } else {
        kit::LumraAlert::Alert alert;
        alert.id = kit::LumraAlert::LumraAlertId::searchDestination;
        alert.title = kit::LocalizedString::Error::location_title();
        alert.message = kit::LocalizedString::Error::location_message();
        alert.preferredStyle = kit::LumraAlert::AlertStyle::alert;
        m_alerts.presentAlertPublisher().send(alert);
    }
    // The tap is counted whether a location was sent or the alert was shown.
    m_analytics.captureFirebaseEvent(
        backend::AnalyticsConstants::FirebaseEvent::journey_planner_user_location_tapped,
        kit::LocalizedString::Search::your_location());
}

void SearchDestinationViewState::findOnMap()
{
    // The three flags change inside one animation, so the search closes and the map opens as a
    // single move.
    withAnimation([this] {
        call(m_host.setPresented, false);
        call(m_host.setJourneySearchPresented, false);
        call(m_host.setFindingOnMapPresented, true);
    });
}

void SearchDestinationViewState::viewOnMap()
{
    // Unlike findOnMap, this lowers the finding flag, and it shows the rows already found. They
    // are handed over last, after the flags are set, and with the dashboard forced hidden.
    withAnimation([this] {
        call(m_host.setPresented, false);
        call(m_host.setJourneySearchPresented, false);
        call(m_host.setFindingOnMapPresented, false);
        call(m_host.setSearchItemsOnMapPresented, true);
        if (m_host.presentSearchItemsOnMap)
            m_host.presentSearchItemsOnMap(m_store.searchResults(), true);
    });
}

void SearchDestinationViewState::clearRecentSearch()
{
    // The host's list and the saved copy are emptied separately. The rows on screen are not
    // touched here; they follow when the host publishes its new list.
    if (m_host.setRecentSearchItems)
        m_host.setRecentSearchItems({});
    RecentSearches::write({}, m_defaults);
}

void SearchDestinationViewState::doCacheRecentSelectedItem(const cards::SearchDestinationListItemPtr& item)
{
    // The new list is built from the current one, then given to the host and saved, so that both
    // hold the same items. The member itself changes only through the host's publisher.
    const Items items = RecentSearches::recording(m_recentSearchItems, item);
    if (m_host.setRecentSearchItems)
        m_host.setRecentSearchItems(items);
    RecentSearches::write(items, m_defaults);
}

void SearchDestinationViewState::withAnimation(const std::function<void()>& changes) const
{
    // Without a host animation the changes still run, just at once.
    if (m_host.withAnimation)
        m_host.withAnimation(changes);
    else
        changes();
}

void SearchDestinationViewState::call(const std::function<void(bool)>& setter, bool value)
{
    // Calling an empty std::function throws, so a flag the host left out is skipped.
    if (setter)
        setter(value);
}

} // namespace search
