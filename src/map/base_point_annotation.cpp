#include "map/base_point_annotation.h"

#include "map/coordinate_text.h"

namespace map {

BasePointAnnotation::BasePointAnnotation(const std::optional<QString>& id, mapkit::LatLng coordinate)
    : m_pointAnnotation(coordinate, id.value_or(QString()))
{
}

BasePointAnnotation::~BasePointAnnotation() = default;

QString BasePointAnnotation::reuseIdentifier() const
{
    return coordinateText(m_pointAnnotation.point.latitude) + QLatin1Char(',') +
           coordinateText(m_pointAnnotation.point.longitude);
}

void BasePointAnnotation::updatePointCoordinate(mapkit::LatLng coordinate)
{
    m_pointAnnotation.point = coordinate;
}

} // namespace map
