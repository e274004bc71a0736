#pragma once

// What the map screen's tests stand in for: a map backend that never answers, a location a test sets,
// and the launch configuration's switches. Header-only.

#include "backend/features_configuration.h"
#include "backend/map_data_source.h"
#include "backend/poi_query_tolerance_configuration.h"
#include "backend/user_location_data_source.h"
#include "backend/zoom_level_configuration.h"
#include "rx/current_value_subject.h"

#include <optional>

namespace testsupport {

// The map's queries never answer.
class NoMapData final : public backend::MapDataSource {
public:
    rx::Publisher<model::StopsAnswer, backend::BackendError>
    fetchPointsOfInterest(const std::optional<QString>&, double, double, qint64, double) override
    {
        return {};
    }
    rx::Publisher<model::ParkingAnswer, backend::BackendError>
    fetchPOIParking(const std::optional<QString>&, const std::optional<QString>&, double, double, qint64,
                    const backend::LumraApi::Bounds&, double, double) override
    {
        return {};
    }
};

class FakeLocation final : public backend::UserLocationDataSource {
public:
    rx::CurrentValueSubject<OptionalCoordinate> location;

    // Hands out the member itself, not a copy, so this object must outlive whoever keeps the
    // reference.
    const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const override { return location; }
    // Permission stays granted even while the location holds no coordinate.
    bool hasLocationPermissions() const override { return true; }
};

// The launch configuration's switches, as a test sets them.
class FeatureSwitches final : public backend::FeaturesConfiguration,
                              public backend::POIQueryToleranceConfiguration,
                              public backend::ZoomLevelConfiguration {
public:
    bool parkingOn = true;
    bool turnByTurnOn = false;
    bool favouritesOn = false;
    bool offersOn = false;

    bool isParkingEnabled() const override { return parkingOn; }
    bool isTurnByTurnEnabled() const override { return turnByTurnOn; }
    bool isFavouritesEnabled() const override { return favouritesOn; }
    bool isOffersAndDiscountsEnabled() const override { return offersOn; }
    // Stays empty even with turnByTurnOn set, so a caller can see the feature enabled and still
    // get no settings for it.
    std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const override { return std::nullopt; }
    // These figures are fixed, unlike the switches above.
    double searchPaddingPercent() const override { return 0.7; }
    double requeryPaddingTolerancePercent() const override { return 0.7; }
    double defaultZoomLevel() const override { return 14; }
};

} // namespace testsupport
