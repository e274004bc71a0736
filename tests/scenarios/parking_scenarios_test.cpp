#include "app_under_test.h"
#include "drawn_map.h"
#include "first_steps.h"
#include "scenario.h"

#include "guidance/nmea_trip_writer.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace scenarios {
namespace {

// Where the phone stands: north of the centre, within a short drive of four car parks.
const model::Coordinate standing{-37.80658, 144.96484, -1, -1};

// Turns a picker wheel, a few items a drag, until it stands on the item at `target`; a wheel that wraps
// goes the short way round.
bool turnWheel(Scenario& s, const QString& wheel, int target)
{
    for (int attempt = 0; attempt < 40; ++attempt) {
        // Where it settles, not where it passes.
        (void)QTest::qWaitFor([&] { return !s.property(wheel, "moving").toBool(); }, 3000);
        // The wheel as the picker holds it: its value and whether it wraps, five items showing.
        const int at = s.property(wheel, "value").toInt();
        if (at == target)
            return true;
        const int count = s.property(wheel, "count").toInt();
        int items = target - at;
        if (s.property(wheel, "wraps").toBool() && count > 0 && std::abs(items) > count / 2)
            items += items > 0 ? -count : count;
        items = std::clamp(items, -2, 2);
        const double itemHeight = s.property(wheel, "height").toDouble() / 5;
        // A finger moving up brings the later items into the middle.
        if (!s.drag("turn " + wheel + " to " + QString::number(target), wheel,
                    QPointF(0, -items * itemHeight)))
            return false;
    }
    return false;
}

// Sets the picker's wheels to a day (counted from its first) and a time of day.
bool pickOnWheels(Scenario& s, int day, int hour, int minute)
{
    return turnWheel(s, "stay-picker-day", day) && turnWheel(s, "stay-picker-hour", hour) &&
           turnWheel(s, "stay-picker-minute", minute);
}

// The off-street rows from the top, each with its stay's price.
QList<QQuickItem*> offStreetRows(const Scenario& s)
{
    return s.itemsFromTop(QRegularExpression(QStringLiteral("off-street-row-[^-]+")));
}

// Parking under its filter: a stay of two hours from nine tomorrow, the car parks by price, the cheapest
// one's card with its status, price and rates.
TEST(Scenario, TheCheapestCarParkForTomorrowMorningsStay)
{
    AppUnderTest app(QStringLiteral("lumra"));
    LiveNmeaFeed& positions = app.feedPositionsLive();
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QStringLiteral("main-parking"), [&app] { return app.window(); });
    // A fix a second while the phone stands still.
    int second = 0;
    QTimer fixes;
    QObject::connect(&fixes, &QTimer::timeout, [&] {
        const QDateTime when = AppUnderTest::startInstant().toUTC().addSecs(second++);
        positions.send(guidance::NmeaTripWriter::sentences(standing, when, 0, 0).toLatin1());
    });
    fixes.start(200);
    ASSERT_TRUE(continueAsNewGuest(s));
    ASSERT_TRUE(s.waitUntil("the map", "the map shown", [&] { return DrawnMap(app.window()).isShown(); }));

    // The chips scroll sideways; parking is the last.
    ASSERT_TRUE(s.swipe("to the last chips", "filter-chip-cycling", -200));
    ASSERT_TRUE(s.tap("parking", "filter-chip-parking"));
    // The first time, what the parking pins mean.
    ASSERT_TRUE(s.see("the legend", "legend-close-button"));
    ASSERT_TRUE(s.hear("a screen reader on the parking legend"));
    ASSERT_TRUE(s.tap("the legend read", "legend-close-button"));
    // The map shows the car parks nearest the phone; where that leaves it just too far out for their
    // list, the fingers spread it a little, the car parks still on screen, until the list replaces the
    // notice to zoom in.
    const auto shown = [&s](const char* name) {
        const QQuickItem* item = s.item(QString::fromLatin1(name));
        return item && item->isVisible();
    };
    ASSERT_TRUE(s.waitUntil("the car parks around", "the car parks' list or the notice to zoom in", [&] {
        return shown("dashboard-off-street") || shown("dashboard-zoom-in-notice");
    }));
    if (shown("dashboard-zoom-in-notice")) {
        ASSERT_TRUE(s.pinch("spread the map", "map-slot-map", 1.3));
    }
    ASSERT_TRUE(s.see("the off-street car parks", "dashboard-off-street"));
    // The home card rests low; raised by its grab bar, it shows the list.
    ASSERT_TRUE(s.drag("raise the list", "card-header-grab-bar", QPointF(0, -420)));
    ASSERT_TRUE(s.waitUntil("their rows", "off-street rows", [&] { return !offStreetRows(s).isEmpty(); }));
    ASSERT_TRUE(s.hear("a screen reader on the car parks"));
    const QString stayBefore = s.property("off-street-stay-text", "text").toString();

    // Arriving tomorrow at 9:00, leaving at 11:00 (the scenario's clock stands at 8:30 today).
    ASSERT_TRUE(s.tap("plan the stay", "off-street-stay-button"));
    ASSERT_TRUE(s.see("the stay picker", "parking-stay-picker"));
    ASSERT_TRUE(s.hear("a screen reader on the stay picker"));
    ASSERT_TRUE(s.tap("arriving", "stay-picker-kind-0"));
    ASSERT_TRUE(pickOnWheels(s, 1, 9, 0));
    ASSERT_TRUE(s.tap("leaving", "stay-picker-kind-1"));
    ASSERT_TRUE(pickOnWheels(s, 0, 11, 0));
    ASSERT_TRUE(s.tap("done", "stay-picker-done"));
    ASSERT_TRUE(s.waitUntil("the stay planned", "the list's stay reading 9:00 to 11:00", [&] {
        const QString stay = s.property("off-street-stay-text", "text").toString();
        return stay != stayBefore && stay.contains(QLatin1String("9:00")) &&
               stay.contains(QLatin1String("11:00"));
    })) << s.property("off-street-stay-text", "text").toString().toStdString();

    // By price: the cheapest first.
    ASSERT_TRUE(s.tap("change the order", "off-street-sort-button"));
    ASSERT_TRUE(s.see("the sort picker", "sort-picker-row-1"));
    ASSERT_TRUE(s.hear("a screen reader on the sort picker"));
    ASSERT_TRUE(s.tap("by price", "sort-picker-row-1"));
    ASSERT_TRUE(s.waitUntil("by price", "the list's order reading price", [&] {
        return s.property("off-street-sort-text", "text")
            .toString()
            .contains(QLatin1String("price"), Qt::CaseInsensitive);
    }));
    // The picker slides away; a finger waits for it before tapping what lay under it.
    ASSERT_TRUE(s.waitUntil("the picker gone", "no sort picker over the list", [&] {
        const QQuickItem* picker = s.item(QStringLiteral("sort-picker"));
        return !picker || !picker->isVisible();
    }));
    // The cheapest row's name, not the row: the list may make its rows afresh while the step's end waits.
    QString cheapest;
    ASSERT_TRUE(s.waitUntil("the rows by price", "rows whose prices rise", [&] {
        const QList<QQuickItem*> rows = offStreetRows(s);
        cheapest = rows.isEmpty() ? QString() : Scenario::nameOf(*rows.first());
        return !rows.isEmpty() && std::is_sorted(rows.begin(), rows.end(), [](QQuickItem* a, QQuickItem* b) {
            return a->property("cost").toDouble() < b->property("cost").toDouble();
        });
    }));

    ASSERT_TRUE(s.tap("open the cheapest", cheapest));
    ASSERT_TRUE(s.see("its card", "parking-card"));
    ASSERT_TRUE(s.waitUntil("its status", "the opening status for the stay", [&] {
        return !s.property("parking-card-status", "text").toString().isEmpty() ||
               (s.item(QStringLiteral("parking-card-status")) &&
                s.item(QStringLiteral("parking-card-status"))->isVisible());
    }));
    ASSERT_TRUE(s.see("its price", "parking-card-price"));
    ASSERT_TRUE(s.see("its rates", "parking-rates"));
    ASSERT_TRUE(s.hear("a screen reader on the car park's card"));
}

} // namespace
} // namespace scenarios
