/*
 * Sets the default stay from a single clock reading, so the two dates are exactly 1800 seconds
 * apart.
 */
#include "shell/map_screen/parking_time_store.h"

#include "platform/clock.h"

namespace shell {

ParkingTimeStore::ParkingTimeStore(QObject* parent)
    : QObject(parent)
{
    const QDateTime now = platform::Clock::current().now();
    setStartDate(now);
    setEndDate(now.addSecs(defaultStaySeconds));
}

} // namespace shell
