#pragma once

#include "model/coordinate.h"
#include "rx/current_value_subject.h"

#include <optional>

namespace backend {

// What a store needs of the device position.
class UserLocationDataSource {
public:
    using OptionalCoordinate = std::optional<model::Coordinate>;

    virtual ~UserLocationDataSource() = default;

    // The latest position, absent when there is none; subscribers get the current value at once.
    virtual const rx::CurrentValueSubject<OptionalCoordinate>& usersLocation() const = 0;
    virtual bool hasLocationPermissions() const = 0;
};

} // namespace backend
