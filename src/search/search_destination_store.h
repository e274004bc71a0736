#pragma once

#include "backend/backend_error.h"
#include "cards/destination_search_store.h"
#include "cards/search_destination_list_item.h"
#include "kit/query_state.h"
#include "model/coordinate.h"
#include "model/user_location_result.h"
#include "platform/clock.h"
#include "rx/cancellable.h"
#include "rx/current_value_subject.h"
#include "rx/store_property.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace backend {
class SearchDestinationDataSource;
class UserLocationDataSource;
} // namespace backend

namespace search {

// The state behind the destination search: the typed text, searched near one fixed centre once it has
// rested for 500 ms, the rows of the last answer with their distances from the user, the last failure,
// and the user's own position offered as a result. At most one search is in flight: a newer one, or an
// emptied text, cancels it. Everything changes on the main loop.
class SearchDestinationStore final : public QObject,
                                     public rx::ObservableObject,
                                     public cards::DestinationSearchStore {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The card coordinator or the journey planner makes the search store")

    Q_PROPERTY(bool hasError READ hasError NOTIFY queryChanged)
    Q_PROPERTY(QString errorDescription READ errorDescription NOTIFY queryChanged)

public:
    using Rows = QList<cards::SearchDestinationListItemPtr>;
    using OptionalError = std::optional<backend::BackendError>;
    using Query = kit::QueryState<backend::BackendError>;
    using UserLocationResultPtr = std::shared_ptr<const model::UserLocationResult>;

    static constexpr std::chrono::milliseconds debounceDelay{500};

    // The data sources must outlive the store. Without a centre the edition's own is taken (none for
    // an unknown edition).
    SearchDestinationStore(backend::SearchDestinationDataSource& dataSource,
                           backend::UserLocationDataSource& usersLocationDataSource,
                           const std::optional<model::Coordinate>& mapCenterCoordinate,
                           const platform::Clock& clock, QObject* parent = nullptr);
    ~SearchDestinationStore() override;

    // The centre of an edition: the main and "vesk" editions share one, "qorin" has its own.
    static std::optional<model::Coordinate> editionCenterCoordinate();

    // The text the field shows; the owners write it too.
    RX_PROPERTY_CUSTOM_SETTER(QString, searchText, setSearchText, storeSearchText)
    // True once an answer has been shown for the current non-empty text.
    Q_PROPERTY(bool hasPerformedSearch READ hasPerformedSearch NOTIFY hasPerformedSearchChanged)

Q_SIGNALS:
    void hasPerformedSearchChanged();
    void searchResultsChanged();
    void queryChanged();
    void userLocationResultChanged();

    RX_PUBLISHED_NOTIFY(bool, hasPerformedSearch, storeHasPerformedSearch, hasPerformedSearchChanged, false)
    RX_PUBLISHED_NOTIFY(Rows, searchResults, storeSearchResults, searchResultsChanged)
    // The search of the text that rested last: loading until it ends, its failure kept until the next
    // search starts; idle again when it is cancelled or its text emptied meanwhile.
    RX_PUBLISHED_NOTIFY(Query, query, setQuery, queryChanged)
    RX_PUBLISHED_NOTIFY(UserLocationResultPtr, userLocationResult, setUserLocationResult,
                        userLocationResultChanged)

public:
    const std::optional<model::Coordinate>& mapCenterCoordinate() const { return m_mapCenterCoordinate; }
    // The failure of the last search.
    const OptionalError& error() const { return query().error(); }
    bool hasError() const { return error().has_value(); }
    // The failure's text for the user, as every screen shows it.
    QString errorDescription() const;
    // The app may use the device position (for "your location").
    bool hasLocationPermissions() const;
    const backend::UserLocationDataSource& usersLocationDataSource() const
    {
        return m_usersLocationDataSource;
    }
    // The device's clock: the distances' digits.
    const platform::Clock& clock() const { return m_clock; }

    // cards::DestinationSearchStore
    void setSearchText(const QString& text) override { storeSearchText(text); }
    void setSearchResults(const Rows& results) override { storeSearchResults(results); }
    void setHasPerformedSearch(const bool& performed) override { storeHasPerformedSearch(performed); }
    // Stops all work: the search in flight and every subscription; the values stay as they are.
    void forceReset() override;
    // A search in flight goes back to idle; a failure stays.
    void cancelSearch() override;

private:
    void setupSearchTextSubscribers();
    void setupUserLocationSubscribers();
    // True for a non-empty text; an empty one clears the rows at once.
    bool canPerformSearch(const QString& text);
    void searchDestinations(const QString& text);
    void clearForEmptyText();

    backend::SearchDestinationDataSource& m_dataSource;
    backend::UserLocationDataSource& m_usersLocationDataSource;
    std::optional<model::Coordinate> m_mapCenterCoordinate;
    const platform::Clock& m_clock;
    // Every non-empty text, on its way into the debounce.
    rx::CurrentValueSubject<QString> m_debouncedSearchTextPublisher{QString()};
    rx::Cancellable m_searchDestinationsCancellable;
    rx::CancellableSet m_cancellables;
};

} // namespace search
