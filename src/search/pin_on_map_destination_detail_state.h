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

// What the dropped-pin card shows and does. A point not named yet (no name and no address) is loading:
// the card shows its placeholder, its button is off and no star is offered. A named point reads as the
// dropped-pin title over its address, or by its own name when that differs from its address. The main
// button hands the point to the journey planner as the end being chosen, with the planner's other end.
class PinOnMapDestinationDetailState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes its place cards")

    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY resultChanged)
    Q_PROPERTY(QString title READ dislayTopTitle NOTIFY resultChanged)
    Q_PROPERTY(QString content READ displayContent NOTIFY resultChanged)
    Q_PROPERTY(QUrl pinIcon READ pinIcon NOTIFY resultChanged)
    Q_PROPERTY(bool shouldAllowFavourite READ shouldAllowFavourite NOTIFY resultChanged)
    Q_PROPERTY(QString buttonText READ buttonText NOTIFY searchForChanged)
    Q_PROPERTY(bool buttonHasIcon READ buttonHasIcon NOTIFY searchForChanged)

public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using SearchResultFor = stops::JourneySearchEnds::SearchResultFor;

    RX_PUBLISHED_NOTIFY_DISTINCT(LocationSearchResultPtr, result, setResult, resultChanged)
    RX_PROPERTY_READONLY_DISTINCT(bool, isFavourited, setIsFavourited, false)
    RX_PUBLISHED_NOTIFY_DISTINCT(bool, favouritesOffered, setFavouritesOffered, resultChanged, false)

public:
    struct Actions {
        std::function<void(const LocationSearchResultPtr& origin, const LocationSearchResultPtr& destination)>
            route;
        std::function<void()> favourite;
        // The close button's action.
        std::function<void()> back;
        // The open journey planner's ends, or none.
        std::function<const stops::JourneySearchEnds*()> searchStore;
    };

    // favouritesOffered: outside the main edition while the launch configuration lists favourites.
    PinOnMapDestinationDetailState(Actions actions, bool favouritesOffered,
                                   backend::AnalyticsUseCase& analytics, QObject* parent = nullptr);
    ~PinOnMapDestinationDetailState() override;

    // Which end the point is for, read again at each redraw.
    void refreshSearchFor();

    bool hasResult() const { return result() != nullptr; }
    bool isLoading() const;
    QString dislayTopTitle() const;
    QString displayContent() const;
    QUrl pinIcon() const;
    bool shouldAllowFavourite() const;
    SearchResultFor searchFor() const;
    QString buttonText() const;
    bool buttonHasIcon() const { return searchFor() != SearchResultFor::from; }

    Q_INVOKABLE void routeToDestination();
    Q_INVOKABLE void favourite();
    Q_INVOKABLE void back();
    Q_INVOKABLE void appeared();

Q_SIGNALS:
    void resultChanged();
    void searchForChanged();

private:
    Actions m_actions;
    backend::AnalyticsUseCase& m_analytics;
    SearchResultFor m_searchFor = SearchResultFor::to;
};

} // namespace search
