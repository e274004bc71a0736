/*
 * Lists the two choices and gives each its display title, by looking up a text key in the string
 * table and capitalising what it finds. A value other than departAt takes the arrival text.
 */
#include "model/date_selection_type.h"

#include "model/localized_text.h"
#include "platform/string_table.h"

namespace model {

QList<DateSelectionType> allDateSelectionTypes()
{
    return {DateSelectionType::departAt, DateSelectionType::arriveBy};
}

QString title(DateSelectionType type)
{
    const QString key = type == DateSelectionType::departAt ? QStringLiteral("journey_depart_at")
                                                            : QStringLiteral("journey_arrive_by");
    return LocalizedText::capitalized(platform::StringTable::text(key));
}

} // namespace model
