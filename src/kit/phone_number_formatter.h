#pragma once

#include <QLocale>
#include <QString>

namespace kit {

class PhoneNumberFormatter {
public:
    // The number as sign-in sends it: blanks and hyphens removed, one leading "+61" or "0" dropped,
    // then "+61" in front.
    static QString formatAsAUPhoneNumber(const QString& number);
    // A stored number in the national format of the device's region; an unreadable one as it came,
    // except that a text naming parking is tidied to end in " PARKING".
    static QString formatDisplayPhoneNumber(const QString& number, const QLocale& deviceLocale);
};

} // namespace kit
