#pragma once

#include "map/poi_parking_annotation.h"
#include "parking/parking_eta_info.h"
#include "parking/poi_parking_details_card_content.h"
#include "parking/poi_parking_details_store.h"
#include "rx/cancellable.h"
#include "rx/publisher.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

namespace backend {
class AnalyticsUseCase;
}

namespace model {
class LocationSearchResult;
}

namespace kit {
class LumraAlert;
class LumraBannerStore;
class SystemMapsApp;
} // namespace kit

namespace platform {
class UrlOpener;
}

namespace parking {

class ParkingTimeStore;

// The car-park card over its details store: what the header, the your-rate panel and the sections show
// for the planned stay (worked out again whenever the car park, the stay, the map's price for it or the
// error changes), the reaction to a failed load (the update alert for a cancelled request, else the
// banner with a retry), and the card's actions: back, retry, route to the car park, call it, and open
// the stay picker.
class POIParkingDetailsCardState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the map screen for each open car-park card")
    Q_PROPERTY(parking::POIParkingDetailsStore* store READ store CONSTANT)
    // Its price follows the map's marker of the car park.
    Q_PROPERTY(parking::ParkingETAInfo etaInfo READ etaInfo NOTIFY contentChanged)
    Q_PROPERTY(bool isLoaded READ isLoaded NOTIFY contentChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY contentChanged)
    // "error_POI_API_timeout" without a connection, else "error_POI_API_error"; empty without an error.
    Q_PROPERTY(QString errorText READ errorText NOTIFY contentChanged)
    Q_PROPERTY(parking::POIParkingDetailsCardContent content READ content NOTIFY contentChanged)

public:
    struct Actions {
        // Lowers the card's flag.
        std::function<void()> close;
        // Opens the stay picker; none leaves the your-rate box without it.
        std::function<void()> openParkingTimePicker;
        // Opens the journey planner towards the car park with the start to choose.
        std::function<void(const std::shared_ptr<const model::LocationSearchResult>& destination)> planTo;
    };

    // The store, the stay, the banner store, the analytics, the opener (calls, the other maps app) and the
    // system maps app must outlive the card state.
    POIParkingDetailsCardState(POIParkingDetailsStore& store, parking::ParkingTimeStore& stay,
                               kit::LumraBannerStore& alertStore, backend::AnalyticsUseCase& analytics,
                               platform::UrlOpener& urlOpener, kit::SystemMapsApp& mapsApp,
                               kit::LumraAlert& alerts, const platform::Clock& clock, ParkingETAInfo etaInfo,
                               Actions actions, QObject* parent = nullptr);
    ~POIParkingDetailsCardState() override;

    POIParkingDetailsStore* store() const { return &m_store; }
    const ParkingETAInfo& etaInfo() const { return m_etaInfo; }
    bool isLoaded() const { return m_store.isLoaded(); }
    bool hasError() const { return m_store.hasError(); }
    QString errorText() const;
    const POIParkingDetailsCardContent& content() const { return m_content; }

    // The map's selected car park, made afresh by each area answer: the marker of this card's car park
    // brings the price for the stay now; another's, or none, changes nothing.
    void followPrice(const map::POIParkingAnnotationPtr& marker);

    // The card came on screen: its screen state is reported.
    Q_INVOKABLE void cardShown();
    Q_INVOKABLE void back();
    // The error view's retry: the banner goes, then the load starts again.
    Q_INVOKABLE void retry();
    // Directions by car from the user's position to the car park, in the other maps app when it is
    // installed, else the system's. Without a position the planner opens towards the car park, its start
    // to choose; nothing before the car park is loaded.
    Q_INVOKABLE void route();
    // Dials the stored number.
    Q_INVOKABLE void call();
    Q_INVOKABLE void openParkingTimePicker();
    Q_INVOKABLE bool hasTimePicker() const { return bool(m_actions.openParkingTimePicker); }

    // The dialler's address of a number: "tel://" and the number's digits, "+", "," and ";" only (a blank
    // or a bracket makes no valid address), or "tel:" and them when a "+" cannot stand after "tel://";
    // none without a digit.
    static std::optional<QUrl> telephoneUrl(const QString& number);

Q_SIGNALS:
    void contentChanged();

private:
    void refresh();
    void handleError(const POIParkingDetailsStore::OptionalError& error);

    POIParkingDetailsStore& m_store;
    parking::ParkingTimeStore& m_stay;
    kit::LumraBannerStore& m_alertStore;
    backend::AnalyticsUseCase& m_analytics;
    platform::UrlOpener& m_urlOpener;
    kit::SystemMapsApp& m_mapsApp;
    kit::LumraAlert& m_alerts;
    const platform::Clock& m_clock;
    ParkingETAInfo m_etaInfo;
    Actions m_actions;
    POIParkingDetailsCardContent m_content;
    rx::CancellableSet m_cancellables;
};

} // namespace parking
