#pragma once

#include <QDateTime>
#include <QTimeZone>

namespace model {

// A backend timestamp with the zone the screens show it in: the device's zone when it was decoded,
// whatever offset the wire text carried.
struct DateTimeZone {
    QDateTime date;
    QTimeZone timeZone;
};

} // namespace model
