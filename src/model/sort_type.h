#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace model {

// The sort order of a journey search.
enum class SortType { sortByFastest, sortBySafest, sortByLeastEffort };

// "time", "safety", "flat"
QString rawValue(SortType type);
std::optional<SortType> sortTypeFromRawValue(QStringView text);
QList<SortType> allSortTypes();
// The localised title ("sort_by_fastest", "sort_by_safest", "sort_by_least_effort").
QString title(SortType type);

} // namespace model
