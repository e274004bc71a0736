/*
 * Runs one table of dates, zones, locales, patterns and AM/PM texts through IcuDateFormat twice in
 * the same process, comparing every result with a fixed text.
 */
#include "kit/icu_date_format.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using kit::IcuDateFormat;

namespace {

// Formatters are kept between calls: calls that differ in one setting each, made in turn and again,
// must each keep their own result.
TEST(IcuDateFormat, KeptFormattersKeepEachCallsSettings)
{
    const QLocale enAU(QLocale::English, QLocale::Australia);
    const QLocale enUS(QLocale::English, QLocale::UnitedStates);
    const QLocale de(QLocale::German, QLocale::Germany);
    const QTimeZone plusTen(10 * 3600);
    const QTimeZone plusEleven(11 * 3600);
    const QTimeZone melbourne("Australia/Melbourne");
    // 03:05 UTC is 13:05 at ten hours ahead, hence 1:05pm. The first of July 2024 is a Monday.
    const QDateTime winter(QDate(2024, 7, 1), QTime(3, 5), QTimeZone::utc());
    // The same clock time in January, when Melbourne keeps daylight time: eleven hours ahead gives
    // 2:05pm instead of 1:05pm, so the offset has to follow the date.
    const QDateTime summer(QDate(2024, 1, 1), QTime(3, 5), QTimeZone::utc());
    const IcuDateFormat::AmPm lower{QStringLiteral("am"), QStringLiteral("pm")};
    struct Case {
        QDateTime date;
        QTimeZone zone;
        QLocale locale;
        const char* pattern;
        // Without a value the locale's own markers are used, such as PM for enUS.
        std::optional<IcuDateFormat::AmPm> amPm;
        QString expected;
    };
    // Rows share most settings with others, so a formatter kept under too few of them would return
    // another row's text.
    const Case cases[] = {
        {winter, plusTen, enAU, "h:mma", lower, QStringLiteral("1:05pm")},
        {winter, plusTen, enUS, "h:mma", std::nullopt, QStringLiteral("1:05PM")},
        {winter, plusTen, enUS, "h:mma", lower, QStringLiteral("1:05pm")},
        {winter, plusTen, enAU, "h:mma", IcuDateFormat::AmPm{QStringLiteral("a"), QStringLiteral("p")},
         QStringLiteral("1:05p")},
        {winter, plusEleven, enAU, "h:mma", lower, QStringLiteral("2:05pm")},
        {winter, melbourne, enAU, "h:mma", lower, QStringLiteral("1:05pm")},
        {summer, melbourne, enAU, "h:mma", lower, QStringLiteral("2:05pm")},
        {winter, plusTen, de, "EEE", std::nullopt, QStringLiteral("Mo.")},
        {winter, plusTen, enAU, "EEE", std::nullopt, QStringLiteral("Mon")},
        {winter, plusTen, enAU, "HH:mm", std::nullopt, QStringLiteral("13:05")},
    };
    // In the second round each row meets formatters that the first left behind, after other
    // settings were used in between.
    for (int round = 0; round < 2; ++round) {
        for (const Case& c : cases) {
            EXPECT_EQ(IcuDateFormat::format(c.date, c.zone, c.locale, QString::fromLatin1(c.pattern), c.amPm),
                      c.expected)
                << c.pattern << " " << c.zone.id().toStdString() << " " << c.locale.name().toStdString()
                << (c.amPm ? " " + c.amPm->pm.toStdString() : std::string());
        }
    }
}

} // namespace
