#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

namespace model {

// The positions recorded in one guidance session. Each breadcrumb is a JSON object with
// "recordedTimestamp", "location", "speedAverageKph" and "currentDirectionStep".
struct LocationBatch {
    QString mainRouteId;
    QString routeId;
    qint64 reRouteIndex = 0;
    QList<QJsonObject> locations;
};

} // namespace model
