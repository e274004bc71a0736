#pragma once

#include "mapkit/map_types.h"
#include "model/decoding_error.h"
#include "model/eta_model.h"
#include "model/opening_hour.h"
#include "model/parking_kinds.h"
#include "model/region_answer.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace model {

// One parking item of the visible area as the answer gives it: an off-street car park (a point) or an
// on-street stretch (a street line or area), identified by pointID, "<type>_<facility id>".
class POIParkingItem {
public:
    // Every other field at its default; placed at 0, 0.
    POIParkingItem(POIParkingType type, const QString& pointID);

    POIParkingType type() const { return m_type; }
    const QString& pointID() const { return m_pointID; }

    ParkingAvailabilityType parkingAvailabilityType = ParkingAvailabilityType::not_provided;
    QString address;
    QString suburb;
    float cost = -1; // the planned stay's price; -1 means none
    float originCost = -1;
    QString detailUrl;
    qint64 freeBays = -1; // -1 means not given
    QString name;
    qint64 numOfBays = -1;
    QString propertyIdentifier;
    QList<OpeningHour> openingHours; // mon ... sun, holiday, other
    bool hasOpeningHours = false;    // the answer gives "opening-hours", even with no day in it
    bool isMultiline = false;        // the geometry is an area
    std::optional<QList<QList<mapkit::LatLng>>> multiPolygonPoints;          // lines
    std::optional<QList<QList<QList<mapkit::LatLng>>>> multiPolygonPoints3D; // polygons of rings
    mapkit::LatLng point{0, 0}; // where its marker stands: the point, or the mean of the positions
    std::optional<ETAModel> eta;

    // The items of a parking answer in answer order. Point features outside a visible polygon of more
    // than three points are left out; a feature without a text "type" and "id" or a known
    // "parking-availability" ends the reading (the items read so far are returned). Items of equal
    // opening hours share one list. Never fails.
    static QList<POIParkingItem> pOIParkingFromData(const ParkingAnswer& answer,
                                                    const QList<QPointF>& visiblePolygon);
    // What a reader hands on for each item: the item and, when the reader was given words for the
    // kinds, its spoken name "<kind word>, <name>" for a named item (else a null text).
    using Take = std::function<void(POIParkingItem&& item, QString&& spokenName)>;
    // pOIParkingFromData, handing each item to take as it is read; with kindWords (by type), the
    // spoken names are made in one allocation with the item's own texts. take keeps each item's
    // pointID at least until the reading ends: the reader's set of ids refers to it.
    static void readItems(const ParkingAnswer& answer, const QList<QPointF>& visiblePolygon,
                          const std::array<QString, 2>* kindWords, const Take& take);
    // The console line for an answer that did not parse.
    static void printUnreadable(const DecodingError& error);
    // The days of an "opening-hours" object, in day order, that have text "openTime" and "closeTime".
    static QList<OpeningHour> parseOpenHours(simdjson::dom::object hours);
    // rate when the car park is open for the whole stay, else closed; the price is not consulted.
    static OffStreetParking parseIconType(const QList<OpeningHour>& openingHours, float cost,
                                          const QDateTime& startDate, const QDateTime& endDate,
                                          const QDateTime& now);

private:
    POIParkingType m_type;
    QString m_pointID;
};

} // namespace model
