#pragma once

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

// What fills the map screen's car-park card and stay picker slots: the card's state over the card
// store's details store, made when the store comes and dropped when it goes, and the picker's scratch
// copy of the planned stay, made each time the picker opens and dropped when it closes; its Done writes
// the stay.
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

public:
    // All must outlive the cards.
    struct Services {
        cards::CardPresentationStateCoordinator& coordinator;
        cards::MapPresentationController& controller;
        // Whether the user's position is known, for the car-park card's distance line.
        const backend::UserLocationDataSource& location;
        backend::AnalyticsUseCase& analytics;
        // The car-park card's calls and routes leave the app through them.
        platform::UrlOpener& urlOpener;
        kit::SystemMapsApp& mapsApp;
        // The card's update alert.
        kit::LumraAlert& alerts;
    };

    explicit ParkingCardSlot(Services services, QObject* parent = nullptr);
    ~ParkingCardSlot() override;

    POIParkingDetailsCardState* cardState() const { return m_cardState.data(); }
    ParkingSearchTimePickerState* stayPicker() const { return m_stayPicker.data(); }
    ParkingFilterPresenter* filterPresenter() const { return m_filterPresenter.get(); }

    // Done has written the stay: both picker flags go down.
    Q_INVOKABLE void finishStayPicker();

Q_SIGNALS:
    void cardStateChanged();
    void stayPickerChanged();

private:
    void storeChanged(const std::shared_ptr<cards::ParkingDetailsStore>& store);
    void layersChanged();

    Services m_services;
    std::shared_ptr<cards::ParkingDetailsStore> m_store;
    QPointer<POIParkingDetailsCardState> m_cardState;
    QPointer<ParkingSearchTimePickerState> m_stayPicker;
    std::unique_ptr<ParkingFilterPresenter> m_filterPresenter;
    rx::CancellableSet m_cancellables;
};

} // namespace parking
