#pragma once

#include <QList>
#include <QString>

namespace model {

// Whether a journey's chosen time is when it leaves or when it arrives.
enum class DateSelectionType { departAt, arriveBy };

QList<DateSelectionType> allDateSelectionTypes();
// The capitalised "journey_depart_at" or "journey_arrive_by" text.
QString title(DateSelectionType type);

} // namespace model
