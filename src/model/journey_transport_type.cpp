/*
 * Maps journey transport types to their wire words through one table, indexed by enum value in one
 * direction and searched in the other. The same table's size and words feed the list of types and
 * the query parameter.
 */
#include "model/journey_transport_type.h"

#include <QStringList>

#include "model/raw_value_table.h"

#include <array>

namespace model {

namespace {

struct Entry {
    JourneyTransportType type;
    const char16_t* raw;
};

constexpr std::array<Entry, 6> entries{{
    {JourneyTransportType::all, u"all"},
    {JourneyTransportType::publicTransport, u"public_transport"},
    {JourneyTransportType::walk, u"walk"},
    {JourneyTransportType::cycle, u"bicycle"},
    {JourneyTransportType::drive, u"road"},
    {JourneyTransportType::unknown, u"unknown"},
}};
// Rows must stand in enum order, since rawValue() uses the type as an index.
static_assert(RawValueTable<JourneyTransportType>::inOrder(entries));

} // namespace

QString rawValue(JourneyTransportType type)
{
    return QString::fromUtf16(entries[size_t(type)].raw);
}

std::optional<JourneyTransportType> journeyTransportTypeFromRawValue(QStringView text)
{
    return RawValueTable<JourneyTransportType>::find(entries, &Entry::raw, text);
}

QList<JourneyTransportType> allJourneyTransportTypes()
{
    return RawValueTable<JourneyTransportType>::all(entries.size());
}

QString allTypesQueryParameter()
{
    QStringList parts;
    for (JourneyTransportType t : allJourneyTransportTypes()) {
        // These two name no single mode to ask for, so they are left out; the rest keep the enum's
        // order.
        if (t != JourneyTransportType::all && t != JourneyTransportType::unknown)
            parts.append(rawValue(t));
    }
    return parts.join(QLatin1Char(','));
}

} // namespace model
