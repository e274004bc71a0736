/*
 * Converts phone numbers in two directions: to a compact "+61" form by plain text edits, and to a
 * readable national form through libphonenumber. Only the second checks that the number is real.
 */
#include "kit/phone_number_formatter.h"

#include <QRegularExpression>

#include <phonenumbers/phonenumber.pb.h>
#include <phonenumbers/phonenumberutil.h>

#include <string>

namespace kit {

QString PhoneNumberFormatter::formatAsAUPhoneNumber(const QString& number)
{
    // Unicode blanks too: a pasted number often carries no-break or thin spaces.
    static const QRegularExpression blanksAndHyphens(QStringLiteral("(\\s|-)"),
                                                     QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression prefix(QStringLiteral("^(\\+61|0)"));
    QString out = number;
    // Blanks go first because the prefix pattern is anchored at the start: " 0412 345 678" becomes
    // "0412345678", then "412345678", and finally "+61412345678". Empty input gives just "+61".
    out.remove(blanksAndHyphens);
    out.replace(prefix, QString());
    return QStringLiteral("+61") + out;
}

QString PhoneNumberFormatter::formatDisplayPhoneNumber(const QString& number, const QLocale& deviceLocale)
{
    using i18n::phonenumbers::PhoneNumber;
    using i18n::phonenumbers::PhoneNumberUtil;

    // The region lets the parser read numbers written without a country code; one that starts with
    // "+" carries its own.
    const QString region = QLocale::territoryToCode(deviceLocale.territory());
    const PhoneNumberUtil& util = *PhoneNumberUtil::GetInstance();
    PhoneNumber parsed;
    const auto error = util.Parse(number.toStdString(), region.toStdString(), &parsed);
    // A number must also be of a known type to count as read.
    if (error == PhoneNumberUtil::NO_PARSING_ERROR &&
        util.GetNumberType(parsed) != PhoneNumberUtil::UNKNOWN) {
        std::string formatted;
        util.Format(parsed, PhoneNumberUtil::NATIONAL, &formatted);
        return QString::fromStdString(formatted);
    }
    // Reached only when the number could not be read, so a real number keeps its national format.
    if (number.toUpper().contains(QStringLiteral("PARKING"))) {
        QString out = number;
        out.remove(QStringLiteral("PARKING"), Qt::CaseSensitive);
        out.remove(QStringLiteral("+61"), Qt::CaseSensitive);
        return out + QStringLiteral(" PARKING");
    }
    return number;
}

} // namespace kit
