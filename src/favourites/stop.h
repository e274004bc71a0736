#pragma once

#include <QJsonObject>
#include <QString>

namespace favourites {

// One chosen route of a favourite stop (it names a route, not a stop).
struct Stop {
    QString id;

    QJsonObject toJson() const { return QJsonObject{{QStringLiteral("id"), id}}; }

    friend bool operator==(const Stop&, const Stop&) = default;
};

} // namespace favourites
