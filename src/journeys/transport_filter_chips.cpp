/*
 * Lets views work with transport modes as raw strings by converting them to and from the model's
 * type. A tap converts the selection, has TransportFilterRules work out the new one and converts
 * that back; drawings and titles come from JourneyTransportTypeDisplay. The object keeps no
 * selection, so the caller must store what tap returns.
 */
#include "journeys/transport_filter_chips.h"

#include "journeys/journey_transport_type_display.h"
#include "journeys/transport_filter_rules.h"

namespace journeys {

using model::JourneyTransportType;

namespace {

// Raw values that name no mode are dropped, so the result can be shorter than the input.
QList<JourneyTransportType> modes(const QStringList& rawValues)
{
    QList<JourneyTransportType> list;
    for (const QString& raw : rawValues) {
        if (const auto type = model::journeyTransportTypeFromRawValue(raw))
            list.append(*type);
    }
    return list;
}

QStringList rawValues(const QList<JourneyTransportType>& modes)
{
    QStringList list;
    for (const JourneyTransportType mode : modes)
        list.append(model::rawValue(mode));
    return list;
}

} // namespace

TransportFilterChips::TransportFilterChips(QObject* parent)
    : QObject(parent)
{
}

QStringList TransportFilterChips::chips() const
{
    return rawValues(TransportFilterRules::offered());
}

QStringList TransportFilterChips::tap(const QStringList& selection, const QString& mode) const
{
    const auto type = model::journeyTransportTypeFromRawValue(mode);
    // An unknown mode returns the selection exactly as it came, without the filtering that a valid
    // tap applies.
    if (!type)
        return selection;
    return rawValues(TransportFilterRules::tapped(modes(selection), *type));
}

bool TransportFilterChips::isSelected(const QStringList& selection, const QString& mode) const
{
    return selection.contains(mode);
}

QUrl TransportFilterChips::image(const QString& mode) const
{
    const auto type = model::journeyTransportTypeFromRawValue(mode);
    if (!type)
        return QUrl();
    const auto image = JourneyTransportTypeDisplay::image(*type);
    return image ? image->url() : QUrl();
}

QString TransportFilterChips::title(const QString& mode) const
{
    const auto type = model::journeyTransportTypeFromRawValue(mode);
    return type ? JourneyTransportTypeDisplay::filterTitle(*type) : QString();
}

} // namespace journeys
