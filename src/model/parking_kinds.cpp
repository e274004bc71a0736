/*
 * Converts four parking enums to and from their raw texts and lists their values. Each enum has
 * one constant table, and the overloads and named functions below only pass the call to the table
 * of their type. Looking up a text and listing the values go on to RawValueTable.
 */
#include "model/parking_kinds.h"

#include "model/raw_value_table.h"

#include <array>

namespace model {

namespace {

// Binds the texts to one enum type, so that a value of another enum can't be looked up in the
// wrong table.
template <class E, size_t N>
struct Table {
    std::array<const char16_t*, N> raws;

    // The enumerator's number is used as the index with no range check, so the value must be below
    // N.
    QString raw(E value) const { return QString::fromUtf16(raws[size_t(value)]); }
    std::optional<E> find(QStringView text) const { return RawValueTable<E>::find(raws, text); }
    QList<E> all() const { return RawValueTable<E>::all(N); }
};

// The position of a text is its enumerator's number: in offStreet, value 1 gives
// "rateAndVacancies". A new enumerator needs its text at the same position and a larger N, which
// is also the count that all() passes on.
constexpr Table<POIParkingType, 2> parkingTypes{{u"on_street", u"off_street"}};
constexpr Table<ParkingAvailabilityType, 3> availabilities{{u"vacancies", u"full", u"not_provided"}};
constexpr Table<OffStreetParking, 4> offStreet{{u"rate", u"rateAndVacancies", u"notprovided", u"closed"}};
constexpr Table<OnStreetParking, 3> onStreet{{u"availabilityLikely", u"busy", u"notprovidedOnStreet"}};

} // namespace

QString rawValue(POIParkingType value)
{
    return parkingTypes.raw(value);
}
QString rawValue(ParkingAvailabilityType value)
{
    return availabilities.raw(value);
}
QString rawValue(OffStreetParking value)
{
    return offStreet.raw(value);
}
QString rawValue(OnStreetParking value)
{
    return onStreet.raw(value);
}

std::optional<POIParkingType> poiParkingTypeFromRawValue(QStringView text)
{
    return parkingTypes.find(text);
}
std::optional<ParkingAvailabilityType> parkingAvailabilityTypeFromRawValue(QStringView text)
{
    return availabilities.find(text);
}
std::optional<OffStreetParking> offStreetParkingFromRawValue(QStringView text)
{
    return offStreet.find(text);
}
std::optional<OnStreetParking> onStreetParkingFromRawValue(QStringView text)
{
    return onStreet.find(text);
}

QList<POIParkingType> allPOIParkingTypes()
{
    return parkingTypes.all();
}
QList<ParkingAvailabilityType> allParkingAvailabilityTypes()
{
    return availabilities.all();
}
QList<OffStreetParking> allOffStreetParkings()
{
    return offStreet.all();
}
QList<OnStreetParking> allOnStreetParkings()
{
    return onStreet.all();
}

} // namespace model
