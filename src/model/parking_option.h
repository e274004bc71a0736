#pragma once

#include "model/price.h"

#include <QStringList>

#include <optional>

namespace model {

// One rate option of a car park.
struct ParkingOption {
    QString name;
    QStringList days;
    std::optional<QString> notes;
    std::optional<QString> startTime;
    std::optional<QString> endTime; // "00:00" means midnight at the end of the day
    QList<Price> prices;            // prices that do not read are dropped

    static ParkingOption fromJson(json::Element value);

    // "07:00 - 19:00", "24hrs" when start and end agree, "" without both.
    QString displayTimes() const;
    // The end for display: "00:00" shows as "24:00".
    QString displayCloseTime() const;

    friend bool operator==(const ParkingOption&, const ParkingOption&) = default;
};

size_t qHash(const ParkingOption& o, size_t seed = 0);

} // namespace model
