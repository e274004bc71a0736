#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace model {

// The kind of a journey, also the planner's mode filter.
enum class JourneyTransportType { all, publicTransport, walk, cycle, drive, unknown };

QString rawValue(JourneyTransportType type);
std::optional<JourneyTransportType> journeyTransportTypeFromRawValue(QStringView text);
QList<JourneyTransportType> allJourneyTransportTypes();
// "public_transport,walk,bicycle,road"
QString allTypesQueryParameter();

} // namespace model
