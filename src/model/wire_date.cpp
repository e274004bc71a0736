/*
 * Converts between ISO 8601 style texts and QDateTime. Parsing moves a cursor from left to right
 * over the date and time, the fraction if the pattern has one, and the offset, and the text must
 * end there. The wall time is first counted as if it were UTC and the offset is then subtracted.
 * Formatting goes the other way: it adds the zone's offset and splits the sum into fields.
 */
#include "model/wire_date.h"

#include <array>

namespace model {

namespace {

constexpr qint64 secondsPerDay = 86400;

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil).
qint64 daysFromCivil(qint64 y, unsigned m, unsigned d)
{
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted to round down: -1 gives era
    // -1, not 0.
    const qint64 era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    // March counts as month 0: 1 March gives day 0 and 1 April gives 155 / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the days in 400 years, and 719468 the days from 0000-03-01 to 1970-01-01, which
    // therefore gives 0.
    return era * 146097 + static_cast<qint64>(doe) - 719468;
}

bool isLeap(int y)
{
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(int y, int m)
{
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, as it indexes the table.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

// Reads forward over the text. A failed digits or literal leaves the position and the output as
// they were, so the caller can try another reading at the same place.
class Cursor {
public:
    explicit Cursor(QStringView text)
        : m_text(text)
    {
    }

    bool digits(int count, int& out)
    {
        if (m_pos + count > m_text.size())
            return false;
        int value = 0;
        for (int i = 0; i < count; ++i) {
            const char16_t c = m_text[m_pos + i].unicode();
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c - u'0');
        }
        m_pos += count;
        out = value;
        return true;
    }

    bool literal(char16_t c)
    {
        if (m_pos >= m_text.size() || m_text[m_pos].unicode() != c)
            return false;
        ++m_pos;
        return true;
    }

    bool peekIs(char16_t c) const { return m_pos < m_text.size() && m_text[m_pos].unicode() == c; }
    bool peekDigit() const
    {
        return m_pos < m_text.size() && m_text[m_pos].unicode() >= u'0' && m_text[m_pos].unicode() <= u'9';
    }
    bool atEnd() const { return m_pos == m_text.size(); }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

// "yyyy-MM-dd'T'HH:mm:ss" into seconds since the epoch as if the wall time were UTC.
bool readLocalPart(Cursor& c, qint64& secs)
{
    int y, mo, d, h, mi, s;
    if (!c.digits(4, y) || !c.literal(u'-') || !c.digits(2, mo) || !c.literal(u'-') || !c.digits(2, d) ||
        !c.literal(u'T') || !c.digits(2, h) || !c.literal(u':') || !c.digits(2, mi) || !c.literal(u':') ||
        !c.digits(2, s))
        return false;
    // The month is tested before daysInMonth uses it. Hour 24 and second 60 are refused.
    if (mo < 1 || mo > 12 || d < 1 || d > daysInMonth(y, mo) || h > 23 || mi > 59 || s > 59)
        return false;
    secs = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d)) * secondsPerDay + h * 3600 +
           mi * 60 + s;
    return true;
}

// "Z", or a sign, two hour digits, an optional ':' (allowed only when colonAllowed/required) and two
// minute digits. Returns the offset east of UTC in seconds.
bool readOffset(Cursor& c, bool extended, bool basic, int& offset)
{
    if (c.literal(u'Z')) {
        offset = 0;
        return true;
    }
    int sign;
    if (c.literal(u'+'))
        sign = 1;
    else if (c.literal(u'-'))
        sign = -1;
    else
        return false;
    int h, m;
    if (!c.digits(2, h))
        return false;
    if (c.peekIs(u':')) {
        if (!extended)
            return false;
        c.literal(u':');
    } else if (!basic) {
        return false;
    }
    if (!c.digits(2, m) || h > 18 || m > 59)
        return false;
    // "-03:30" gives -(10800 + 1800) = -12600.
    offset = sign * (h * 3600 + m * 60);
    return true;
}

void appendPadded(QString& out, int value, int width)
{
    // Digits come out lowest first, so they are buffered and written backwards: 7 at width 2 gives
    // "07". A longer number is written in full, and a minus sign does not count towards the width.
    std::array<char16_t, 12> buf{};
    int n = 0;
    unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
    do {
        buf[n++] = static_cast<char16_t>(u'0' + v % 10);
        v /= 10;
    } while (v);
    if (value < 0)
        out.append(QChar(u'-'));
    for (int i = n; i < width; ++i)
        out.append(QChar(u'0'));
    while (n)
        out.append(QChar(buf[--n]));
}

} // namespace

std::optional<QDateTime> WireDate::parse(QStringView text)
{
    return parse(text, Pattern::seconds);
}

std::optional<QDateTime> WireDate::parse(QStringView text, Pattern pattern)
{
    Cursor c(text);
    qint64 secs;
    if (!readLocalPart(c, secs))
        return std::nullopt;
    int millis = 0;
    if (pattern == Pattern::fractionalSeconds) {
        // One or more fraction digits; only the first three count.
        if (!c.literal(u'.') || !c.peekDigit())
            return std::nullopt;
        // The scale falls to 0 after three digits, so further ones are consumed but add nothing:
        // ".2589" gives 200 + 50 + 8 = 258.
        int scale = 100;
        while (c.peekDigit()) {
            int digit = 0;
            c.digits(1, digit);
            millis += digit * scale;
            scale /= 10;
        }
    } else if (pattern == Pattern::zeroSeconds && secs % 60 != 0) {
        return std::nullopt;
    }
    int offset;
    const bool fractional = pattern == Pattern::fractionalSeconds;
    // A colon in the offset is accepted with each pattern; leaving it out, as in "+1000", only
    // with fractional seconds.
    if (!readOffset(c, /*extended=*/true, /*basic=*/fractional, offset) || !c.atEnd())
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch((secs - offset) * 1000 + millis, Qt::UTC);
}

QString WireDate::format(const QDateTime& date, const QTimeZone& zone, Pattern pattern)
{
    const qint64 msecs = date.toMSecsSinceEpoch();
    // An invalid zone is written as UTC. The offset is the one in force at this date, so daylight
    // saving is included.
    const int offset = zone.isValid() ? zone.offsetFromUtc(date) : 0;
    const qint64 localMs = msecs + qint64(offset) * 1000;
    qint64 days = localMs / (secondsPerDay * 1000);
    qint64 msOfDay = localMs % (secondsPerDay * 1000);
    // Before 1970 the remainder can be negative: -1 ms gives day 0 and -1, corrected to day -1 and
    // 86399999.
    if (msOfDay < 0) {
        msOfDay += secondsPerDay * 1000;
        --days;
    }
    const QDate day = QDate(1970, 1, 1).addDays(days);
    const int secOfDay = static_cast<int>(msOfDay / 1000);

    QString out;
    out.reserve(29);
    appendPadded(out, day.year(), 4);
    out.append(QChar(u'-'));
    appendPadded(out, day.month(), 2);
    out.append(QChar(u'-'));
    appendPadded(out, day.day(), 2);
    out.append(QChar(u'T'));
    appendPadded(out, secOfDay / 3600, 2);
    out.append(QChar(u':'));
    appendPadded(out, secOfDay / 60 % 60, 2);
    out.append(QChar(u':'));
    // The zeroSeconds pattern drops the seconds without rounding, so 10:15:59 is written as
    // 10:15:00.
    appendPadded(out, pattern == Pattern::zeroSeconds ? 0 : secOfDay % 60, 2);
    if (pattern == Pattern::fractionalSeconds) {
        out.append(QChar(u'.'));
        // Tenths only, cut and not rounded: 987 ms is written as 9.
        appendPadded(out, static_cast<int>(msOfDay % 1000 / 100), 1);
    }

    const int absOffset = offset < 0 ? -offset : offset;
    if (pattern == Pattern::fractionalSeconds) {
        // "Z" writes the basic form, "+0000" included.
        out.append(QChar(offset < 0 ? u'-' : u'+'));
        appendPadded(out, absOffset / 3600, 2);
        appendPadded(out, absOffset / 60 % 60, 2);
    } else if (offset == 0) {
        out.append(QChar(u'Z'));
    } else {
        out.append(QChar(offset < 0 ? u'-' : u'+'));
        appendPadded(out, absOffset / 3600, 2);
        out.append(QChar(u':'));
        appendPadded(out, absOffset / 60 % 60, 2);
        // Some historical zone offsets are not whole minutes; their seconds are added as a third
        // part.
        if (absOffset % 60) {
            out.append(QChar(u':'));
            appendPadded(out, absOffset % 60, 2);
        }
    }
    return out;
}

} // namespace model
