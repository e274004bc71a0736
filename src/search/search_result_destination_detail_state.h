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

// What the chosen place's docked card shows and does: the place's icon, name and address, the route
// button that hands the place to the journey planner as the end being chosen, the favourite star
// where favourites are offered, and the close button. The map screen gives it the place and its
// favourite mark at each redraw.
class SearchResultDestinationDetailState final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes its place cards")

    Q_PROPERTY(bool hasResult READ hasResult NOTIFY resultChanged)
    Q_PROPERTY(QString name READ name NOTIFY resultChanged)
    // Drawn whenever the place has an address, even an empty one.
    Q_PROPERTY(bool hasAddress READ hasAddress NOTIFY resultChanged)
    Q_PROPERTY(QString address READ address NOTIFY resultChanged)
    Q_PROPERTY(QUrl pinIcon READ pinIcon NOTIFY resultChanged)
    Q_PROPERTY(QString routeText READ routeText CONSTANT)
    Q_PROPERTY(bool showsFavourite READ showsFavourite NOTIFY isFavouritedChanged)
    Q_PROPERTY(bool isFavourited READ isFavourited NOTIFY isFavouritedChanged)

public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    using SearchResultFor = stops::JourneySearchEnds::SearchResultFor;

    RX_PUBLISHED_NOTIFY_DISTINCT(LocationSearchResultPtr, result, setResult, resultChanged)
    RX_PUBLISHED_NOTIFY_DISTINCT(bool, isFavourited, setIsFavourited, isFavouritedChanged, false)
    RX_PUBLISHED_NOTIFY_DISTINCT(bool, showsFavourite, setShowsFavourite, isFavouritedChanged, false)

public:
    struct Actions {
        std::function<void(const LocationSearchResultPtr& origin, const LocationSearchResultPtr& destination)>
            route;
        std::function<void()> favourite;
        // Lowers the card's flag inside the card animation.
        std::function<void()> hide;
        std::function<void()> close;
        // Which end the place is for: the open planner's, else the destination.
        std::function<SearchResultFor()> searchFor;
    };

    // showsFavourite: outside the main edition while the launch configuration lists favourites.
    SearchResultDestinationDetailState(Actions actions, bool showsFavourite,
                                       backend::AnalyticsUseCase& analytics, QObject* parent = nullptr);
    ~SearchResultDestinationDetailState() override;

    bool hasResult() const { return result() != nullptr; }
    QString name() const;
    bool hasAddress() const;
    QString address() const;
    QUrl pinIcon() const;
    static QString routeText();

    // The route button: the place as origin or destination, then the two route events.
    Q_INVOKABLE void routeToDestination();
    Q_INVOKABLE void favourite();
    // The card's flag goes down inside the animation, then the map screen's close action runs.
    Q_INVOKABLE void close();
    Q_INVOKABLE void appeared();

Q_SIGNALS:
    void resultChanged();
    void isFavouritedChanged();

private:
    Actions m_actions;
    backend::AnalyticsUseCase& m_analytics;
};

} // namespace search
