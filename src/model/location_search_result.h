#pragma once

#include "model/geometry.h"

#include <QString>

#include <optional>

namespace model {

// Anything that can be a journey's origin or destination: a place result, the user's position, a
// favourite. Held as std::shared_ptr<const LocationSearchResult>.
class LocationSearchResult {
public:
    virtual ~LocationSearchResult() = default;

    virtual QString id() const = 0;
    virtual Geometry geometry() const = 0;
    virtual QString name() const = 0;
    virtual std::optional<QString> address() const = 0;
};

} // namespace model
