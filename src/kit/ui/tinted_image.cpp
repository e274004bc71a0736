/*
 * Draws an SVG into an off-screen image, recolours it and paints that image over the item. The
 * setters only store, schedule a repaint and signal; the file is read and rendered anew in each
 * paint().
 */
#include "kit/ui/tinted_image.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <cmath>

namespace kit {

TintedImage::TintedImage(QQuickItem* parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void TintedImage::setSource(const QUrl& source)
{
    if (m_source == source)
        return;
    m_source = source;
    update();
    Q_EMIT sourceChanged();
}

void TintedImage::setColor(const QColor& color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
    Q_EMIT colorChanged();
}

QImage TintedImage::render(const QUrl& source, const QSize& size, const QColor& color)
{
    if (size.isEmpty() || source.isEmpty())
        return {};
    // QSvgRenderer takes a file name, so "qrc:/a.svg" becomes ":/a.svg". Other addresses that are
    // not local files give an empty path, and so a null image.
    const QString path =
        source.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + source.path() : source.toLocalFile();
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QSizeF drawn = QSizeF(renderer.defaultSize());
    // A 20 by 10 drawing in 40 by 40 pixels grows to 40 by 20 and starts 10 pixels down.
    drawn.scale(QSizeF(size), Qt::KeepAspectRatio);
    renderer.render(
        &painter,
        QRectF(QPointF((size.width() - drawn.width()) / 2, (size.height() - drawn.height()) / 2), drawn));
    if (color.alpha() > 0) {
        // SourceIn keeps the alpha already drawn and replaces the colour, so soft edges survive
        // and empty pixels stay empty.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), color);
    }
    return image;
}

void TintedImage::paint(QPainter* painter)
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rendered in device pixels to stay sharp, rounded up: width 15 at ratio 1.5 gives 23.
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    const QImage image = render(m_source, pixels, m_color);
    if (!image.isNull())
        painter->drawImage(boundingRect(), image);
}

} // namespace kit
