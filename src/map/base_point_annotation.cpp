#include "map/base_point_annotation.h"

#include <charconv>

namespace map {

BasePointAnnotation::BasePointAnnotation(const std::optional<QString>& id, mapkit::LatLng coordinate)
    : m_pointAnnotation(coordinate, id.value_or(QString()))
{
}

BasePointAnnotation::~BasePointAnnotation() = default;

QString BasePointAnnotation::reuseIdentifier() const
{
    // The two numbers as coordinateText writes them, in one text: every marker of an answer makes one.
    char buffer[64];
    char* end = std::to_chars(buffer, buffer + 31, m_pointAnnotation.point.latitude).ptr;
    *end++ = ',';
    end = std::to_chars(end, buffer + sizeof buffer, m_pointAnnotation.point.longitude).ptr;
    return QString::fromLatin1(buffer, end - buffer);
}

void BasePointAnnotation::updatePointCoordinate(mapkit::LatLng coordinate)
{
    m_pointAnnotation.point = coordinate;
}

} // namespace map
