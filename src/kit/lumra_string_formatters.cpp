#include "kit/lumra_string_formatters.h"

#include "kit/localized_string.h"
#include "model/number_text.h"

#include <cmath>

namespace kit {

namespace {

// The price's default text has exponent notation outside this range; such a text never has a
// decimal fraction of plain digits.
bool writtenWithExponent(float price)
{
    const float magnitude = std::fabs(price);
    return magnitude != 0.0f && (magnitude < 1e-4f || magnitude >= 16777216.0f);
}

bool hasPositiveFraction(float price)
{
    if (writtenWithExponent(price) || !std::isfinite(price))
        return false;
    const QString text = model::NumberText::shortestSingle(price);
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return false;
    bool ok = false;
    const qulonglong fraction = text.mid(dot + 1).toULongLong(&ok);
    return ok && fraction > 0;
}

// At most two fraction digits, "," between thousands, "." before the fraction.
QString groupedDecimal(float price)
{
    if (!std::isfinite(price))
        return model::NumberText::fixed(price, 0);
    QString text = model::NumberText::fixed(double(price), 2);
    QString fraction;
    const qsizetype dot = text.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        fraction = text.mid(dot + 1);
        text.truncate(dot);
        while (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
    }
    QString out = model::NumberText::grouped(text, QLatin1Char(','));
    if (!fraction.isEmpty())
        out += QLatin1Char('.') + fraction;
    return out;
}

} // namespace

QString LumraStringFormatters::Output::getPriceString(float price)
{
    const QString number =
        hasPositiveFraction(price) ? model::NumberText::fixed(double(price), 2) : groupedDecimal(price);
    return LocalizedString::Map::Parking::unit_price() + number;
}

} // namespace kit
