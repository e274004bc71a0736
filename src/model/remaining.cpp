/*
 * Reads the distance and time left, writes them back and hashes them. Both members must be present
 * as texts, but a text that does not parse is tolerated: the distance stays unset and the seconds
 * become 0.
 */
#include "model/remaining.h"

#include "model/number_text.h"

#include <QHashFunctions>

#include <cmath>

namespace model {

namespace {

// One or two ASCII digits.
bool readField(QStringView text, qsizetype& pos, int& value)
{
    int digits = 0;
    value = 0;
    // Stops after two digits; a third is left in place, where the caller expects a colon or the
    // end, and so is refused.
    while (pos < text.size() && digits < 2) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            break;
        value = value * 10 + (c - u'0');
        ++pos;
        ++digits;
    }
    return digits > 0;
}

} // namespace

std::optional<qint64> Remaining::secondsOfTime(QStringView text)
{
    qsizetype pos = 0;
    int h, m, s;
    // The size is checked before each colon is read, and pos++ then steps over it. Single digits
    // pass: "7:5:9" gives 7 * 3600 + 5 * 60 + 9 = 25509.
    if (!readField(text, pos, h) || pos >= text.size() || text[pos++] != QLatin1Char(':') ||
        !readField(text, pos, m) || pos >= text.size() || text[pos++] != QLatin1Char(':') ||
        !readField(text, pos, s) || pos != text.size())
        return std::nullopt;
    if (h > 23 || m > 59 || s > 59)
        return std::nullopt;
    return qint64(h) * 3600 + m * 60 + s;
}

Remaining Remaining::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    Remaining r;
    // "nan" and "inf" read as numbers but could not be written back as one.
    const auto distance = NumberText::parseDouble(object.required<QString>("distanceMeters"));
    if (distance && std::isfinite(*distance))
        r.distanceMeters = distance;
    r.time = object.required<QString>("time");
    r.timeInSec = secondsOfTime(*r.time).value_or(0);
    return r;
}

QJsonObject Remaining::toJson() const
{
    QJsonObject object;
    // Unset fields are left out rather than written as null.
    if (distanceMeters)
        object.insert(QStringLiteral("distanceMeters"), *distanceMeters);
    if (time)
        object.insert(QStringLiteral("time"), *time);
    if (timeInSec)
        object.insert(QStringLiteral("timeInSec"), *timeInSec);
    return object;
}

size_t qHash(const Remaining& r, size_t seed)
{
    // Hashing has_value() beside the value keeps an unset distance apart from a distance of 0.
    return qHashMulti(seed, r.distanceMeters.has_value(), r.distanceMeters.value_or(0),
                      r.timeInSec.has_value(), r.timeInSec.value_or(0), r.time.has_value(),
                      r.time.value_or(QString()));
}

} // namespace model
