#pragma once

#include <QJsonArray>
#include <QString>

namespace map {

// A line's width that grows with the zoom: widthA at zoomA and below, widthB at zoomB and above, and
// in between in a straight line.
inline QJsonArray widthStops(double zoomA, double widthA, double zoomB, double widthB)
{
    return QJsonArray{QStringLiteral("interpolate"),
                      QJsonArray{QStringLiteral("linear")},
                      QJsonArray{QStringLiteral("zoom")},
                      zoomA,
                      widthA,
                      zoomB,
                      widthB};
}

} // namespace map
