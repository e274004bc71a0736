#pragma once

#include <QDateTime>
#include <QString>

namespace parking {

// A stay time as a parking request carries it in its query: the request-time text in the device's
// zone, percent-encoded with "+" encoded too, and that as "%2b".
QString parkingRequestTimeText(const QDateTime& date);

} // namespace parking
