#pragma once

#include "kit/dynamic_color.h"
#include "map/base_point_annotation.h"
#include "map/feature_type.h"
#include "mapkit/feature.h"
#include "model/decoding_error.h"
#include "model/eta_model.h"
#include "model/opening_hour.h"
#include "model/parking_kinds.h"
#include "model/region_answer.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

namespace map {

class POIParkingAnnotation;
using POIParkingAnnotationPtr = std::shared_ptr<POIParkingAnnotation>;

// One parking item of the visible area: an off-street car park (a point of the clustered parking
// source) or an on-street stretch (a street line or area). Its point annotation's id is pointID,
// "<type>_<facility id>", and it stands at the item's representative point.
class POIParkingAnnotation : public BasePointAnnotation {
public:
    // Every other field at its default; placed at 0, 0.
    POIParkingAnnotation(model::POIParkingType type, const QString& pointID);

    model::POIParkingType type() const { return m_type; }
    const QString& pointID() const { return m_pointID; }

    model::ParkingAvailabilityType parkingAvailabilityType = model::ParkingAvailabilityType::not_provided;
    // The car park's icon state for the planned stay.
    model::OffStreetParking parkingAvailabilityTypeV2 = model::OffStreetParking::notprovided;
    QString address;
    QString suburb;
    float cost = -1; // the planned stay's price; -1 means none
    float originCost = -1;
    QString detailUrl;
    qint64 freeBays = -1; // -1 means not given
    QString name;
    qint64 numOfBays = -1;
    QString propertyIdentifier;
    QList<model::OpeningHour> openingHours;                                  // mon ... sun, holiday, other
    bool isMultiline = false;                                                // the geometry is an area
    std::optional<QList<QList<mapkit::LatLng>>> multiPolygonPoints;          // lines
    std::optional<QList<QList<QList<mapkit::LatLng>>>> multiPolygonPoints3D; // polygons of rings
    std::optional<model::ETAModel> eta;

    // The items of a parking answer in answer order, each with its icon state for the stay [startDate,
    // endDate] at `now`. Point features outside a visible polygon of more than three points are left out; a
    // feature without a text "type" and "id" or a known "parking-availability" ends the reading (the
    // items read so far are returned). Never fails.
    static QList<POIParkingAnnotationPtr> pOIParkingFromData(const model::ParkingAnswer& answer,
                                                             const QList<QPointF>& visiblePolygon,
                                                             const QDateTime& startDate,
                                                             const QDateTime& endDate, const QDateTime& now);
    // The items of an answer that did not parse: none, and a console line saying why.
    static QList<POIParkingAnnotationPtr> unreadableAnswer(const model::DecodingError& error);
    // The days of an "opening-hours" object, in day order, that have text "openTime" and "closeTime".
    static QList<model::OpeningHour> parseOpenHours(simdjson::dom::object hours);
    // rate when the car park is open for the whole stay, else closed; the price is not consulted.
    static model::OffStreetParking parseIconType(const QList<model::OpeningHour>& openingHours, float cost,
                                                 const QDateTime& startDate, const QDateTime& endDate,
                                                 const QDateTime& now);

    // This car park as a feature of the clustered parking source: no identifier, its point, and the
    // properties the parking layers draw. The colours are resolved for the given appearance.
    mapkit::Feature featureFromPointAnnotation(const QString& propIdentifier, const QString& type,
                                               const QString& pointID, const QString& note,
                                               const QString& freebaysNote, FeatureType featureType,
                                               kit::Appearance appearance = kit::Appearance::light) const;
    // The same with the id and the note as values made beforehand (a JsonTextBlock's are made without
    // allocating); the note's text decides its size.
    mapkit::Feature featureFromPointAnnotation(const QString& propIdentifier, const QString& type,
                                               const QJsonValue& pointID, const QString& note,
                                               const QJsonValue& noteValue, const QString& freebaysNote,
                                               FeatureType featureType, kit::Appearance appearance) const;

    // Whether the item is drawn alike: the same id, availability, icon state, price and geometry.
    bool drawsLike(const POIParkingAnnotation& other) const;
    // Whether a new parking answer would draw exactly what the previous one drew: the same items, each
    // drawn alike. An identical answer needs no redraw; any changed price, state or shape does.
    // The characters a reader sees in a price note (grapheme clusters): short notes are drawn larger.
    static qsizetype noteCharacterCount(const QString& note);
    static bool sameDrawnContent(const QList<POIParkingAnnotationPtr>& previous,
                                 const QList<POIParkingAnnotationPtr>& next);

private:
    model::POIParkingType m_type;
    QString m_pointID;
};

} // namespace map
