#pragma once

#include "model/json_reader.h"

#include <QHashFunctions>

namespace model {

// One labelled price of a rate option.
struct Price {
    QString label;
    float price = 0;

    static Price fromJson(json::Element value);

    friend bool operator==(const Price&, const Price&) = default;
};

inline size_t qHash(const Price& p, size_t seed = 0)
{
    return qHashMulti(seed, p.label, p.price + 0.0f);
}

} // namespace model
