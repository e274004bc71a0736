#pragma once

#include "mapkit/point_annotation.h"

#include <QString>

#include <memory>
#include <optional>

namespace map {

// The base of every map marker: one point annotation of the map. A marker is a shared object (the
// store, the map view and the card coordinator hold the same one, as std::shared_ptr), and two markers
// are equal exactly when their point annotations have the same id, whatever their classes and
// positions.
class BasePointAnnotation {
public:
    // The point annotation gets the id, or a new UUID when none is given, and stands at the coordinate.
    BasePointAnnotation(const std::optional<QString>& id, mapkit::LatLng coordinate);
    virtual ~BasePointAnnotation();
    BasePointAnnotation(const BasePointAnnotation&) = delete;
    BasePointAnnotation& operator=(const BasePointAnnotation&) = delete;

    const mapkit::PointAnnotation& pointAnnotation() const { return m_pointAnnotation; }
    mapkit::PointAnnotation& pointAnnotation() { return m_pointAnnotation; }
    void setPointAnnotation(const mapkit::PointAnnotation& annotation) { m_pointAnnotation = annotation; }

    // "<latitude>,<longitude>" in shortest decimals (-37.8,144.97); the clustered parking source's
    // feature identifier of a car park.
    virtual QString reuseIdentifier() const;
    // Moves the marker's point.
    virtual void updatePointCoordinate(mapkit::LatLng coordinate);

    friend bool operator==(const BasePointAnnotation& a, const BasePointAnnotation& b)
    {
        return a.m_pointAnnotation.id() == b.m_pointAnnotation.id();
    }

private:
    mapkit::PointAnnotation m_pointAnnotation;
};

// Marker equality through the shared handles the lists hold; an absent marker equals only another.
inline bool sameMarker(const BasePointAnnotation* a, const BasePointAnnotation* b)
{
    return a && b ? *a == *b : a == b;
}

} // namespace map
