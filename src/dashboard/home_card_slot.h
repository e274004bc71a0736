#pragma once

#include "model/favourite_item.h"
#include "model/point_of_interest.h"
#include "rx/passthrough_subject.h"
#include "rx/publisher.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace backend {
class AnalyticsUseCase;
class FeaturesConfiguration;
class UserLocationDataSource;
} // namespace backend

namespace map {
class HomeCardMap;
}

namespace parking {
class ParkingAreaStore;
}

namespace platform {
class UrlOpener;
}

namespace cards {
class CardPresentationStore;
class CardPresentationViewState;
} // namespace cards

namespace favourites {
class FavouriteManager;
}

namespace shell {
class SettingsViewState;
}

namespace dashboard {

// What the map screen hands its home card each time it shows it: the stores the card reads, the
// requests it sends, the screen's collapse and refresh channels and the three favourite actions. It
// lives as long as the map screen; the card's own state starts afresh at each showing.
class HomeCardSlot final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes the home card's host")

public:
    // All must outlive the host.
    struct Services {
        cards::CardPresentationStore& store;
        // The map under the card: its filter, the zoom-in hint, the card's lift, the offers and the map
        // the floating controls are handed.
        map::HomeCardMap& map;
        // The area's parking: the off-street list, the no-parking notice and the filter.
        parking::ParkingAreaStore& parkingArea;
        // The card flags and requests: destination search, the stay and sort pickers, a car park's card.
        cards::CardPresentationViewState& viewState;
        favourites::FavouriteManager& favourites;
        // The favourites and offers switches of the launch configuration.
        const backend::FeaturesConfiguration& features;
        // Fires when the launch configuration arrives (may be none).
        const rx::Publisher<bool>* configurationCompleted = nullptr;
        // The off-street list measures its rows from here.
        const backend::UserLocationDataSource& location;
        // The settings page's web-page and mail requests, which the card presents as sheets.
        shell::SettingsViewState& settings;
        // Each value returns the card to its lowest position (the map's region changing); may be none.
        const rx::Publisher<rx::Unit>* collapseCard = nullptr;
        std::function<void()> addNewFavourite;
        std::function<void(const model::FavouriteItem&)> selectFavouriteItem;
        std::function<void(const model::PointOfInterest&)> selectFavouritePOIItem;
        bool isMainEdition = false;
        // What the card reports.
        backend::AnalyticsUseCase& analytics;
        // Takes the partner offers' links.
        platform::UrlOpener& urlOpener;
    };

    explicit HomeCardSlot(Services services, QObject* parent = nullptr);
    ~HomeCardSlot() override;

    const Services& services() const { return m_services; }
    // The screen's channel that moves the card to a top padding; the card itself sends on it.
    rx::PassthroughSubject<qreal>& refreshDashBoardCard() { return m_refreshDashBoardCard; }

private:
    Services m_services;
    rx::PassthroughSubject<qreal> m_refreshDashBoardCard;
};

} // namespace dashboard
