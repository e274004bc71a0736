/*
 * Writes distances in metres or kilometres, switching at 1000 m. One form picks its own precision
 * and fixed unit texts; the other takes the precision from the caller and the unit from the string
 * table.
 */
#include "kit/distance_formatter.h"

#include "kit/localized_string.h"
#include "model/number_text.h"

#include <cmath>

namespace kit {

QString DistanceFormatter::formatCleanDistance(int metres, const QLocale& deviceLocale)
{
    if (metres <= 0)
        return QStringLiteral("0 m");
    if (metres < 1000)
        return QString::number(metres) + QStringLiteral(" m");
    const double km = metres / 1000.0;
    if (km < 100.0) {
        // 1060 m gives 10.6, rounded to 11, so "1.1 km"; 2040 m rounds to 2.0 and drops the
        // decimal.
        const double rounded = std::round(km * 10.0) / 10.0;
        const int decimals = rounded == std::trunc(rounded) ? 0 : 1;
        return model::NumberText::fixed(rounded, decimals) + QStringLiteral(" km");
    }
    // Cut, not rounded: 123999 m reads 123 km.
    const auto whole = static_cast<qlonglong>(std::trunc(km));
    QString text = deviceLocale.toString(whole);
    if (text.isEmpty())
        text = QString::number(whole);
    return text + QStringLiteral(" km");
}

QString DistanceFormatter::toDistanceString(double metres, int decimals)
{
    if (metres < 1000.0)
        return model::NumberText::fixed(metres, decimals) + LocalizedString::TbTNavigation::unit_m();
    return model::NumberText::fixed(metres / 1000.0, decimals) + LocalizedString::TbTNavigation::unit_km();
}

} // namespace kit
