#pragma once

#include "mapkit/map_types.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QVariantMap>
#include <optional>

namespace mapkit {

enum class IconAnchor { Center, Top, Bottom, Left, Right, TopLeft, TopRight, BottomLeft, BottomRight };

// A marker drawn by a point-annotation manager. Its id is fixed when it is made (a new UUID unless
// given). An annotation with a picture registers it as a style image under the picture's name and
// draws it; otherwise it draws the style image named by iconImage.
struct PointAnnotation {
    struct Picture {
        QImage image;
        QString name;
        friend bool operator==(const Picture& a, const Picture& b)
        {
            return a.name == b.name && a.image == b.image;
        }
    };

    PointAnnotation();
    explicit PointAnnotation(LatLng point, QString id = {});

    const QString& id() const { return m_id; }
    // Sets the picture and names the icon after it.
    void setImage(const QImage& image, const QString& name);

    LatLng point;
    QString iconImage;
    std::optional<Picture> image;
    IconAnchor iconAnchor = IconAnchor::Center;
    QPointF iconOffset; // points; positive y moves the icon down
    QVariantMap userInfo;

    static QString anchorName(IconAnchor anchor);

private:
    QString m_id;
};

} // namespace mapkit
