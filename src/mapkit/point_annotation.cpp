/*
 * Gives markers their identity and icon, and turns an anchor value into its hyphenated name.
 */
#include "mapkit/point_annotation.h"

#include <QUuid>

namespace mapkit {

PointAnnotation::PointAnnotation()
    : PointAnnotation(LatLng{})
{
}

// A given id is kept as it is; an empty one, which is also the default, becomes a fresh upper-case
// UUID, so no annotation is made without an id.
PointAnnotation::PointAnnotation(LatLng p, QString id)
    : point(p)
    , m_id(id.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() : std::move(id))
{
}

void PointAnnotation::setImage(const QImage& picture, const QString& name)
{
    // Both fields change together, because iconImage has to match the name the picture is
    // registered under.
    image = Picture{picture, name};
    iconImage = name;
}

QString PointAnnotation::anchorName(IconAnchor anchor)
{
    switch (anchor) {
    case IconAnchor::Center:
        return QStringLiteral("center");
    case IconAnchor::Top:
        return QStringLiteral("top");
    case IconAnchor::Bottom:
        return QStringLiteral("bottom");
    case IconAnchor::Left:
        return QStringLiteral("left");
    case IconAnchor::Right:
        return QStringLiteral("right");
    case IconAnchor::TopLeft:
        return QStringLiteral("top-left");
    case IconAnchor::TopRight:
        return QStringLiteral("top-right");
    case IconAnchor::BottomLeft:
        return QStringLiteral("bottom-left");
    case IconAnchor::BottomRight:
        return QStringLiteral("bottom-right");
    }
    return QStringLiteral("center");
}

} // namespace mapkit
