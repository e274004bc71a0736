#pragma once

#include "model/json_reader.h"

#include <QJsonObject>

#include <optional>

namespace model {

// What is left of the journey from a step's point.
struct Remaining {
    std::optional<double> distanceMeters; // a text on the wire, a number when written back
    std::optional<qint64> timeInSec;      // from "time"; 0 when it does not read as "HH:mm:ss"
    std::optional<QString> time;

    static Remaining fromJson(json::Element value);
    QJsonObject toJson() const;

    // "HH:mm:ss" (hour 0 to 23) as seconds.
    static std::optional<qint64> secondsOfTime(QStringView text);

    friend bool operator==(const Remaining&, const Remaining&) = default;
};

size_t qHash(const Remaining& r, size_t seed = 0);

} // namespace model
