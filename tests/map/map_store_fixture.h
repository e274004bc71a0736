#pragma once

#include "backend/answer_decoder.h"
#include "map/map_store.h"
#include "map_test_support.h"
#include "platform/console_capture.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/recording_analytics.h"
#include "rx/passthrough_subject.h"
#include "rx/virtual_scheduler.h"
#include "stops/selected_stop.h"
#include "stops/stop_area_store.h"
#include "support/map_screen_fakes.h"
#include "support/outside_analytics.h"
#include "support/qml_singletons.h"

#include <QTimeZone>

#include <memory>

namespace maptest {

// The backend of the map's queries: records each request and answers when the test says so, with bytes
// the backend's own decoder parses.
class FakeMapDataSource final : public backend::MapDataSource {
public:
    using Answer = rx::PassthroughSubject<QByteArray, backend::BackendError>;

    struct StopRequest {
        std::optional<QString> type;
        double latitude;
        double longitude;
        qint64 radius;
        double zoom;
        std::shared_ptr<Answer> answer;
    };
    struct ParkingRequest {
        std::optional<QString> startTime;
        std::optional<QString> endTime;
        double latitude;
        double longitude;
        qint64 radius;
        backend::LumraApi::Bounds bounds;
        double zoom;
        double vehicleHeight;
        std::shared_ptr<Answer> answer;
    };

    QList<StopRequest> stops;
    QList<ParkingRequest> parking;

    rx::Publisher<model::StopsAnswer, backend::BackendError>
    fetchPointsOfInterest(const std::optional<QString>& type, double latitude, double longitude,
                          qint64 radius, double zoom) override
    {
        auto answer = std::make_shared<Answer>();
        stops.append({type, latitude, longitude, radius, zoom, answer});
        return backend::AnswerDecoder::stops(answer->publisher());
    }
    rx::Publisher<model::ParkingAnswer, backend::BackendError>
    fetchPOIParking(const std::optional<QString>& startTime, const std::optional<QString>& endTime,
                    double latitude, double longitude, qint64 radius, const backend::LumraApi::Bounds& bounds,
                    double zoom, double vehicleHeight) override
    {
        auto answer = std::make_shared<Answer>();
        parking.append(
            {startTime, endTime, latitude, longitude, radius, bounds, zoom, vehicleHeight, answer});
        return backend::AnswerDecoder::parking(answer->publisher());
    }
};

using testsupport::FakeLocation;

class FakeConfiguration final : public backend::FeaturesConfiguration,
                                public backend::POIQueryToleranceConfiguration,
                                public backend::ZoomLevelConfiguration {
public:
    bool parking = true;
    double searchPadding = 0.7;
    double requeryTolerance = 0.7;
    double zoom = 14;

    bool isParkingEnabled() const override { return parking; }
    bool isTurnByTurnEnabled() const override { return false; }
    bool isFavouritesEnabled() const override { return false; }
    bool isOffersAndDiscountsEnabled() const override { return false; }
    std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const override { return std::nullopt; }
    double searchPaddingPercent() const override { return searchPadding; }
    double requeryPaddingTolerancePercent() const override { return requeryTolerance; }
    double defaultZoomLevel() const override { return zoom; }
};

// A region around a centre whose visible corners are `visibleDistance` metres apart.
inline model::MapRegion region(double latitude, double longitude, double zoom = 14,
                               double visibleDistance = 2000)
{
    model::MapRegion r;
    r.centerCoordinate = model::Coordinate{latitude, longitude};
    r.visibleCoordinateBounds = {{latitude + 0.01, longitude + 0.01}, {latitude - 0.01, longitude - 0.01}};
    r.enLargeVisibleCoordinateBounds = {{latitude + 0.02, longitude + 0.02},
                                        {latitude - 0.02, longitude - 0.02}};
    r.visibleDistance = visibleDistance;
    r.zoomLevel = zoom;
    r.searchRadius = static_cast<qint64>(visibleDistance) / 2;
    r.visiblePolygon = {{latitude - 0.01, longitude - 0.01},
                        {latitude + 0.01, longitude - 0.01},
                        {latitude + 0.01, longitude + 0.01},
                        {latitude - 0.01, longitude + 0.01}};
    r.visibleEnlargePolygon = {{latitude - 0.02, longitude - 0.02},
                               {latitude + 0.02, longitude - 0.02},
                               {latitude + 0.02, longitude + 0.02},
                               {latitude - 0.02, longitude + 0.02}};
    return r;
}

inline const QTimeZone& melbourne()
{
    static const QTimeZone zone("Australia/Melbourne");
    return zone;
}

// A store over fakes, on virtual time, at 10:30 on Monday 1 May 2023 in Melbourne.
class MapStoreFixture : public ::testing::Test {
protected:
    static constexpr double cbdLatitude = -37.8136;
    static constexpr double cbdLongitude = 144.9631;

    std::unique_ptr<map::MapStore> makeStore(map::MapStoreType type = map::MapStoreType::publicTransport)
    {
        return std::make_unique<map::MapStore>(m_location, map::MapStore::Configuration(m_configuration),
                                               type, std::make_shared<map::OfferDiscountSource>(),
                                               m_favourites, m_views);
    }
    // The store, made on first use and given the loop's first turn, as the app's is before the map
    // writes a region. A stop side queries the regions of the store held now, and it is handed the stop
    // and car-park selections, the pins and the chosen place, as the app's is.
    map::MapStore& store()
    {
        if (!m_store) {
            m_store = makeStore();
            followStops(m_data);
            m_scheduler.runUntilIdle();
        } else if (m_stopsFollowed != m_store.get()) {
            followStops(m_data);
        }
        return *m_store;
    }
    // Selects a stop, or none, as the stop family does.
    void selectStop(const map::PointOfInterestAnnotationPtr& stop)
    {
        store();
        m_stopSelection->select(stop);
    }
    // Selects a car park, or none, as the parking family does.
    void selectParking(const map::POIParkingAnnotationPtr& parking)
    {
        store();
        m_parkingSelection->select(parking);
    }
    // Puts pins on the map, or none, as the search family does.
    void setPins(const QList<map::PinOnMapAnnotationPtr>& pins)
    {
        store();
        m_pins->select(pins);
    }
    // Chooses a place, or none, as the search family does.
    void choosePlace(const map::MapStore::LocationSearchResultPtr& place)
    {
        store();
        m_chosenPlace->select(place);
    }
    // The stops of the regions the store publishes.
    stops::StopAreaStore& stopArea()
    {
        store();
        return *m_stopArea;
    }
    // Lets the map rest long enough for the region to pass, then delivers what was posted.
    void rest() { m_scheduler.advance(200); }
    void answerStops(const QByteArray& body, qsizetype index = -1)
    {
        auto& answer = *m_data.stops.at(index < 0 ? m_data.stops.size() - 1 : index).answer;
        answer.send(body);
        answer.finish();
        m_scheduler.runUntilIdle();
    }
    void answerParking(const QByteArray& body, qsizetype index = -1)
    {
        auto& answer = *m_data.parking.at(index < 0 ? m_data.parking.size() - 1 : index).answer;
        answer.send(body);
        answer.finish();
        m_scheduler.runUntilIdle();
    }

    rx::VirtualScheduler m_scheduler;
    rx::ScopedMainScheduler m_main{m_scheduler};
    platform::ManualClock m_clock{QDateTime(QDate(2023, 5, 1), QTime(10, 30), melbourne()), melbourne()};
    platform::ConsoleCapture m_console;
    FakeMapDataSource m_data;
    FakeLocation m_location;
    FakeConfiguration m_configuration;
    Favourites m_favourites;
    platform::RecordingAppMeasurement m_measurement;
    platform::RecordingMarketingAnalytics m_marketing;
    platform::RecordingSocialNetworkAnalytics m_social;
    testsupport::OutsideAnalytics m_analytics{{&m_measurement, &m_marketing, &m_social}};
    platform::MemoryUserDefaults m_defaults;
    // What the views made over the store reach through it.
    map::MapStore::ViewServices m_views{m_analytics, m_defaults, testsupport::appAlerts(),
                                        testsupport::appModals(), m_clock};
    std::unique_ptr<map::MapStore> m_store;
    std::unique_ptr<stops::StopAreaStore> m_stopArea;
    // The stop and parking families' selections and the search family's pins and chosen place, made
    // afresh for each store held and handed to it.
    std::shared_ptr<stops::SelectedStop> m_stopSelection;
    std::shared_ptr<map::ParkingSelection> m_parkingSelection;
    std::shared_ptr<map::ShownPins> m_pins;
    std::shared_ptr<map::ChosenPlace> m_chosenPlace;

    // The stop side of the store held now, querying the data source given, and the families' selections,
    // pins and chosen place.
    void followStops(backend::MapDataSource& data)
    {
        m_stopArea = std::make_unique<stops::StopAreaStore>(*m_store, data);
        m_stopSelection = std::make_shared<stops::SelectedStop>();
        m_parkingSelection = std::make_shared<map::ParkingSelection>();
        m_pins = std::make_shared<map::ShownPins>();
        m_chosenPlace = std::make_shared<map::ChosenPlace>();
        auto& cardMap = static_cast<map::CardMap&>(*m_store);
        cardMap.showStopSelection(m_stopSelection);
        cardMap.showParkingSelection(m_parkingSelection);
        cardMap.showPins(m_pins);
        cardMap.showChosenPlace(m_chosenPlace);
        m_stopsFollowed = m_store.get();
    }

private:
    const map::MapStore* m_stopsFollowed = nullptr;
};

} // namespace maptest
