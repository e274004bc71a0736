#pragma once

#include <QLocale>
#include <QString>

namespace kit {

class DistanceFormatter {
public:
    // "0 m", "999 m", "1.1 km", "123 km", "1,234 km" (grouping of the device's locale).
    static QString formatCleanDistance(int metres, const QLocale& deviceLocale);
    // Metres with n decimals and the localised unit: metres below 1000 (chosen before rounding),
    // kilometres from 1000.
    static QString toDistanceString(double metres, int decimals);
};

} // namespace kit
