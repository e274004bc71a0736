/*
 * Checks the travel text for a distance, the stay time sent in a query and the filter's height
 * text against fixed expectations. The first two run the rows of a table through one call and name
 * a failing row by its distance or locale. The last swaps the shared string table, first for an
 * empty one and then for the bundled one, so its steps depend on their order.
 */
#include "parking/build_eta_text.h"
#include "parking/parking_filter_texts.h"
#include "parking/parking_time_store.h"
#include "parking_fixture.h"
#include "platform/string_table.h"

#include <QFile>

using namespace parking_test;
using model::JourneyLegType;

namespace {

TEST(ParkingTexts, TravelTextsByCarAndOnFoot)
{
    const Device device(QDateTime(QDate(2026, 12, 9), QTime(10, 0), QTimeZone::utc()), QTimeZone::utc());
    // Driving and cycling give a distance, walking a time at 4 km/h: 5000 m takes 4500 s, so 1 hr
    // 15 min. Metres and minutes are cut, not rounded (999.9 gives 999m, 100 s gives 1 min), but
    // 45 s is lifted to 1 min.
    const struct {
        double metres;
        JourneyLegType type;
        const char* text;
    } cases[] = {
        {999.9, JourneyLegType::drive, "999m "},      {1000, JourneyLegType::drive, "1.0km "},
        {2500, JourneyLegType::drive, "2.5km "},      {0, JourneyLegType::drive, "0m "},
        {12345, JourneyLegType::cycle, "12.3km "},    {111.11, JourneyLegType::walk, "1 min "}, // 100 s
        {3333.3, JourneyLegType::walk, "50 min "},                                              // 3000 s
        {50, JourneyLegType::walk, "1 min"}, // 45 s: no blank after the unit
        {5000, JourneyLegType::walk, "1 hr 15 min "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parking::buildEtaText(c.metres, c.type), QString::fromUtf8(c.text)) << c.metres;
}

// The backend reads these, so the device's digits, calendar and locale never reach them.
TEST(ParkingTexts, StayTimesForTheQueryWhateverTheDevice)
{
    // The plus of an offset is written %2b because a bare plus in a query is commonly read as a
    // space.
    const struct {
        QTimeZone zone;
        QLocale locale;
        const char* text;
    } cases[] = {
        {QTimeZone(11 * 3600), QLocale(QLocale::English, QLocale::Australia), "2026-12-09T14:30:00%2b11:00"},
        {QTimeZone(11 * 3600), QLocale(QLocale::Arabic, QLocale::Egypt), "2026-12-09T14:30:00%2b11:00"},
        {QTimeZone(11 * 3600), QLocale(QLocale::Thai, QLocale::Thailand), "2026-12-09T14:30:00%2b11:00"},
        {QTimeZone(-3 * 3600), QLocale(QLocale::Persian, QLocale::Iran), "2026-12-09T00:30:00-03:00"},
        {QTimeZone::utc(), QLocale::c(), "2026-12-09T03:30:00Z"},
    };
    // The 59 seconds must be dropped, not rounded up: the text says 14:30:00, and at -03:00 the
    // same instant is 00:30:00.
    const QDateTime at = QDateTime(QDate(2026, 12, 9), QTime(14, 30, 59), QTimeZone(11 * 3600));
    for (const auto& c : cases) {
        const Device device(at, c.zone, c.locale);
        EXPECT_EQ(parking::ParkingTimeStore::requestTimeText(at, device.clock.timeZone()),
                  QString::fromUtf8(c.text))
            << c.locale.name().toStdString();
    }
}

// The filter's "any height" reads the key its string table gives it.
TEST(ParkingTexts, AnyHeightReadsTheFiltersOwnKey)
{
    // With no strings installed the lookup answers with an error text that holds the key, which
    // shows the key that was asked for.
    platform::StringTable::install({});
    EXPECT_EQ(parking::ParkingFilterTexts::heightText(0.9), "[LOC_ERR] parking_filter_any");
    QFile bundled(QString::fromLatin1(platform::StringTable::resourcePath));
    ASSERT_TRUE(bundled.open(QIODevice::ReadOnly));
    ASSERT_TRUE(platform::StringTable::loadJson(bundled.readAll()));
    EXPECT_EQ(parking::ParkingFilterTexts::heightText(0), "Any");
}

} // namespace
