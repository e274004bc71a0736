/*
 * Adds positions to a location batch and converts batches to and from the form kept in the user
 * defaults. trackLocation grows the batch as guidance runs, toStored turns it into plain variant
 * maps and lists, and fromStored rebuilds it, checking the type of each field first. The keys
 * written by toStored must match those read by fromStored, or stored batches are lost on loading.
 */
#include "guidance/location_batch_record.h"

#include "model/wire_date.h"

#include <QJsonArray>
#include <QJsonValue>

namespace guidance {

// Leaves mainRouteId untouched; the caller's batch must already carry it.
void LocationBatchRecord::trackLocation(model::LocationBatch& batch, const QString& routeId,
                                        qint64 reRouteIndex, const model::Direction& direction,
                                        const std::optional<model::Coordinate>& position,
                                        const QDateTime& now, const QTimeZone& zone)
{
    // Set before the position check, so the batch takes on the current route even when no position
    // is added.
    batch.routeId = routeId;
    batch.reRouteIndex = reRouteIndex;
    // A negative accuracy marks a position that is not recorded.
    if (!position || position->horizontalAccuracy < 0)
        return;
    const QJsonObject location{{QStringLiteral("latitude"), position->latitude},
                               {QStringLiteral("longitude"), position->longitude},
                               {QStringLiteral("gpsQualityHdop"), position->horizontalAccuracy}};
    // Any speed that is not positive is written as 0.0, so -1 never reaches the record.
    batch.locations.append(QJsonObject{
        {QStringLiteral("recordedTimestamp"), model::WireDate::format(now, zone)},
        {QStringLiteral("location"), location},
        {QStringLiteral("speedAverageKph"), position->speed > 0 ? position->speed : 0.0},
        {QStringLiteral("currentDirectionStep"), direction.toJson()},
    });
}

QVariantMap LocationBatchRecord::toStored(const model::LocationBatch& batch)
{
    QVariantList locations;
    for (const QJsonObject& location : batch.locations)
        locations.append(location.toVariantMap());
    return QVariantMap{{QStringLiteral("mainRouteId"), batch.mainRouteId},
                       {QStringLiteral("routeId"), batch.routeId},
                       {QStringLiteral("reRouteIndex"), batch.reRouteIndex},
                       {QStringLiteral("locations"), locations}};
}

namespace {

bool isText(const QVariant& v)
{
    // Compares the exact type because QVariant would otherwise convert a number to text without
    // complaint.
    return v.typeId() == QMetaType::QString;
}

std::optional<qint64> integer(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return v.toLongLong();
    case QMetaType::Double: {
        // A settings file may give a whole number back as a double.
        const double d = v.toDouble();
        // Only whole numbers survive the round trip: 3.0 gives 3, while 3.5 is refused and not cut
        // to 3.
        if (d == double(qint64(d)))
            return qint64(d);
        return std::nullopt;
    }
    default:
        return std::nullopt;
    }
}

} // namespace

// All or nothing: a wrong type anywhere gives nullopt, so a caller never gets a half-restored
// batch.
std::optional<model::LocationBatch> LocationBatchRecord::fromStored(const QVariant& stored)
{
    if (stored.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap map = stored.toMap();
    const QVariant mainRouteId = map.value(QStringLiteral("mainRouteId"));
    const QVariant routeId = map.value(QStringLiteral("routeId"));
    const auto index = integer(map.value(QStringLiteral("reRouteIndex")));
    const QVariant locations = map.value(QStringLiteral("locations"));
    // A missing key yields an invalid QVariant, which fails these type checks just as a wrong type
    // does.
    if (!isText(mainRouteId) || !isText(routeId) || !index || locations.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    model::LocationBatch batch{mainRouteId.toString(), routeId.toString(), *index, {}};
    for (const QVariant& location : locations.toList()) {
        // One malformed location rejects the whole batch, including the locations already read.
        if (location.typeId() != QMetaType::QVariantMap)
            return std::nullopt;
        batch.locations.append(QJsonObject::fromVariantMap(location.toMap()));
    }
    return batch;
}

} // namespace guidance
