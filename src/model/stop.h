#pragma once

#include "model/json_reader.h"

#include <QJsonObject>
#include <QString>

namespace model {

// One chosen route of a favourite stop (it names a route, not a stop).
struct Stop {
    QString id;

    // {"id"}
    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("id"), id}}; }
    static Stop fromJson(json::Element value)
    {
        return {json::readValue<json::Object>(value).required<QString>("id")};
    }

    friend bool operator==(const Stop&, const Stop&) = default;
};

} // namespace model
