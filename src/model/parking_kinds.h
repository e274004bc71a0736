/*
 * Gives four parking enums their raw texts, lookups from those texts and lists of values. The
 * lookups return an optional, so the caller decides what unknown text means: POIParking requires a
 * known type but reads an unknown availability as not_provided. POIParkingType's numbers also
 * serve as bit positions and array indexes in poi_parking_item.cpp, so its order matters there.
 */
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace model {

// The kinds of a parking facility, its reported availability and the map symbol states.
enum class POIParkingType { on_street, off_street };
enum class ParkingAvailabilityType { vacancies, full, not_provided };
enum class OffStreetParking { rate, rateAndVacancies, notprovided, closed };
enum class OnStreetParking { availabilityLikely, busy, notprovidedOnStreet };

QString rawValue(POIParkingType value);
QString rawValue(ParkingAvailabilityType value);
QString rawValue(OffStreetParking value);
QString rawValue(OnStreetParking value);

std::optional<POIParkingType> poiParkingTypeFromRawValue(QStringView text);
std::optional<ParkingAvailabilityType> parkingAvailabilityTypeFromRawValue(QStringView text);
std::optional<OffStreetParking> offStreetParkingFromRawValue(QStringView text);
std::optional<OnStreetParking> onStreetParkingFromRawValue(QStringView text);

QList<POIParkingType> allPOIParkingTypes();
QList<ParkingAvailabilityType> allParkingAvailabilityTypes();
QList<OffStreetParking> allOffStreetParkings();
QList<OnStreetParking> allOnStreetParkings();

} // namespace model
