#pragma once

#include "map/base_point_annotation.h"
#include "model/decoding_error.h"
#include "model/point_of_interest_type.h"
#include "model/region_answer.h"

#include <QList>
#include <QString>

#include <memory>

namespace map {

class PointOfInterestAnnotation;
using PointOfInterestAnnotationPtr = std::shared_ptr<PointOfInterestAnnotation>;

// A public-transport stop on the map. Its point annotation's id is the stop's backend id, so a stop
// selected before a refresh equals its new marker.
class PointOfInterestAnnotation : public BasePointAnnotation {
public:
    // Placed at 0, 0 until the caller sets the real position; both flags false.
    PointOfInterestAnnotation(model::PointOfInterestType type, const QString& pointID);

    model::PointOfInterestType type() const { return m_type; }
    const QString& pointID() const { return m_pointID; }

    // One of the user's favourite stops; the stop layers draw its favourite icon.
    bool isFavourited() const { return m_isFavourited; }
    void setIsFavourited(bool value) { m_isFavourited = value; }
    // Being saved as a favourite in the favourite editor; drawn as a favourite too.
    bool isOnEditing() const { return m_isOnEditing; }
    void setIsOnEditing(bool value) { m_isOnEditing = value; }
    // The stop's name as the answer gives it, for what a screen reader says of its marker; may be empty.
    const QString& name() const { return m_name; }
    void setName(const QString& value) { m_name = value; }

    // The markers of a stop answer (a GeoJSON feature collection) in feature order; never fails. Stops
    // that share a position within one answer are stacked 0.0002 degrees northwards each. A feature
    // without the text "type" and "id" ends the reading, an unknown kind is left out with a console line,
    // a feature that is no point is left out silently.
    static QList<PointOfInterestAnnotationPtr> pointAnnotationsFromData(const model::StopsAnswer& answer);
    // The markers of an answer that did not parse: none, and a console line saying why.
    static QList<PointOfInterestAnnotationPtr> unreadableAnswer(const model::DecodingError& error);

private:
    model::PointOfInterestType m_type;
    QString m_pointID;
    bool m_isFavourited = false;
    bool m_isOnEditing = false;
    QString m_name;
};

} // namespace map
