#pragma once

#include "backend/lumra_location_manager.h"
#include "kit/lumra_static_content.h"
#include "map/map_view_controller.h"
#include "map/map_view_services.h"
#include "map_store_fixture.h"
#include "mapkit/map_item.h"
#include "platform/info_list.h"
#include "platform/notification_center.h"
#include "platform/recording_analytics.h"
#include "platform/scripted_location_source.h"
#include "support/qml_harness.h"

#include <QDateTime>
#include <QStringList>

#include <memory>

namespace maptest {

// The stops of a stop answer, one feature per stop.
struct StopFeature {
    const char* id;
    const char* type;
    double latitude;
    double longitude;
};

inline QByteArray stopAnswer(std::initializer_list<StopFeature> stops)
{
    QByteArray body = R"({"type":"FeatureCollection","features":[)";
    bool first = true;
    for (const StopFeature& s : stops) {
        if (!first)
            body += ',';
        first = false;
        body += QStringLiteral(R"({"type":"Feature","geometry":{"type":"Point","coordinates":[%1,%2]},)"
                               R"("properties":{"id":"%3","type":"%4"}})")
                    .arg(s.longitude, 0, 'g', 17)
                    .arg(s.latitude, 0, 'g', 17)
                    .arg(QLatin1String(s.id), QLatin1String(s.type))
                    .toUtf8();
    }
    return body + "]}";
}

inline QList<map::PointOfInterestAnnotationPtr> stops(std::initializer_list<StopFeature> features)
{
    return readStops(stopAnswer(features));
}

// A map view controller over a headless map on virtual time, with the map store over fakes, the
// "lumra" edition, a scripted position source, recorded analytics and the six request subjects.
class MapViewFixture : public MapStoreFixture {
protected:
    MapViewFixture()
    {
        setEdition("lumra");
        m_subjects.selectedPointOfInterestAnnotation = &m_stopRequests;
        m_subjects.selectedPOIParkingAnnotation = &m_parkingRequests;
        m_subjects.selectedPinOnMapAnnotation = &m_pinRequests;
        m_subjects.selectedFavouriteItemAnnotation = &m_favouriteRequests;
        m_subjects.mapRegionChanging = &m_regionChanging;
        m_subjects.mapLoadingError = &m_mapLoadingError;
    }
    ~MapViewFixture() override
    {
        m_controller.reset();
        platform::InfoList::install({});
        kit::LumraStaticContent::resetCacheForTesting();
    }

    static void setEdition(const char* edition)
    {
        platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), QString::fromLatin1(edition)}});
        kit::LumraStaticContent::resetCacheForTesting();
    }

    // Made as the map view makes it: services, store, subjects, available top space; then the components.
    map::MapViewController& makeController(std::optional<double> availableTopSpace = 594)
    {
        m_controller = std::make_unique<map::MapViewController>(m_engine);
        m_controller->setLocationManager(&m_locationManager);
        m_controller->setNotifications(&m_notifications);
        m_controller->setStore(&store());
        m_controller->setSubjects(&m_subjects);
        m_controller->setAvailableTopSpace(availableTopSpace);
        return *m_controller;
    }
    map::MapViewController& controller() { return *m_controller; }

    // Loads the view and lets the first style load.
    map::MapViewController& loadMap(std::optional<double> availableTopSpace = 594)
    {
        if (!m_controller)
            makeController(availableTopSpace);
        m_controller->viewDidLoad();
        m_scheduler.runUntilIdle();
        m_measurement.clear();
        return *m_controller;
    }

    // Loads the map view into the harness as the map screen hands it its store, subjects and services,
    // with any further properties, and lets it start.
    bool loadMapView(testsupport::QmlHarness& harness, QVariantMap more = {})
    {
        more.insert({{"store", QVariant::fromValue<QObject*>(&store())},
                     {"subjects", QVariant::fromValue<QObject*>(&m_subjects)},
                     {"services", QVariant::fromValue<QObject*>(&m_viewServices)}});
        more.insert("availableTopSpace", more.value("availableTopSpace", 594));
        const bool loaded = harness.load(QUrl(QStringLiteral("qrc:/Lumra/Map/LumraMapView.qml")), more);
        m_loadedInto = &harness;
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        m_scheduler.runUntilIdle();
        return loaded;
    }

    // The point of the map view where a coordinate is drawn.
    QPointF pointOf(const map::BasePointAnnotation& marker) const
    {
        return m_engine.pointFor(marker.pointAnnotation().point);
    }

    QStringList events() const
    {
        QStringList names;
        for (const auto& e : m_measurement.events())
            names.append(e.name);
        return names;
    }

    void deliverPosition(double latitude, double longitude)
    {
        platform::DeviceLocation location;
        location.latitude = latitude;
        location.longitude = longitude;
        location.timestamp = QDateTime(QDate(2023, 5, 1), QTime(10, 30), melbourne());
        m_locationSource->deliverLocations({location});
    }

    // The stop markers' manager of the controller made here, else of the last map view loaded.
    const mapkit::PointAnnotationManager& stopManager()
    {
        if (m_controller)
            return *m_controller->annotationManagers().pointAnnotationManager;
        auto* item = m_loadedInto ? qobject_cast<mapkit::MapItem*>(m_loadedInto->find("map-view")) : nullptr;
        Q_ASSERT(item);
        return *item->engine().annotationManager(QStringLiteral("POIShapeSourceIdentifier"));
    }
    QStringList stopIcons()
    {
        QStringList icons;
        for (const auto& a : stopManager().annotations())
            icons.append(a.id() + QLatin1Char('=') + a.iconImage);
        return icons;
    }

    mapkit::MapEngine m_engine{m_scheduler};
    testsupport::QmlHarness* m_loadedInto = nullptr;
    std::shared_ptr<platform::ScriptedLocationSource> m_locationSource =
        std::make_shared<platform::ScriptedLocationSource>(
            platform::LocationAuthorizationStatus::AuthorizedWhenInUse);
    backend::LumraLocationManager m_locationManager{m_locationSource, &m_analytics};
    platform::NotificationCenter m_notifications;
    // What the map screen hands the map view.
    map::MapViewServices m_viewServices{m_locationManager, m_notifications};

    map::MapViewSubjects m_subjects;
    map::MapViewSubjects::PointOfInterestSubject m_stopRequests;
    map::MapViewSubjects::ParkingSubject m_parkingRequests;
    map::MapViewSubjects::PinSubject m_pinRequests;
    map::MapViewSubjects::FavouriteItemSubject m_favouriteRequests;
    map::MapViewSubjects::RegionChangingSubject m_regionChanging;
    map::MapViewSubjects::MapLoadingErrorSubject m_mapLoadingError;
    std::unique_ptr<map::MapViewController> m_controller;
};

} // namespace maptest
