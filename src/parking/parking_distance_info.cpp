/*
 * Builds the line's values from the chosen place, the selected car park's marker and whether the
 * user is located. The chosen place wins over the user's position, and that one choice sets the
 * wording, the transport type and whether the walking time is added.
 */
#include "parking/parking_distance_info.h"

#include "kit/localized_string.h"

namespace parking {

ParkingETAInfo makeParkingDistanceInfo(const std::shared_ptr<const model::LocationSearchResult>& chosenPlace,
                                       const map::POIParkingAnnotationPtr& carPark, bool isUserLocated)
{
    ParkingETAInfo info;
    QString from;
    if (chosenPlace) {
        from = kit::LocalizedString::Shared::from() + QLatin1Char(' ') + chosenPlace->name();
        info.nearbyDestination = true;
    } else if (isUserLocated) {
        from = kit::LocalizedString::NewParking::moving_from_current_location();
    }
    // A missing price is -1, so a price of 0 stays distinct from none; the distance below follows
    // the same rule.
    info.cost = carPark ? carPark->cost : -1.0f;
    info.transportType = info.nearbyDestination ? model::JourneyLegType::walk : model::JourneyLegType::drive;
    const std::optional<model::ETAModel> eta = carPark ? carPark->eta : std::nullopt;
    info.distance = eta && eta->distance ? double(*eta->distance) : -1.0;
    const QString drivingText = eta ? eta->etaText(model::JourneyLegType::drive) : QString();
    const QString walkingText = eta ? eta->etaText(model::JourneyLegType::walk) : QString();
    // The driving text ends in a blank of its own; the walking text is used as it is.
    info.text = drivingText.trimmed() + QLatin1Char(' ') + from;
    if (info.nearbyDestination)
        info.text += QStringLiteral(" \u2022 ") + walkingText;
    return info;
}

} // namespace parking
