/*
 * Carries the typed text through to rows of places. Each text arrives on the main loop; an empty
 * one clears the rows at once, any other passes through the debounce and then starts a search. The
 * answer is turned into rows with the user's position and stored, while the query state follows
 * the search from loading to its end or failure. A second subscription turns the device position
 * into the "your location" result. The callbacks hold the store weakly, so one that arrives after
 * its end does nothing to it.
 */
#include "search/search_destination_store.h"

#include "backend/search_destination_data_source.h"
#include "backend/user_location_data_source.h"
#include "kit/lumra_static_content.h"
#include "platform/console.h"
#include "rx/scheduler.h"
#include "search/search_destination_rows.h"

#include <QPointer>

namespace search {

SearchDestinationStore::SearchDestinationStore(backend::SearchDestinationDataSource& dataSource,
                                               backend::UserLocationDataSource& usersLocationDataSource,
                                               const std::optional<model::Coordinate>& mapCenterCoordinate,
                                               const platform::Clock& clock, QObject* parent)
    : QObject(parent)
    , m_dataSource(dataSource)
    , m_usersLocationDataSource(usersLocationDataSource)
    , m_mapCenterCoordinate(mapCenterCoordinate ? mapCenterCoordinate : editionCenterCoordinate())
    , m_clock(clock)
{
    // Subscribing comes last, when the members the callbacks use are in place.
    setupSearchTextSubscribers();
    setupUserLocationSubscribers();
}

SearchDestinationStore::~SearchDestinationStore()
{
    // The subscriptions and the search are stopped while the members they use still exist.
    forceReset();
    platform::Console::print(QStringLiteral("deinit SearchDestinationStore"));
}

std::optional<model::Coordinate> SearchDestinationStore::editionCenterCoordinate()
{
    using Flavour = kit::LumraStaticContent::APP_FLAVOUR;
    const auto flavour = kit::LumraStaticContent::appFlavour();
    if (!flavour)
        return std::nullopt;
    switch (*flavour) {
    case Flavour::lumra:
    case Flavour::vesk:
        return model::Coordinate{-37.8124517, 144.9595111, -1, -1};
    case Flavour::qorin:
        return model::Coordinate{-33.8688, 151.2093, -1, -1};
    }
    return std::nullopt;
}

QString SearchDestinationStore::errorDescription() const
{
    return error() ? error()->localizedDescription() : QString();
}

bool SearchDestinationStore::hasLocationPermissions() const
{
    return m_usersLocationDataSource.hasLocationPermissions();
}

void SearchDestinationStore::setupSearchTextSubscribers()
{
    const QPointer<SearchDestinationStore> weak(this);
    // Emptying the field clears the rows at once; any other text waits in the debounce.
    searchTextPublisher()
        .receiveOn(rx::Scheduler::main())
        .sink([weak](const QString& text) {
            if (!weak)
                return;
            if (text.isEmpty())
                weak->clearForEmptyText();
            else
                weak->m_debouncedSearchTextPublisher.send(text);
        })
        .storeIn(m_cancellables);
    // Every text that rests is searched, the same text again included.
    m_debouncedSearchTextPublisher.publisher()
        .receiveOn(rx::Scheduler::main())
        .debounce(debounceDelay, rx::Scheduler::main())
        .sink([weak](const QString& text) {
            if (!weak)
                return;
            // The sink above passes on only non-empty texts, so an empty one here can only be the
            // subject's starting value.
            if (text.isEmpty())
                weak->clearForEmptyText();
            else
                weak->searchDestinations(text);
        })
        .storeIn(m_cancellables);
}

void SearchDestinationStore::setupUserLocationSubscribers()
{
    const QPointer<SearchDestinationStore> weak(this);
    m_usersLocationDataSource.usersLocation()
        .publisher()
        .receiveOn(rx::Scheduler::main())
        .sink([weak](const std::optional<model::Coordinate>& location) {
            if (!weak)
                return;
            // With no result for the position a null pointer is stored, which the view state reads
            // as no location to offer.
            const auto result = model::UserLocationResult::fromUsersLocation(location);
            weak->setUserLocationResult(result ? std::make_shared<const model::UserLocationResult>(*result)
                                               : nullptr);
        })
        .storeIn(m_cancellables);
}

void SearchDestinationStore::clearForEmptyText()
{
    // The search is cancelled first, so that its answer cannot refill the rows cleared next. The
    // flag goes down too: empty rows with the flag still up would be shown as "no result". A
    // failure already in the query is not cleared here.
    cancelSearch();
    setSearchResults({});
    setHasPerformedSearch(false);
}

bool SearchDestinationStore::canPerformSearch(const QString& text)
{
    if (!text.isEmpty())
        return true;
    clearForEmptyText();
    return false;
}

void SearchDestinationStore::searchDestinations(const QString& text)
{
    // Loading is set before the search starts, so it cannot overwrite that search's own end. It
    // also replaces the failure of the search before. The old rows stay until the new answer
    // comes.
    setQuery(Query::loading());
    const QPointer<SearchDestinationStore> weak(this);
    // The one handle is what keeps a single search in flight: storing the new search gives up the
    // one before.
    m_searchDestinationsCancellable =
        m_dataSource.searchDestinationsData(text, m_mapCenterCoordinate)
            .receiveOn(rx::Scheduler::main())
            .map([weak, clock = &m_clock](const QList<model::DestinationResult>& results) {
                // The position is read when the answer arrives, not when the search began, so the
                // distances start from where the user is by then. The clock is captured by itself
                // because the locale is needed even when the store has gone; the sink then drops
                // those rows.
                const std::optional<model::Coordinate> position =
                    weak ? weak->m_usersLocationDataSource.usersLocation().value() : std::nullopt;
                return SearchDestinationRows::makeRows(results, position, clock->locale());
            })
            .sink(
                [weak](const Rows& rows) {
                    // Rows for a text emptied meanwhile are dropped.
                    if (!weak || !weak->canPerformSearch(weak->searchText()))
                        return;
                    // The rows go in before the flag. The other way round, a first answer of three
                    // rows would pass for "no result" until they were stored.
                    weak->setSearchResults(rows);
                    weak->setHasPerformedSearch(true);
                },
                [weak](const rx::Completion<backend::BackendError>& completion) {
                    if (completion.isFinished()) {
                        if (weak)
                            weak->setQuery(weak->query().ended());
                        return;
                    }
                    platform::Console::print(QStringLiteral("Error :"), completion.error().description());
                    if (!weak)
                        return;
                    // Like its rows, the failure of a search whose text was emptied meanwhile would
                    // stand in for the recent searches of an empty field.
                    weak->setQuery(weak->searchText().isEmpty() ? Query::idle()
                                                                : Query::failed(completion.error()));
                });
}

void SearchDestinationStore::cancelSearch()
{
    // Nothing more is expected from a cancelled search, so the loading state has to be ended here.
    // In any other state the query is left alone, which keeps a failure visible.
    m_searchDestinationsCancellable.cancel();
    if (query().isLoading())
        setQuery(Query::idle());
}

void SearchDestinationStore::forceReset()
{
    // The values stay as they are, the query's included: nothing is told of this end.
    m_searchDestinationsCancellable.cancel();
    // The subscriptions are made only in the constructor, so after this the store no longer
    // follows the text or the position.
    m_cancellables.cancelAll();
}

} // namespace search
