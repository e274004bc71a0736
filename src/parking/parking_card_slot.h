#pragma once

#include "map/card_map.h"
#include "model/parking_sort_type.h"
#include "parking/parking_filter_presenter.h"
#include "parking/parking_search_time_picker_state.h"
#include "parking/poi_parking_details_card_state.h"
#include "rx/cancellable.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace backend {
class AnalyticsUseCase;
class UserLocationDataSource;
} // namespace backend

namespace cards {
class CardPresentationStateCoordinator;
class MapPresentationController;
class ParkingDetailsStore;
} // namespace cards

namespace kit {
class LumraAlert;
}

namespace parking {

class ParkingAreaStore;
class POIParkingDetailsStoreFactory;

// What fills the map screen's car-park card and stay picker slots: the card's state over the card
// store's details store, made when the store comes and dropped when it goes, and the picker's scratch
// copy of the planned stay, made each time the picker opens and dropped when it closes (its Done writes
// the stay), and the sort picker's order.
class ParkingCardSlot final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The map screen makes its parking cards")
    // Null while no car-park card is open.
    Q_PROPERTY(parking::POIParkingDetailsCardState* cardState READ cardState NOTIFY cardStateChanged)
    // Null while the picker is closed.
    Q_PROPERTY(parking::ParkingSearchTimePickerState* stayPicker READ stayPicker NOTIFY stayPickerChanged)
    // The parking filter side menu's editing, one for the screen's life.
    Q_PROPERTY(parking::ParkingFilterPresenter* filterPresenter READ filterPresenter CONSTANT)
    // The order the sort picker marks: the filter's when the picker opened.
    Q_PROPERTY(int sortPickerSelection READ sortPickerSelection NOTIFY sortPickerChanged)

public:
    // All must outlive the cards.
    struct Services {
        cards::CardPresentationStateCoordinator& coordinator;
        cards::MapPresentationController& controller;
        // The area's parking: its stay and its filter.
        ParkingAreaStore& area;
        // Whether the user's position is known, for the car-park card's distance line.
        const backend::UserLocationDataSource& location;
        backend::AnalyticsUseCase& analytics;
        // The car-park card's calls and routes leave the app through them.
        platform::UrlOpener& urlOpener;
        kit::SystemMapsApp& mapsApp;
        // The card's update alert.
        kit::LumraAlert& alerts;
        // The card's store, as the parking family made it.
        const POIParkingDetailsStoreFactory& stores;
        // The car park whose card is open, as the parking family keeps it.
        const map::ParkingSelection& selection;
    };

    explicit ParkingCardSlot(Services services, QObject* parent = nullptr);
    ~ParkingCardSlot() override;

    POIParkingDetailsCardState* cardState() const { return m_cardState.data(); }
    ParkingSearchTimePickerState* stayPicker() const { return m_stayPicker.data(); }
    ParkingFilterPresenter* filterPresenter() const { return m_filterPresenter.get(); }

    // Done has written the stay: both picker flags go down.
    Q_INVOKABLE void finishStayPicker();
    int sortPickerSelection() const { return static_cast<int>(m_sortPickerSelection); }
    // A row of the sort picker: the order goes to the filter the picker opened with, and it closes.
    Q_INVOKABLE void applySortOrder(int sortType);

Q_SIGNALS:
    void cardStateChanged();
    void stayPickerChanged();
    void sortPickerChanged();

private:
    void storeChanged(const std::shared_ptr<cards::ParkingDetailsStore>& store);
    void layersChanged();
    void followPrice(const map::POIParkingAnnotationPtr& marker);

    Services m_services;
    std::shared_ptr<cards::ParkingDetailsStore> m_store;
    QPointer<POIParkingDetailsCardState> m_cardState;
    QPointer<ParkingSearchTimePickerState> m_stayPicker;
    std::unique_ptr<ParkingFilterPresenter> m_filterPresenter;
    // Taken when the sort picker opens and kept until it closes.
    bool m_sortPickerDrawn = false;
    std::shared_ptr<parking::ParkingFilterStore> m_sortPickerFilter;
    model::ParkingSortType m_sortPickerSelection = model::ParkingSortType::price;
    // While the car-park card is drawn, its store follows the map's selected car park.
    bool m_storeFollowsPrice = false;
    rx::CancellableSet m_cancellables;
};

} // namespace parking
