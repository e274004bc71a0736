#pragma once

#include "model/clearance.h"
#include "model/eta_model.h"
#include "model/opening_hour.h"
#include "model/parking_kinds.h"
#include "model/parking_option.h"

#include <QStringList>

#include <optional>

namespace model {

// A parking facility's details. Only six members are required; every other one falls back to a
// default when it is missing, null or of another kind.
struct POIParking {
    QString name; // "description"
    QString id;
    POIParkingType type = POIParkingType::off_street;
    std::optional<QString> address;     // null reads as ""
    std::optional<QString> suburb;      // null reads as ""
    std::optional<QString> phoneNumber; // null reads as ""
    double lat = 0;
    double lng = 0;
    std::optional<qint64> numOfBays;
    std::optional<qint64> freeBays;
    std::optional<float> cost;
    std::optional<Clearance> clearance;
    ParkingAvailabilityType parkingAvailabilityType = ParkingAvailabilityType::not_provided;
    QList<ParkingOption> parkingOptions;
    QList<OpeningHour> openingHours; // at most one per day kind, in day order
    QStringList goodToKnow;          // amenity names
    std::optional<QString> bookingUrl;
    std::optional<QString> websiteUrl;
    QList<ETAModel> routes; // empty after decoding

    static POIParking fromJson(json::Element value);

    // The details answer's "openingHours", read in its dynamic form: one entry per day kind whose
    // object holds only texts, in day order.
    static QList<OpeningHour> openingHoursFrom(const QVariantMap& days);
};

} // namespace model
