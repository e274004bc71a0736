/*
 * Runs tables of inputs through the price, duration, distance and phone formatters and compares
 * the exact text that comes back. The fixture fills the process-wide string table before a test
 * and empties it afterwards, so the tests of prices, durations and distances find their unit words
 * there. The phone tests need no unit words and use no fixture; like the clean distances, the
 * phone display tests take their locale from a manual clock.
 */
#include "kit/distance_formatter.h"
#include "kit/duration_formatter.h"
#include "kit/lumra_string_formatters.h"
#include "kit/phone_number_formatter.h"

#include "platform/manual_clock.h"
#include "platform/string_table.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kit;

namespace {

using Entry = platform::StringTable::Entry;

// Unit words with marks around them, so that the tests see exactly where each one goes.
class FormatterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An entry holds the usual word, the word for exactly one, and a flag that is true where
        // both forms exist: 45 gives "45 mins", 1 gives "1 min". The distance units carry their
        // own leading space, which is the one seen in "1 m".
        platform::StringTable::install({
            {QStringLiteral("unit_price"), Entry{QStringLiteral("$"), {}, false}},
            {QStringLiteral("shared_mins"), Entry{QStringLiteral("mins"), QStringLiteral("min"), true}},
            {QStringLiteral("shared_hrs"), Entry{QStringLiteral("hrs"), QStringLiteral("hr"), true}},
            {QStringLiteral("accessibility_minutes"),
             Entry{QStringLiteral("minutes"), QStringLiteral("minute"), true}},
            {QStringLiteral("accessibility_hours"),
             Entry{QStringLiteral("hours"), QStringLiteral("hour"), true}},
            {QStringLiteral("remain_time_unit_hour"), Entry{QStringLiteral("h"), {}, false}},
            {QStringLiteral("remain_time_unit_minute"), Entry{QStringLiteral("min"), {}, false}},
            {QStringLiteral("unit_m"), Entry{QStringLiteral(" m"), {}, false}},
            {QStringLiteral("unit_km"), Entry{QStringLiteral(" km"), {}, false}},
        });
    }
    // The table outlives the fixture object, so without this the marked words would stay installed
    // for later tests.
    void TearDown() override { platform::StringTable::install({}); }
};

TEST_F(FormatterTest, PriceTwoDecimalsForFractionsElseGroupedWholeUnits)
{
    // A whole price is grouped and has no decimals, while a fraction brings two decimals and no
    // grouping: 1234 gives "$1,234" but 1234.5 gives "$1234.50". The choice is made on the
    // unrounded value, so 0.001 is "$0.00" and not "$0". A minus sign follows the currency mark.
    const std::pair<float, const char*> cases[] = {
        {12.5f, "$12.50"},
        {1234.0f, "$1,234"},
        {1234.5f, "$1234.50"},
        {0.0f, "$0"},
        {0.001f, "$0.00"},
        {-2.5f, "$-2.50"},
        {3.0f, "$3"},
        {10.0f, "$10"},
        {0.05f, "$0.05"},
        {1234567.0f, "$1,234,567"},
        {-1234.0f, "$-1,234"},
        {2.675f, "$2.67"}, // the single-precision value lies just below 2.675
        {1e9f, "$1,000,000,000"}};
    for (const auto& [price, expected] : cases)
        EXPECT_EQ(LumraStringFormatters::Output::getPriceString(price), QString::fromUtf8(expected)) << price;
}

TEST_F(FormatterTest, HoursAndMinutes)
{
    // A part that is zero is dropped once there are hours, so 120 is "2 hrs", but 0 alone still
    // reads "0 mins". 135 splits into 2 * 60 + 15. Negative values within the hour stay in
    // minutes.
    const std::pair<int, const char*> cases[] = {{0, "0 mins"},  {1, "1 min"},       {45, "45 mins"},
                                                 {60, "1 hr"},   {61, "1 hr 1 min"}, {135, "2 hrs 15 mins"},
                                                 {120, "2 hrs"}, {-5, "-5 mins"},    {-59, "-59 mins"}};
    for (const auto& [minutes, expected] : cases)
        EXPECT_EQ(DurationFormatter::formatAsHoursMins(minutes), QString::fromUtf8(expected)) << minutes;
}

TEST_F(FormatterTest, RemainingTimeInSeconds)
{
    // Seconds are cut to whole minutes, so 119 is still "1min", and less than a minute also shows
    // as "1min". Full hours keep the space after the "h", and hours don't roll over into days:
    // 90000 / 3600 is "25h ".
    const std::pair<int, const char*> cases[] = {
        {0, "1min"},     {30, "1min"},  {59, "1min"},      {60, "1min"},       {119, "1min"},
        {3599, "59min"}, {3600, "1h "}, {3660, "1h 1min"}, {7199, "1h 59min"}, {90000, "25h "}};
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(DurationFormatter::convertToHM(seconds), QString::fromUtf8(expected)) << seconds;
}

// What the screen shows compactly ("11mins", "10min", "1h 5min") a screen reader says in words: every
// duration either formatter writes reads as the same minutes spoken, and other words stay.
TEST_F(FormatterTest, ShownDurationsAreSpokenInWords)
{
    // The number decides between singular and plural, not the written unit: "10min" becomes "10
    // minutes". The "m" of metres, the "am" of a time and the start of "Minimum" must not be taken
    // for units.
    const std::pair<const char*, const char*> cases[] = {{"11mins", "11 minutes"},
                                                         {"10min", "10 minutes"},
                                                         {"1min", "1 minute"},
                                                         {"1h 5min", "1 hour 5 minutes"},
                                                         {"1hr 1min", "1 hour 1 minute"},
                                                         {"2 hrs 15 mins", "2 hours 15 minutes"},
                                                         {"2 mins early", "2 minutes early"},
                                                         {"5 m • 9:30am", "5 m • 9:30am"},
                                                         {"Minimum 4 hrs", "Minimum 4 hours"},
                                                         {"", ""}};
    for (const auto& [shown, spoken] : cases)
        EXPECT_EQ(DurationFormatter::spoken(QString::fromUtf8(shown)), QString::fromUtf8(spoken)) << shown;
    // Covers each minute up to 26 hours, past the point where a day is full. Zero is left out
    // because the two formatters differ there, "0 mins" against "1min", and could not both match
    // one spoken text.
    for (int minutes = 1; minutes <= 26 * 60; ++minutes) {
        const QString said = DurationFormatter::spokenHoursMins(minutes);
        ASSERT_EQ(DurationFormatter::spoken(DurationFormatter::formatAsHoursMins(minutes)), said) << minutes;
        // This formatter takes seconds, and at full hours it leaves a trailing space, as in "1h ",
        // that the spoken form doesn't have.
        ASSERT_EQ(DurationFormatter::spoken(DurationFormatter::convertToHM(minutes * 60)).trimmed(), said)
            << minutes;
    }
}

TEST_F(FormatterTest, CleanDistance)
{
    platform::ManualClock clock(QDateTime::currentDateTimeUtc(), QTimeZone::utc(),
                                QLocale(QLocale::English, QLocale::Australia));
    // Negative distances count as 0. Below 100 km one decimal is rounded and a zero decimal
    // dropped: 1049 gives "1 km", 1050 gives "1.1 km". 99950 already rounds up to "100 km". Above
    // that the metres are cut off, not rounded: 1234567 gives "1,234 km" although 1234.567 is
    // nearer to 1,235.
    const std::pair<int, const char*> cases[] = {{-5, "0 m"},
                                                 {0, "0 m"},
                                                 {1, "1 m"},
                                                 {999, "999 m"},
                                                 {1000, "1 km"},
                                                 {1049, "1 km"},
                                                 {1050, "1.1 km"},
                                                 {1500, "1.5 km"},
                                                 {12345, "12.3 km"},
                                                 {99949, "99.9 km"},
                                                 {99950, "100 km"},
                                                 {100000, "100 km"},
                                                 {123456, "123 km"},
                                                 {1234567, "1,234 km"},
                                                 {std::numeric_limits<int>::max(), "2,147,483 km"}};
    for (const auto& [metres, expected] : cases)
        EXPECT_EQ(DistanceFormatter::formatCleanDistance(metres, clock.locale()), QString::fromUtf8(expected))
            << metres;

    clock.setLocale(QLocale(QLocale::German, QLocale::Germany));
    // The grouping mark does follow the locale, so this dot separates thousands.
    EXPECT_EQ(DistanceFormatter::formatCleanDistance(1234567, clock.locale()), QStringLiteral("1.234 km"));
    EXPECT_EQ(DistanceFormatter::formatCleanDistance(1050, clock.locale()),
              QStringLiteral("1.1 km")); // fixed, not the locale's
}

TEST_F(FormatterTest, DistanceWithChosenDecimals)
{
    // The unit is picked before rounding: 999.95 is below 1000 and stays in metres, even though
    // one decimal turns it into 1000.0. Unlike the clean form, the requested decimals are kept
    // when they are zero.
    EXPECT_EQ(DistanceFormatter::toDistanceString(999.95, 1), QStringLiteral("1000.0 m"));
    EXPECT_EQ(DistanceFormatter::toDistanceString(1500, 1), QStringLiteral("1.5 km"));
    EXPECT_EQ(DistanceFormatter::toDistanceString(2.1, 1), QStringLiteral("2.1 m"));
    EXPECT_EQ(DistanceFormatter::toDistanceString(12345, 0), QStringLiteral("12 km"));
    EXPECT_EQ(DistanceFormatter::toDistanceString(0.125, 2),
              QStringLiteral("0.12 m")); // exact binary tie rounds to even
}

TEST(PhoneNumberFormatter, NormalisesToTheAustralianInternationalForm)
{
    // Spaces and hyphens go first, including tabs, line breaks, no-break and thin spaces; then one
    // leading zero is replaced by +61. Only one zero goes, so "00412" keeps its second. A number
    // that already starts with +61 keeps a zero after it, and empty input yields the bare prefix.
    const std::pair<const char*, const char*> cases[] = {{"0412 345 678", "+61412345678"},
                                                         {"+61-412-345-678", "+61412345678"},
                                                         {"+61 0412 345 678", "+610412345678"},
                                                         {"", "+61"},
                                                         {"\t04 12\n345678", "+61412345678"},
                                                         {"412345678", "+61412345678"},
                                                         {"00412", "+610412"},
                                                         {"0412\u00a0345\u2009678", "+61412345678"}};
    for (const auto& [typed, expected] : cases)
        EXPECT_EQ(PhoneNumberFormatter::formatAsAUPhoneNumber(QString::fromUtf8(typed)),
                  QString::fromUtf8(expected))
            << typed;
}

TEST(PhoneNumberFormatter, DisplaysReadableNumbersNationally)
{
    platform::ManualClock clock(QDateTime::currentDateTimeUtc(), QTimeZone::utc(),
                                QLocale(QLocale::English, QLocale::Australia));
    // The parking results match taking out "PARKING" in capitals and "+61", then adding "
    // PARKING". "CITY PARKING" leaves "CITY " and so ends up with two spaces, while "Parking" is
    // recognised but its own word stays.
    const std::pair<const char*, const char*> cases[] = {
        {"0391234567", "(03) 9123 4567"},
        {"+61391234567", "(03) 9123 4567"},
        {"0412345678", "0412 345 678"},
        {"1300 123 456", "1300 123 456"},
        // Not readable: parking texts are tidied, everything else comes back as it was.
        {"Parking", "Parking PARKING"},
        {"CITY PARKING", "CITY  PARKING"},
        {"PARKING +61", "  PARKING"},
        {"call us", "call us"},
        {"", ""},
        {"12", "12"}};
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(PhoneNumberFormatter::formatDisplayPhoneNumber(QString::fromUtf8(stored), clock.locale()),
                  QString::fromUtf8(expected))
            << stored;
}

TEST(PhoneNumberFormatter, ReadsNumbersInTheDevicesRegion)
{
    platform::ManualClock clock(QDateTime::currentDateTimeUtc(), QTimeZone::utc(),
                                QLocale(QLocale::English, QLocale::UnitedKingdom));
    EXPECT_EQ(PhoneNumberFormatter::formatDisplayPhoneNumber(QStringLiteral("02079460000"), clock.locale()),
              QStringLiteral("020 7946 0000"));
    // A country code in the number outweighs the device's region, so this one is still laid out
    // the Australian way.
    EXPECT_EQ(PhoneNumberFormatter::formatDisplayPhoneNumber(QStringLiteral("+61391234567"), clock.locale()),
              QStringLiteral("(03) 9123 4567"));
}

} // namespace
