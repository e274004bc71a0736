#pragma once

#include "model/launch_configuration.h"

#include <optional>

namespace backend {

// The feature switches of the launch configuration, off while there is none.
class FeaturesConfiguration {
public:
    virtual ~FeaturesConfiguration() = default;
    virtual bool isParkingEnabled() const = 0;
    virtual bool isTurnByTurnEnabled() const = 0;
    virtual bool isFavouritesEnabled() const = 0;
    virtual bool isOffersAndDiscountsEnabled() const = 0;
    // Guidance settings; absent fields take guidance's built-in values.
    virtual std::optional<model::LaunchConfiguration::TurnByTurn> turnByTurn() const = 0;
};

} // namespace backend
