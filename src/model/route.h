#pragma once

#include "model/json_reader.h"

#include <QHashFunctions>
#include <QJsonObject>

namespace model {

// One public-transport line.
struct Route {
    QString id;
    QString name;
    QString hexColor; // as sent, unchecked
    bool nightService = false;

    static Route fromJson(json::Element value);
    // {"id", "name", "color", "nightService"}
    QJsonObject toJson() const;

    friend bool operator==(const Route&, const Route&) = default;
};

inline size_t qHash(const Route& r, size_t seed = 0)
{
    return qHashMulti(seed, r.id, r.name, r.hexColor, r.nightService);
}

} // namespace model
