/*
 * Checks that two separate pickers, one for a journey and one for a parking stay, turn the same
 * instant into the same wheel positions and day texts. For each locale a Device supplies a fixed
 * clock, and both pickers are then set to each instant in turn. The journey picker's answers serve
 * as the reference for the stay picker's, and are themselves checked against the instant and the
 * expected texts.
 */
#include "journeys/journey_time_picker_state.h"
#include "parking/parking_search_time_picker_state.h"
#include "parking/parking_time_store.h"
#include "parking_fixture.h"

using namespace parking_test;

namespace {

// The planner's and the stay's pickers read a day as the device's clock says it, in its locale: for
// the same instant both wheels show the same day, hour and minute, and read the day alike.
TEST(DateTimePickers, ReadTheSameTextsInTheClocksLocale)
{
    const QTimeZone zone(11 * 3600);
    // Wednesday 9 December 2026, 10:00.
    const QDateTime now(QDate(2026, 12, 9), QTime(10, 0), zone);
    const struct {
        const char* name;
        QLocale locale;
    } locales[] = {
        {"English (Australia)", QLocale(QLocale::English, QLocale::Australia)},
        {"German (Germany), on a 24-hour clock", QLocale(QLocale::German, QLocale::Germany)},
    };
    const struct {
        const char* name;
        QDateTime instant;
        // As English (Australia) reads it.
        const char* shown;
        // The two nearest days are spoken as words, and later ones by full weekday and month: 15
        // December is Tuesday 15 December aloud but Tue 15 Dec on the wheel.
        const char* spoken;
    } instants[] = {
        {"later today", now.addSecs(40 * 60), "Wed 9 Dec", "Today"},
        {"tomorrow morning", QDateTime(QDate(2026, 12, 10), QTime(9, 5), zone), "Thu 10 Dec", "Tomorrow"},
        {"in three days, a minute to midnight", QDateTime(QDate(2026, 12, 12), QTime(23, 59), zone), "Sat 12 Dec",
         "Saturday 12 December"},
        {"in six days, at midnight", QDateTime(QDate(2026, 12, 15), QTime(0, 0), zone), "Tue 15 Dec",
         "Tuesday 15 December"},
    };
    // Filled during the English pass and read during the German one, so the English locale must
    // stay first in the table.
    QStringList englishDays;
    for (const auto& l : locales) {
        SCOPED_TRACE(l.name);
        Device device(now, zone, l.locale);
        parking::ParkingTimeStore stay(device.clock);
        journeys::JourneyTimePickerState journey(device.clock);
        for (const auto& i : instants) {
            SCOPED_TRACE(i.name);
            journey.start(i.instant, model::DateSelectionType::departAt);
            parking::ParkingSearchTimePickerState stayPicker(stay, i.instant, i.instant, i.instant.addSecs(3600),
                                                          parking::ParkingDateTimeSelectionType::arriving,
                                                          device.clock);
            // For an index outside the list, value() gives an empty string, so a wrong index fails
            // the text comparisons below instead of crashing.
            const QString shown = journey.dayTitles().value(journey.dayIndex());
            const QString spoken = journey.spokenDayTitles().value(journey.dayIndex());
            EXPECT_EQ(stayPicker.dayTitles().value(stayPicker.dayIndex()), shown);
            EXPECT_EQ(stayPicker.spokenDayTitles().value(stayPicker.dayIndex()), spoken);
            EXPECT_EQ(stayPicker.hour(), journey.hour());
            EXPECT_EQ(stayPicker.minute(), journey.minute());
            // Two pickers could agree on a wrong time, so the wheels are also held to the instant
            // itself.
            EXPECT_EQ(journey.hour(), i.instant.time().hour());
            EXPECT_EQ(journey.minute(), i.instant.time().minute());
            if (l.locale.language() == QLocale::English) {
                EXPECT_EQ(shown.toStdString(), i.shown);
                EXPECT_EQ(spoken.toStdString(), i.spoken);
                englishDays.append(shown);
            } else {
                // The locale's own names, not English ones.
                EXPECT_EQ(shown, l.locale.toString(i.instant.date(), QStringLiteral("ddd d MMM")));
                EXPECT_FALSE(englishDays.contains(shown)) << shown.toStdString();
            }
        }
    }
}

} // namespace
