#pragma once

#include "kit/dynamic_color.h"
#include "map/base_point_annotation.h"
#include "map/feature_type.h"
#include "mapkit/feature.h"
#include "model/decoding_error.h"
#include "model/parking_kinds.h"
#include "model/poi_parking_item.h"
#include "model/region_answer.h"

#include <QDateTime>
#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

namespace map {

class POIParkingAnnotation;
using POIParkingAnnotationPtr = std::shared_ptr<POIParkingAnnotation>;

// The drawn marker of one parking item of the visible area (model::POIParkingItem): its point
// annotation's id is pointID and it stands at the item's point, with the item's spoken name.
class POIParkingAnnotation : public BasePointAnnotation, public model::POIParkingItem {
public:
    // Every other field at its default; placed at 0, 0.
    POIParkingAnnotation(model::POIParkingType type, const QString& pointID);
    // The item's marker, unnamed: the caller sets its spoken name.
    explicit POIParkingAnnotation(model::POIParkingItem&& item);

    // The car park's icon state for the planned stay.
    model::OffStreetParking parkingAvailabilityTypeV2 = model::OffStreetParking::notprovided;

    // Keeps the item's point with the marker's.
    void updatePointCoordinate(mapkit::LatLng coordinate) override;

    // The markers of a parking answer in answer order, each with its icon state for the stay
    // [startDate, endDate] at `now` and its spoken name; what is read is model::POIParkingItem's.
    static QList<POIParkingAnnotationPtr> pOIParkingFromData(const model::ParkingAnswer& answer,
                                                             const QList<QPointF>& visiblePolygon,
                                                             const QDateTime& startDate,
                                                             const QDateTime& endDate, const QDateTime& now);
    // The items of an answer that did not parse: none, and a console line saying why.
    static QList<POIParkingAnnotationPtr> unreadableAnswer(const model::DecodingError& error);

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
};

} // namespace map
