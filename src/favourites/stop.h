#pragma once

#include "model/json_reader.h"

#include <QJsonObject>
#include <QString>

namespace favourites {

// One chosen route of a favourite stop (it names a route, not a stop).
struct Stop {
    QString id;

    // {"id"}
    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("id"), id}}; }
    static Stop fromJson(model::json::Element value)
    {
        return {model::json::readValue<model::json::Object>(value).required<QString>("id")};
    }

    friend bool operator==(const Stop&, const Stop&) = default;
};

} // namespace favourites
