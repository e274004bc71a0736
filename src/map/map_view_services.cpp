/*
 * Binds the two service references once, at construction; they cannot be pointed elsewhere later,
 * and nothing is called on them here.
 */
#include "map/map_view_services.h"

namespace map {

MapViewServices::MapViewServices(backend::LumraLocationManager& locationManager,
                                 platform::NotificationCenter& notifications, QObject* parent)
    : QObject(parent)
    , m_locationManager(locationManager)
    , m_notifications(notifications)
{
}

} // namespace map
