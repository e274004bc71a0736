#include "model/journey_transport_type.h"

#include <QStringList>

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

} // namespace

QString rawValue(JourneyTransportType type)
{
    return QString::fromUtf16(entries[size_t(type)].raw);
}

std::optional<JourneyTransportType> journeyTransportTypeFromRawValue(QStringView text)
{
    for (const auto& e : entries) {
        if (text == QStringView(e.raw))
            return e.type;
    }
    return std::nullopt;
}

QList<JourneyTransportType> allJourneyTransportTypes()
{
    QList<JourneyTransportType> all;
    for (const auto& e : entries)
        all.append(e.type);
    return all;
}

QString allTypesQueryParameter()
{
    QStringList parts;
    for (JourneyTransportType t : allJourneyTransportTypes()) {
        if (t != JourneyTransportType::all && t != JourneyTransportType::unknown)
            parts.append(rawValue(t));
    }
    return parts.join(QLatin1Char(','));
}

} // namespace model
