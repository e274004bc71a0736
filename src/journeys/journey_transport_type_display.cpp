/*
 * Gives the icon and the filter title for a transport type. Both lookups are switches that list
 * each type and have no default, so a compiler that warns about unhandled enum values can point to
 * them when a type is added.
 */
#include "journeys/journey_transport_type_display.h"

#include "kit/localized_string.h"

namespace journeys {

using model::JourneyTransportType;

std::optional<kit::ImageAsset> JourneyTransportTypeDisplay::image(JourneyTransportType type)
{
    switch (type) {
    case JourneyTransportType::publicTransport:
        return kit::ImageAsset::named(QStringLiteral("Train_Icon"));
    case JourneyTransportType::walk:
        return kit::ImageAsset::named(QStringLiteral("Walk_Icon"));
    case JourneyTransportType::cycle:
        return kit::ImageAsset::named(QStringLiteral("Cycle_Icon"));
    case JourneyTransportType::drive:
        return kit::ImageAsset::named(QStringLiteral("Car_Icon"));
    case JourneyTransportType::all:
    case JourneyTransportType::unknown:
        // These two have no icon, so callers must be ready for an empty result.
        break;
    }
    return std::nullopt;
}

QString JourneyTransportTypeDisplay::filterTitle(JourneyTransportType type)
{
    using Titles = kit::LocalizedString::Map::FilterTransport;
    switch (type) {
    case JourneyTransportType::all:
        return Titles::all();
    case JourneyTransportType::publicTransport:
        return Titles::public_trans();
    case JourneyTransportType::walk:
        return Titles::walk();
    case JourneyTransportType::cycle:
        return Titles::bike();
    case JourneyTransportType::drive:
        return Titles::car();
    case JourneyTransportType::unknown:
        // Only unknown lacks a title, since `all` has one here though it has no icon; the caller
        // gets an empty string.
        break;
    }
    return QString();
}

} // namespace journeys
