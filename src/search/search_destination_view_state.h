#pragma once

#include "cards/search_destination_list_item.h"
#include "model/favourite_item.h"
#include "model/location_search_result.h"
#include "rx/cancellable.h"
#include "rx/publisher.h"
#include "rx/store_property.h"
#include "search/search_destination_list_item_row.h"
#include "search/search_destination_store.h"
#include "stops/journey_search_ends.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace backend {
class AnalyticsUseCase;
}

namespace kit {
class LumraAlert;
}

namespace platform {
class UserDefaults;
}

namespace search {

// What the destination search screen shows and does over its store: the field's placeholder, the
// optional "your location" row and favourites strip, and which of the result states is shown (first
// match: an error, no result, the results, the recent searches, or only the find-on-map link), with
// the rows of each list. A pick goes out to the host: a favourite's place closes the screen and runs
// the host's favourite action, any other place is sent on the host's selection. The host decides what
// else a pick does.
class SearchDestinationViewState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The screen's host makes its view state")

    Q_PROPERTY(search::SearchDestinationStore* store READ store CONSTANT)
    Q_PROPERTY(QString placeholderText READ placeholderText CONSTANT)
    Q_PROPERTY(bool allowsUserLocationSelection READ allowsUserLocationSelection CONSTANT)
    Q_PROPERTY(bool isPresentedAsModal READ isPresentedAsModal CONSTANT)
    Q_PROPERTY(double topInset READ topInset CONSTANT)
    Q_PROPERTY(bool showsFavourites READ showsFavourites NOTIFY favouritesChanged)
    // Each {name, icon} in the favourites' order.
    Q_PROPERTY(QVariantList favouritePills READ favouritePills NOTIFY favouritesChanged)
    Q_PROPERTY(ResultState resultState READ resultState NOTIFY listsChanged)
    Q_PROPERTY(QList<QObject*> resultRows READ resultRows NOTIFY listsChanged)
    Q_PROPERTY(QList<QObject*> recentRows READ recentRows NOTIFY listsChanged)
    Q_PROPERTY(bool hasPerformedSearch READ hasPerformedSearch NOTIFY listsChanged)
    // On from a pick until it is handed over on the next turn of the loop: a second tap picks nothing.
    RX_PROPERTY_READONLY_DISTINCT(bool, selectionDisabled, setSelectionDisabled, false)
    RX_PROPERTY_READONLY_DISTINCT(bool, searchIsResponder, setSearchIsResponder, false)
    RX_PUBLISHED_NOTIFY_DISTINCT(bool, showsFavourites, setShowsFavourites, favouritesChanged, false)

public:
    using Items = QList<cards::SearchDestinationListItemPtr>;
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using SearchResultFor = stops::JourneySearchEnds::SearchResultFor;

    // What the result area shows, first match wins.
    enum class ResultState { Error, NoResult, Results, RecentSearches, FindOnMapOnly };
    Q_ENUM(ResultState)

    // The host's flags, subjects and actions; any may be left empty.
    struct Host {
        // Runs changes inside the host's animation.
        std::function<void(const std::function<void()>&)> withAnimation;
        std::function<void(bool)> setPresented;
        std::function<void(bool)> setJourneySearchPresented;
        std::function<void(bool)> setFindingOnMapPresented;
        std::function<void(bool)> setSearchItemsOnMapPresented;
        std::function<void(const Items& data, bool forceHideDashboard)> presentSearchItemsOnMap;
        std::function<void(const LocationSearchResultPtr&)> selectedSearchResult;
        // The recent searches: their changes (replaying the current list) and their writer.
        rx::Publisher<Items> recentSearchItems;
        std::function<void(const Items&)> setRecentSearchItems;
        std::function<QList<model::FavouriteItem>()> favouriteItems;
        std::function<void(const model::FavouriteItem&)> selectFavouriteItem;
        std::function<void(bool)> setIsAddFavourite;
        std::function<void()> backAction;
    };

    struct Options {
        SearchResultFor searchFor = SearchResultFor::to;
        bool allowsUserLocationSelection = false;
        bool isPresentedAsModal = false;
        // The host's top safe-area inset.
        double topInset = 0;
        // Outside the main edition while the launch configuration lists favourites; the view state's
        // first showsFavourites.
        bool showsFavourites = false;
    };

    // The store, the user defaults (where recent searches are kept) and the analytics must outlive the
    // view state.
    SearchDestinationViewState(SearchDestinationStore& store, platform::UserDefaults& defaults,
                               backend::AnalyticsUseCase& analytics, kit::LumraAlert& alerts, Host host,
                               Options options, QObject* parent = nullptr);
    ~SearchDestinationViewState() override;

    // The favourites strip's rule: never in the main edition.
    static bool showsFavouritesStrip(bool isMainEdition, bool favouritesFeature);
    // The pill icon of a favourite kind.
    static QString favouriteIcon(model::FavouriteType type);

    SearchDestinationStore* store() const { return &m_store; }
    QString placeholderText() const;
    bool allowsUserLocationSelection() const { return m_options.allowsUserLocationSelection; }
    bool isPresentedAsModal() const { return m_options.isPresentedAsModal; }
    double topInset() const { return m_options.topInset; }
    QVariantList favouritePills() const;
    ResultState resultState() const;
    QList<QObject*> resultRows() const;
    QList<QObject*> recentRows() const;
    bool hasPerformedSearch() const { return m_store.hasPerformedSearch(); }
    const Items& recentSearchItems() const { return m_recentSearchItems; }

    // The screen came on screen: its state is reported and the field takes the focus 0.3 s later.
    Q_INVOKABLE void appeared();
    Q_INVOKABLE void handleBackAction();
    Q_INVOKABLE void pickResult(int index);
    Q_INVOKABLE void pickRecentSearch(int index);
    Q_INVOKABLE void pickFavourite(int index);
    Q_INVOKABLE void selectYourLocation();
    Q_INVOKABLE void findOnMap();
    Q_INVOKABLE void viewOnMap();
    Q_INVOKABLE void clearRecentSearch();
    // The favourites list is read again.
    Q_INVOKABLE void refreshFavourites();

    void doCacheRecentSelectedItem(const cards::SearchDestinationListItemPtr& item);
    void doPickLocationItem(const LocationSearchResultPtr& result);

Q_SIGNALS:
    void favouritesChanged();
    void listsChanged();

private:
    void pickRow(const cards::SearchDestinationListItemPtr& item, bool isRecent);
    void rebuildResultRows();
    void rebuildRecentRows();
    void withAnimation(const std::function<void()>& changes) const;
    static void call(const std::function<void(bool)>& setter, bool value);

    SearchDestinationStore& m_store;
    platform::UserDefaults& m_defaults;
    backend::AnalyticsUseCase& m_analytics;
    kit::LumraAlert& m_alerts;
    Host m_host;
    Options m_options;
    Items m_recentSearchItems;
    QList<model::FavouriteItem> m_favourites;
    QList<QPointer<SearchDestinationListItemRow>> m_resultRows;
    QList<QPointer<SearchDestinationListItemRow>> m_recentRows;
    rx::Cancellable m_focusTimer;
    rx::CancellableSet m_cancellables;
};

} // namespace search
