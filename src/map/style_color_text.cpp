#include "map/style_color_text.h"

namespace map {

QString styleColorText(const QColor& color)
{
    // Three digits hold every 8-bit alpha; more would show the 16-bit storage (0.749996).
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::black);
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(rgb.red())
        .arg(rgb.green())
        .arg(rgb.blue())
        .arg(QString::number(rgb.alphaF(), 'g', 3));
}

} // namespace map
