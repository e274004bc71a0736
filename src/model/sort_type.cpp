/*
 * Ties each sort type to its raw text and title key through one table, indexed by the enumerator's
 * value one way and searched by raw text the other.
 */
#include "model/sort_type.h"

#include "platform/string_table.h"

#include "model/raw_value_table.h"

#include <array>

namespace model {

namespace {

struct Entry {
    const char16_t* raw;
    const char16_t* titleKey;
};

// Rows must stay in enumerator order: sortByLeastEffort has the value 2 and so reads "flat".
constexpr std::array<Entry, 3> entries{{
    {u"time", u"sort_by_fastest"},
    {u"safety", u"sort_by_safest"},
    {u"flat", u"sort_by_least_effort"},
}};

} // namespace

QString rawValue(SortType type)
{
    return QString::fromUtf16(entries[size_t(type)].raw);
}

std::optional<SortType> sortTypeFromRawValue(QStringView text)
{
    return RawValueTable<SortType>::find(entries, &Entry::raw, text);
}

QList<SortType> allSortTypes()
{
    return RawValueTable<SortType>::all(entries.size());
}

QString title(SortType type)
{
    return platform::StringTable::text(QString::fromUtf16(entries[size_t(type)].titleKey));
}

} // namespace model
