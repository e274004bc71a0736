#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace map {

// The kind of content the map shows. The filter chips offer public_transport, cycling and parking.
enum class FilterPOIType { none, cycling, parking, petrol, public_transport };

QString rawValue(FilterPOIType type);
std::optional<FilterPOIType> filterPOITypeFromRawValue(QStringView text);
QList<FilterPOIType> allFilterPOITypes();

} // namespace map
