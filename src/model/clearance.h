/*
 * A height limit as a plain value that can be compared, hashed and decoded from JSON.
 */
#pragma once

#include "model/json_reader.h"

#include <QHashFunctions>

namespace model {

// A car park's vehicle height limit.
struct Clearance {
    QString type;
    double height = 0;

    static Clearance fromJson(json::Element value);

    friend bool operator==(const Clearance&, const Clearance&) = default;
};

inline size_t qHash(const Clearance& c, size_t seed = 0)
{
    // Adding 0.0 turns -0.0 into 0.0, since the two compare equal.
    return qHashMulti(seed, c.type, c.height + 0.0);
}

} // namespace model
