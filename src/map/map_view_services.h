#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace backend {
class LumraLocationManager;
}
namespace platform {
class NotificationCenter;
}

namespace map {

// What the map view's controller uses of the app: the position source its position marker shows, and
// the app's notices (its return to the foreground). Made by the owner of the map's screen and handed
// to LumraMapView, which hands it to the controller it makes; both services must outlive it.
class MapViewServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Handed in by the screen that shows the map.")

public:
    MapViewServices(backend::LumraLocationManager& locationManager,
                    platform::NotificationCenter& notifications, QObject* parent = nullptr);

    backend::LumraLocationManager& locationManager() const { return m_locationManager; }
    platform::NotificationCenter& notifications() const { return m_notifications; }

private:
    backend::LumraLocationManager& m_locationManager;
    platform::NotificationCenter& m_notifications;
};

} // namespace map
