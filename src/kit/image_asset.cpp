/*
 * Turns an asset name into the path of an SVG resource and draws it into a bitmap on request. Each
 * call loads and renders the drawing anew.
 */
#include "kit/image_asset.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace kit {

QString ImageAsset::resourcePath() const
{
    return (m_systemSymbol ? QStringLiteral(":/lumra/images/symbols/") : QStringLiteral(":/lumra/images/")) +
           m_name + QStringLiteral(".svg");
}

QUrl ImageAsset::url() const
{
    return QUrl(QStringLiteral("qrc") + resourcePath());
}

bool ImageAsset::exists() const
{
    return !m_name.isEmpty() && QFile::exists(resourcePath());
}

QImage ImageAsset::image(qreal scale) const
{
    // Written as a negation so that a NaN scale is refused too.
    if (!exists() || !(scale > 0))
        return {};
    QSvgRenderer renderer(resourcePath());
    if (!renderer.isValid())
        return {};
    const QSize size = renderer.defaultSize();
    // Rounded up to keep a partial last pixel: 25 wide at 1.5 is 37.5, so 38.
    QImage image(int(std::ceil(size.width() * scale)), int(std::ceil(size.height() * scale)),
                 QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    // A new QImage has undefined pixels.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    // Set after painting, so the painter works in plain device pixels.
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace kit
