/*
 * Checks the texts written for dates, both for API requests and for display, with fixed instants,
 * zones and locales so that the results don't depend on the machine. Most formatters receive a
 * zone, and some a locale, from the caller; relativeTimeDateOutput also receives the clock, which
 * decides what counts as today. Device bundles these settings, and each test builds its own, so
 * nothing carries over between tests.
 */
#include "kit/lumra_date_formatters.h"

#include "platform/manual_clock.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using kit::LumraDateFormatters;

namespace {

const QTimeZone utc = QTimeZone::utc();
// A fixed offset of 36000 seconds, without daylight saving, so expected times are the UTC time
// plus ten hours on every date.
const QTimeZone plusTen(10 * 3600);
const QLocale enAU(QLocale::English, QLocale::Australia);

// The numbers are the wall-clock time in the given zone. The same numbers with another zone are
// therefore another instant: 14:37 in plusTen is 04:37 in UTC.
QDateTime at(int y, int mo, int d, int h, int mi, int s, const QTimeZone& zone)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), zone);
}

// The device: its clock, zone and locale.
struct Device {
    Device(const QDateTime& now, const QTimeZone& zone, const QLocale& locale = enAU)
        : clock(now, zone, locale)
    {
    }
    platform::ManualClock clock;
};

TEST(RequestOut, WritesTheMinuteWithZeroSecondsAndTheOffset)
{
    // Brisbane keeps +10:00 all year, so the named zone and the plain offset must write the same
    // text. The 52 seconds are cut to 00, not rounded up to the next minute.
    for (const QTimeZone& zone : {plusTen, QTimeZone("Australia/Brisbane")}) {
        Device device(at(2024, 3, 5, 0, 0, 0, utc), zone);
        EXPECT_EQ(LumraDateFormatters::API::requestOut(device.clock.timeZone())
                      .string(at(2024, 3, 5, 14, 37, 52, zone)),
                  QStringLiteral("2024-03-05T14:37:00+10:00"))
            << zone.id().toStdString();
    }
    // The date is built in plusTen but written for a UTC device: 14:37 becomes 04:37, and a zero
    // offset is written as "Z" rather than "+00:00".
    Device device(at(2024, 3, 5, 0, 0, 0, utc), utc);
    EXPECT_EQ(LumraDateFormatters::API::requestOut(device.clock.timeZone())
                  .string(at(2024, 3, 5, 14, 37, 52, plusTen)),
              QStringLiteral("2024-03-05T04:37:00Z"));
    // A zone given by the caller wins over the device's.
    EXPECT_EQ(LumraDateFormatters::API::requestOut(plusTen).string(at(2024, 3, 5, 23, 59, 59, utc)),
              QStringLiteral("2024-03-06T09:59:00+10:00"));
}

TEST(RequestOut, IgnoresTheDevicesCalendarAndDigits)
{
    // Locales whose usual calendar or digits can differ from the ones an API expects; a Thai
    // Buddhist year, for instance, would read 2567 instead of 2024. requestOut gets the device's
    // zone but not its locale, and its text must stay the same.
    for (const QLocale& locale :
         {QLocale(QLocale::Thai, QLocale::Thailand), QLocale(QLocale::Arabic, QLocale::Egypt),
          QLocale(QLocale::Japanese, QLocale::Japan)}) {
        Device device(at(2024, 3, 5, 0, 0, 0, utc), plusTen, locale);
        EXPECT_EQ(LumraDateFormatters::API::requestOut(device.clock.timeZone())
                      .string(at(2024, 3, 5, 14, 37, 52, plusTen)),
                  QStringLiteral("2024-03-05T14:37:00+10:00"))
            << locale.name().toStdString();
    }
}

struct ClockCase {
    int hour, minute;
    const char* expected;
};

TEST(TimeOutHmm, LowerCaseSymbolsWithoutSpaceInAnyLocale)
{
    // The hour has no leading zero but the minute has one, so 9 and 5 give "9:05am". The hours
    // around the 12-hour switch are the easy ones to get wrong: 0:00 is "12:00am" and 12:30 is
    // "12:30pm".
    const ClockCase cases[] = {{9, 5, "9:05am"}, {12, 30, "12:30pm"}, {0, 0, "12:00am"}, {23, 59, "11:59pm"}};
    for (const QLocale& locale : {enAU, QLocale(QLocale::German, QLocale::Germany),
                                  QLocale(QLocale::Korean, QLocale::SouthKorea), QLocale::c()}) {
        Device device(at(2024, 3, 5, 0, 0, 0, utc), utc, locale);
        for (const auto& c : cases) {
            for (const QTimeZone& zone : {utc, plusTen}) {
                // Built in the same zone it is written in, so the expected clock time is the same
                // for both zones.
                const QDateTime date = at(2024, 3, 5, c.hour, c.minute, 0, zone);
                EXPECT_EQ(LumraDateFormatters::Output::timeOutHmm(date, zone, device.clock.locale()),
                          QString::fromLatin1(c.expected))
                    << locale.name().toStdString();
                EXPECT_EQ(LumraDateFormatters::Output::timeOut(date, zone, device.clock.locale()),
                          QString::fromLatin1(c.expected));
            }
        }
    }
}

TEST(TimeOutHmm, WritesTheClockOfTheGivenZone)
{
    Device device(at(2024, 3, 5, 0, 0, 0, utc), utc);
    // 23:15 UTC is 09:15 the next morning in +10:00. The text carries no date, so the change of
    // day doesn't show.
    const QDateTime instant = at(2024, 3, 5, 23, 15, 0, utc);
    EXPECT_EQ(LumraDateFormatters::Output::timeOutHmm(instant, utc, device.clock.locale()),
              QStringLiteral("11:15pm"));
    EXPECT_EQ(LumraDateFormatters::Output::timeOutHmm(instant, plusTen, device.clock.locale()),
              QStringLiteral("9:15am"));
    EXPECT_EQ(LumraDateFormatters::Output::timeOutHmm(instant, QTimeZone("Australia/Brisbane"),
                                                      device.clock.locale()),
              QStringLiteral("9:15am"));
}

TEST(ParkingFormats, DayWithoutLeadingZeroAnd24HourTime)
{
    // The date is built and written in one zone, so both passes expect the same text even though
    // they stand for different instants.
    for (const QTimeZone& zone : {utc, plusTen}) {
        Device device(at(2024, 3, 1, 0, 0, 0, utc), zone);
        const QDateTime date = at(2024, 3, 5, 14, 30, 0, zone);
        EXPECT_EQ(LumraDateFormatters::Output::dateTimeParkingOut(date, zone, device.clock.locale()),
                  QStringLiteral("5 Mar 14:30"));
        EXPECT_EQ(LumraDateFormatters::Output::timeParkingOut(date, zone, device.clock.locale()),
                  QStringLiteral("14:30"));
        EXPECT_EQ(LumraDateFormatters::Output::dayMonthOut(date, zone, device.clock.locale()),
                  QStringLiteral("Tue Mar 5"));
    }
}

TEST(DayMonthOut, NamesFollowTheDeviceLocale)
{
    Device device(at(2024, 3, 1, 0, 0, 0, utc), utc, QLocale(QLocale::German, QLocale::Germany));
    const QString text =
        LumraDateFormatters::Output::dayMonthOut(at(2024, 3, 6, 12, 0, 0, utc), utc, device.clock.locale());
    // 6 March 2024 is a Wednesday, "Mittwoch" in German. The weekday's start, the month and the
    // day at the end are checked separately, leaving the punctuation between them to the locale
    // data.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Mi"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("März"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral(" 6"))) << text.toStdString();
}

TEST(RelativeTimeDateOutput, AddsTheDateOnlyForAnotherDay)
{
    for (const QTimeZone& zone : {utc, plusTen}) {
        // Now is 10:00 on the 5th in the tested zone. 8:15 on the 6th is less than 24 hours away
        // and still gets its date, so it is the calendar day that counts, not the time elapsed.
        Device device(at(2024, 3, 5, 10, 0, 0, zone), zone);
        EXPECT_EQ(LumraDateFormatters::Output::relativeTimeDateOutput(at(2024, 3, 5, 18, 45, 0, zone), zone,
                                                                      device.clock),
                  QStringLiteral("6:45pm"));
        EXPECT_EQ(LumraDateFormatters::Output::relativeTimeDateOutput(at(2024, 3, 6, 8, 15, 0, zone), zone,
                                                                      device.clock),
                  QStringLiteral("8:15am, Wed Mar 6"));
        EXPECT_EQ(LumraDateFormatters::Output::relativeTimeDateOutput(at(2024, 3, 4, 23, 59, 0, zone), zone,
                                                                      device.clock),
                  QStringLiteral("11:59pm, Mon Mar 4"));
    }
}

TEST(RelativeTimeDateOutput, SameDayFollowsTheDevicesZoneNotTheGivenOne)
{
    {
        // 23:30 UTC is already tomorrow in +10:00, but today on a UTC device.
        Device device(at(2024, 3, 5, 20, 0, 0, utc), utc);
        // The given zone decides the digits and the device's zone decides whether a date is added.
        // In +10:00 this is 9:30 on the 6th, yet no date follows.
        EXPECT_EQ(LumraDateFormatters::Output::relativeTimeDateOutput(at(2024, 3, 5, 23, 30, 0, utc), plusTen,
                                                                      device.clock),
                  QStringLiteral("9:30am"));
    }
    {
        // 2024-03-06 00:30 on a +10:00 device is tomorrow there, though still the 5th in UTC.
        Device device(at(2024, 3, 5, 20, 0, 0, plusTen), plusTen);
        // The reverse case: a date is added because the device sees another day, but it is written
        // in UTC, where the instant is 14:30 on the 5th. The text thus names the same date as the
        // device's today.
        EXPECT_EQ(LumraDateFormatters::Output::relativeTimeDateOutput(at(2024, 3, 6, 0, 30, 0, plusTen), utc,
                                                                      device.clock),
                  QStringLiteral("2:30pm, Tue Mar 5"));
    }
}

} // namespace
