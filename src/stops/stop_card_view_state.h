#pragma once

#include "backend/features_configuration.h"
#include "cards/card_presentation_view_state.h"
#include "kit/ui/lumra_banner_store.h"
#include "kit/ui/modal_presenter.h"
#include "rx/cancellable.h"
#include "rx/store_property.h"
#include "stops/journey_search_ends.h"
#include "stops/point_of_interest_details_store.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace backend {
class AnalyticsUseCase;
}

namespace kit {
class LumraAlert;
}

namespace stops {

class DisruptionAlerts;

// What the stop card shows and does: which face (the stop, or one focused departure with its
// timetable), the header's texts, whether the favourite button is offered, and the card's actions.
// A failed details fetch raises the app-update alert when the request was cancelled (the card stays
// open), else the error banner with a retry, and closes the card.
class StopCardViewState : public QObject, public rx::ObservableObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The stop card's view state is made with its card")
    Q_PROPERTY(stops::PointOfInterestDetailsStore* store READ store CONSTANT)
    Q_PROPERTY(kit::LumraBannerStore* alertStore READ alertStore CONSTANT)
    // The card's modal requests, for the views it holds.
    Q_PROPERTY(kit::ModalPresenter* modals READ modals CONSTANT)
    Q_PROPERTY(stops::ScheduledDepartureListItem* focusedDeparture READ focusedDeparture NOTIFY
                   focusedDepartureChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY stopChanged)
    Q_PROPERTY(QString stopName READ stopName NOTIFY stopChanged)
    Q_PROPERTY(QString address READ address NOTIFY stopChanged)
    Q_PROPERTY(bool hasAddress READ hasAddress NOTIFY stopChanged)
    Q_PROPERTY(QUrl transportIcon READ transportIcon NOTIFY stopChanged)
    Q_PROPERTY(bool hasDisruptions READ hasDisruptions NOTIFY stopChanged)
    Q_PROPERTY(QString alertsButtonText READ alertsButtonText NOTIFY stopChanged)
    Q_PROPERTY(bool showsFavouriteButton READ showsFavouriteButton NOTIFY stopChanged)
    // Chosen by the map screen from the user's favourites; the card never changes it.
    RX_PROPERTY(bool, isFavourited, setIsFavourited, false)

public:
    using LocationSearchResultPtr = JourneySearchEnds::LocationSearchResultPtr;
    using Animation = cards::CardPresentationViewState::Animation;

    // What the map screen does for the card.
    struct Actions {
        std::function<void()> close;
        std::function<void(LocationSearchResultPtr origin, LocationSearchResultPtr destination)> route;
        std::function<void()> favourite;
        // The error banner's retry; none: the card's own store fetches again.
        std::function<void()> retry;
    };

    // All references must outlive the view state; `search` is the open journey planner, or none.
    StopCardViewState(PointOfInterestDetailsStore& store, kit::LumraBannerStore& alertStore,
                      cards::CardPresentationViewState& presentation, Animation cardAnimation,
                      const backend::FeaturesConfiguration& features, backend::AnalyticsUseCase& analytics,
                      kit::LumraAlert& alerts, kit::ModalPresenter& modals,
                      const DisruptionAlerts& disruptions, Actions actions,
                      const JourneySearchEnds* search = nullptr, QObject* parent = nullptr);
    ~StopCardViewState() override;

    PointOfInterestDetailsStore* store() const { return &m_store; }
    kit::LumraBannerStore* alertStore() const { return &m_alertStore; }
    kit::ModalPresenter* modals() const { return &m_modals; }
    ScheduledDepartureListItem* focusedDeparture() const { return m_focusedDeparture.get(); }

    bool isLoaded() const { return m_store.pointOfInterest().has_value(); }
    QString stopName() const;
    QString address() const;
    bool hasAddress() const;
    QUrl transportIcon() const;
    bool hasDisruptions() const;
    bool showsFavouriteButton() const { return m_features.isFavouritesEnabled(); }

    // "<stop or station alerts title> (<count>)".
    QString alertsButtonText() const;
    // The stop alerts title for stops, the station one for stations.
    static QString alertsTitle(model::PointOfInterestType type);

    // The header's close button: the close action, then the card closes, with the default animation.
    Q_INVOKABLE void close();
    // The back button over the map: the same without animation.
    Q_INVOKABLE void back();
    // Hands the stop to journey planning and closes the card with the card animation, without the
    // close action.
    Q_INVOKABLE void route();
    Q_INVOKABLE void showAlerts();
    Q_INVOKABLE void favourite();
    // The focused departure's close button: back to the stop face.
    Q_INVOKABLE void clearFocus();
    // The card came on screen.
    Q_INVOKABLE void cardShown();

Q_SIGNALS:
    void focusedDepartureChanged();
    void stopChanged();

private:
    void handleError(const PointOfInterestDetailsStore::OptionalError& error);
    void setPresented(bool presented);

    PointOfInterestDetailsStore& m_store;
    kit::LumraBannerStore& m_alertStore;
    cards::CardPresentationViewState& m_presentation;
    const Animation m_cardAnimation;
    const backend::FeaturesConfiguration& m_features;
    Actions m_actions;
    const JourneySearchEnds* m_search;
    backend::AnalyticsUseCase& m_analytics;
    kit::LumraAlert& m_alerts;
    kit::ModalPresenter& m_modals;
    const DisruptionAlerts& m_disruptions;
    ScheduledDeparturesStore::Row m_focusedDeparture;
    rx::CancellableSet m_cancellables;
};

} // namespace stops
