#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace model {

// The kinds of day of a car park's opening hours; their order is the order of the list.
enum class OpeningHourType { mon, tue, wed, thu, fri, sat, sun, holiday, other };

QString rawValue(OpeningHourType type);
std::optional<OpeningHourType> openingHourTypeFromRawValue(QStringView text);
QList<OpeningHourType> allOpeningHourTypes();
// The day's name from the string table ("day_in_week_monday" ... "day_in_week_other").
QString displayText(OpeningHourType type);

} // namespace model
