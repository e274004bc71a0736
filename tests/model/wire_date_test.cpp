/*
 * Pins down the text form of WireDate in both directions: what parse takes or refuses, and what
 * format writes for an instant in a given zone. Expected instants are built in UTC, so an offset
 * must be applied and not just read. The last test joins the two directions by parsing what format
 * wrote.
 */
#include "model/wire_date.h"

#include "printers.h"

#include <gtest/gtest.h>

using model::WireDate;

namespace {

QDateTime utc(int y, int mo, int d, int h, int mi, int s, int ms = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms), Qt::UTC);
}

struct ParseCase {
    const char* text;
    std::optional<QDateTime> expected;
};

TEST(WireDate, ParsesTheWirePatternHonouringTheOffset)
{
    // An offset is taken off to reach UTC: 17:30 at +10:00 is 07:30, 01:30:59 at -05:30 is
    // 07:00:59, and 05:00 on 1 January at +11:00 falls back into the year before.
    const ParseCase cases[] = {
        {"2023-04-05T17:30:00+10:00", utc(2023, 4, 5, 7, 30, 0)},
        {"2023-04-05T17:30:00Z", utc(2023, 4, 5, 17, 30, 0)},
        {"2023-04-05T01:30:59-05:30", utc(2023, 4, 5, 7, 0, 59)},
        {"2024-02-29T00:00:00+00:00", utc(2024, 2, 29, 0, 0, 0)},
        {"2023-01-01T05:00:00+11:00", utc(2022, 12, 31, 18, 0, 0)},
        {"2023-04-05 17:30:00", std::nullopt},      // no T, no offset
        {"2023-04-05T17:30+10:00", std::nullopt},   // no seconds
        {"2023-04-05T17:30:00", std::nullopt},      // no offset
        {"2023-04-05T17:30:00+1000", std::nullopt}, // basic offset is not the wire form
        {"2023-02-29T00:00:00Z", std::nullopt},     // not a leap year
        {"2023-13-01T00:00:00Z", std::nullopt},
        {"2023-04-05T24:00:00Z", std::nullopt},
        {"2023-04-05T17:30:00Z ", std::nullopt},
        {"2023-04-05T17:30:00.5Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // QDateTime compares instants, so a result in another zone still matches if it names the
        // same moment.
        EXPECT_EQ(WireDate::parse(QString::fromUtf8(c.text)), c.expected);
    }
}

TEST(WireDate, RefusesNonAsciiDigits)
{
    // Arabic-Indic digits would read under a locale-following parser.
    EXPECT_FALSE(WireDate::parse(QStringLiteral(u"\u0662\u0660\u0662\u0663-04-05T17:30:00Z")));
}

TEST(WireDate, ParsesTheFractionalBasicOffsetForm)
{
    using P = WireDate::Pattern;
    EXPECT_EQ(WireDate::parse(u"2023-04-05T17:30:12.5+1000", P::fractionalSeconds),
              utc(2023, 4, 5, 7, 30, 12, 500));
    EXPECT_EQ(WireDate::parse(u"2023-04-05T17:30:12.123Z", P::fractionalSeconds),
              utc(2023, 4, 5, 17, 30, 12, 123));
    EXPECT_EQ(WireDate::parse(u"2023-04-05T17:30:12.0+10:00", P::fractionalSeconds),
              utc(2023, 4, 5, 7, 30, 12));
    // In this pattern the fraction is required, and a bare point without a digit is not one.
    EXPECT_FALSE(WireDate::parse(u"2023-04-05T17:30:12+10:00", P::fractionalSeconds));
    EXPECT_FALSE(WireDate::parse(u"2023-04-05T17:30:12.+1000", P::fractionalSeconds));
}

TEST(WireDate, WritesEachPatternInTheGivenZone)
{
    using P = WireDate::Pattern;
    // The 600 ms tell the patterns apart: the default drops them, zeroSeconds writes 00 without
    // rounding the 45 seconds up to a minute, and fractionalSeconds keeps them as .6.
    const QDateTime instant = utc(2023, 5, 1, 22, 30, 45, 600);
    const QTimeZone plusTen(10 * 3600);
    // The minus covers the half hour too: -(10800 + 1800) is -12600 seconds, which is -03:30.
    const QTimeZone minusThreeThirty(-(3 * 3600 + 30 * 60));
    const QTimeZone utcZone = QTimeZone::utc();

    EXPECT_EQ(WireDate::format(instant, plusTen), "2023-05-02T08:30:45+10:00");
    EXPECT_EQ(WireDate::format(instant, utcZone), "2023-05-01T22:30:45Z");
    EXPECT_EQ(WireDate::format(instant, minusThreeThirty), "2023-05-01T19:00:45-03:30");
    EXPECT_EQ(WireDate::format(instant, plusTen, P::zeroSeconds), "2023-05-02T08:30:00+10:00");
    EXPECT_EQ(WireDate::format(instant, utcZone, P::zeroSeconds), "2023-05-01T22:30:00Z");
    EXPECT_EQ(WireDate::format(instant, plusTen, P::fractionalSeconds), "2023-05-02T08:30:45.6+1000");
    // The fractional pattern writes UTC as +0000, where the other two write Z.
    EXPECT_EQ(WireDate::format(instant, utcZone, P::fractionalSeconds), "2023-05-01T22:30:45.6+0000");
}

TEST(WireDate, WritesTheNamedZonesOffsetAtThatInstant)
{
    const QTimeZone melbourne("Australia/Melbourne");
    // A named zone needs the system's zone data; without it the offsets below would mean nothing.
    ASSERT_TRUE(melbourne.isValid());
    EXPECT_EQ(WireDate::format(utc(2023, 1, 10, 0, 0, 0), melbourne), "2023-01-10T11:00:00+11:00");
    EXPECT_EQ(WireDate::format(utc(2023, 7, 10, 0, 0, 0), melbourne), "2023-07-10T10:00:00+10:00");
}

TEST(WireDate, RoundTripsThroughItsOwnText)
{
    // A whole second, because the default pattern drops milliseconds and would not give them back.
    const QDateTime instant = utc(1999, 12, 31, 23, 59, 59);
    for (const QTimeZone& zone : {QTimeZone::utc(), QTimeZone(10 * 3600), QTimeZone(-8 * 3600)}) {
        EXPECT_EQ(WireDate::parse(WireDate::format(instant, zone)), instant);
        EXPECT_EQ(WireDate::parse(WireDate::format(instant, zone, WireDate::Pattern::fractionalSeconds),
                                  WireDate::Pattern::fractionalSeconds),
                  instant);
    }
}

} // namespace
