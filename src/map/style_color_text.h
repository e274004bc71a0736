#pragma once

#include <QColor>
#include <QString>

namespace map {

// A colour as a style expression writes it, alpha included: "rgba(30,158,90,1)".
QString styleColorText(const QColor& color);

} // namespace map
