#pragma once

#include "model/location_search_result.h"
#include "rx/store_property.h"
#include "stops/journey_search_ends.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace backend {
class AnalyticsUseCase;
}

namespace search {

// What a place's docked card shows and does: the place's icon, title and content line, the main button
// that hands the place to the journey planner as the end being chosen, the favourite star where
// favourites are offered, and the close button. The map screen gives it the place and its favourite mark
// at each redraw. Two kinds share it, told apart by their maker:
// - a place chosen from the search reads by its name over its address; its button always reads Route
//   and hands over the place alone;
// - a point dropped on the map is named by the address lookup: until then (no name and no address) it
//   is loading, its button is off and no star is offered. Named, it reads as the dropped-pin title over
//   its address, or by its own name where that differs from its address; its button reads Select
//   location while the planner's origin is being chosen, and hands over the planner's other end with it.
class DestinationDetailState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes its place cards")

    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY resultChanged)
    Q_PROPERTY(QString title READ dislayTopTitle NOTIFY resultChanged)
    Q_PROPERTY(QString content READ displayContent NOTIFY resultChanged)
    // Whether the place has an address, even an empty one.
    Q_PROPERTY(bool hasAddress READ hasAddress NOTIFY resultChanged)
    Q_PROPERTY(QUrl pinIcon READ pinIcon NOTIFY resultChanged)
    Q_PROPERTY(bool shouldAllowFavourite READ shouldAllowFavourite NOTIFY resultChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY searchForChanged)
    Q_PROPERTY(bool buttonHasIcon READ buttonHasIcon NOTIFY searchForChanged)

public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using SearchResultFor = stops::JourneySearchEnds::SearchResultFor;

    enum class Kind { searchResult, pinOnMap };

    RX_PUBLISHED_NOTIFY_DISTINCT(LocationSearchResultPtr, result, setResult, resultChanged)
    RX_PROPERTY_READONLY_DISTINCT(bool, isFavourited, setIsFavourited, false)
    RX_PUBLISHED_NOTIFY_DISTINCT(bool, favouritesOffered, setFavouritesOffered, resultChanged, false)

public:
    struct Actions {
        std::function<void(const LocationSearchResultPtr& origin, const LocationSearchResultPtr& destination)>
            route;
        std::function<void()> favourite;
        // Lowers the card's flag inside the card animation, before close; or none.
        std::function<void()> hide;
        // The close button's action.
        std::function<void()> close;
        // The open journey planner's ends, or none.
        std::function<const stops::JourneySearchEnds*()> searchStore;
    };

    // favouritesOffered: outside the main edition while the launch configuration lists favourites.
    DestinationDetailState(Kind kind, Actions actions, bool favouritesOffered,
                           backend::AnalyticsUseCase& analytics, QObject* parent = nullptr);
    ~DestinationDetailState() override;

    Kind kind() const { return m_kind; }
    // Which end the place is for, read again at each redraw.
    void refreshSearchFor();

    bool hasResult() const { return result() != nullptr; }
    bool isLoading() const;
    QString dislayTopTitle() const;
    QString displayContent() const;
    bool hasAddress() const;
    QUrl pinIcon() const;
    bool shouldAllowFavourite() const;
    SearchResultFor searchFor() const { return m_searchFor; }
    QString buttonText() const;
    bool buttonHasIcon() const;

    // The main button: the place as origin or destination, then the two route events.
    Q_INVOKABLE void routeToDestination();
    Q_INVOKABLE void favourite();
    Q_INVOKABLE void close();
    Q_INVOKABLE void appeared();

Q_SIGNALS:
    void resultChanged();
    void searchForChanged();

private:
    bool isPin() const { return m_kind == Kind::pinOnMap; }

    Kind m_kind;
    Actions m_actions;
    backend::AnalyticsUseCase& m_analytics;
    SearchResultFor m_searchFor = SearchResultFor::to;
};

} // namespace search
