#include "app_under_test.h"
#include "drawn_map.h"
#include "first_steps.h"
#include "scenario.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace scenarios {
namespace {

// The rows of a list whose rows are named <prefix><n> that a finger can take, from the top.
QList<QQuickItem*> rows(const Scenario& s, const QString& prefix)
{
    return s.tappable(QRegularExpression(QRegularExpression::escape(prefix) + "\\d+"));
}

QString childText(const QQuickItem* row, const QString& objectName)
{
    const auto* child = row->findChild<QObject*>(objectName);
    return child ? child->property("text").toString() : QString();
}

// Search a place by part of its name, plan from where the phone is, compare, open one, hand a drive over.
TEST(Scenario, APlaceFoundByNameIsReachedByAJourneyOfTheUsersChoice)
{
    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(QStringLiteral("main-search-and-journeys"), [&app] { return app.window(); });
    ASSERT_TRUE(continueAsNewGuest(s));
    ASSERT_TRUE(s.waitUntil("the stops", "stop markers on the map",
                            [&] { return DrawnMap(app.window()).stopMarkers() > 0; }));

    // Part of the place's name; the rows come after the typing pause.
    ASSERT_TRUE(s.tap("open the search", "dashboard-search-bar"));
    ASSERT_TRUE(s.see("the search screen", "search-destination-view"));
    ASSERT_TRUE(s.type("type part of a name", "search-bar-text-field-input", "Town H"));
    // The row's name, not the row: a list may make its rows afresh while a later step waits.
    QString hall;
    ASSERT_TRUE(s.waitUntil("the place among the results", "a result row named \"Town Hall\"", [&] {
        hall.clear();
        for (QQuickItem* row : rows(s, "search-result-row-"))
            if (hall.isEmpty() && childText(row, "search-row-name") == QLatin1String("Town Hall"))
                hall = Scenario::nameOf(*row);
        return !hall.isEmpty();
    }));
    ASSERT_TRUE(s.hear("a screen reader on the results"));
    ASSERT_TRUE(s.tap("choose it", hall));
    ASSERT_TRUE(s.see("its card", "search-result-card"));
    EXPECT_EQ(s.property("search-result-card-name", "text").toString(), QStringLiteral("Town Hall"));
    ASSERT_TRUE(s.hear("a screen reader on the place's card"));

    // Journeys from the phone's position, in every mode, ranked.
    ASSERT_TRUE(s.tap("plan a journey there", "search-result-card-route"));
    ASSERT_TRUE(s.see("the planner", "journey-planner"));
    ASSERT_TRUE(s.waitUntil("the options", "at least two journeys listed",
                            [&] { return rows(s, "journey-result-").size() >= 2; }));
    ASSERT_TRUE(s.hear("a screen reader on the options"));
    // The planner's time, on its picker.
    ASSERT_TRUE(s.tap("open the time picker", "journey-time-row"));
    ASSERT_TRUE(s.see("the time picker", "time-picker-done"));
    ASSERT_TRUE(s.hear("a screen reader on the time picker"));
    ASSERT_TRUE(s.tap("keep the time", "time-picker-done"));
    // Where from, searched over the planner.
    ASSERT_TRUE(s.tap("change where from", "journey-from-field"));
    ASSERT_TRUE(s.see("the search over the planner", "search-destination-view"));
    ASSERT_TRUE(s.hear("a screen reader on the search over the planner"));
    ASSERT_TRUE(s.tap("back to the planner", "search-back-button"));
    ASSERT_TRUE(s.see("the planner again", "journey-planner"));
    // The rows a finger can take are read once the search has gone and the screen stands still.
    ASSERT_TRUE(s.waitUntil("the planner at rest", "the planner standing still", [] { return true; }));

    // One that the app shows itself: its legs, and its lines on the map.
    QQuickItem* shown = nullptr;
    for (QQuickItem* row : rows(s, "journey-result-"))
        if (!shown && !handsOffToMaps(*row))
            shown = row;
    ASSERT_NE(shown, nullptr) << "every option goes to a maps app";
    ASSERT_TRUE(s.tap("open a journey", Scenario::nameOf(*shown)));
    ASSERT_TRUE(s.see("its details", "journey-details"));
    // A ride shows its directions, any other journey its legs.
    ASSERT_TRUE(s.waitUntil("its legs", "the card's first leg or direction", [&] {
        return s.item(QStringLiteral("journey-leg-row-0")) ||
               s.item(QStringLiteral("journey-direction-row-0"));
    }));
    ASSERT_TRUE(s.waitUntil("its lines", "the journey's lines on the map",
                            [&] { return DrawnMap(app.window()).journeyLines() > 0; }));
    ASSERT_TRUE(s.hear("a screen reader on the journey's details"));
    ASSERT_TRUE(s.tap("back to the options", "journey-details-back"));

    // A drive goes to a maps app: the address is recorded, nothing opened.
    ASSERT_TRUE(s.tap("driving only", "filter-transport-road"));
    QString drive;
    ASSERT_TRUE(s.waitUntil("a drive", "a journey handed to a maps app", [&] {
        const QList<QQuickItem*> listed = rows(s, "journey-result-");
        drive = listed.isEmpty() || !handsOffToMaps(*listed.first()) ? QString()
                                                                      : Scenario::nameOf(*listed.first());
        return !drive.isEmpty();
    }));
    const auto before = app.openedUrls().size();
    ASSERT_TRUE(s.tap("hand the drive over", drive));
    ASSERT_TRUE(s.waitUntil("handed over", "one more address for a maps app",
                            [&] { return app.openedUrls().size() == before + 1; }));
    const QUrl handed = app.openedUrls().last();
    EXPECT_TRUE(handed.scheme() == QLatin1String("comgooglemaps") ||
                handed.scheme() == QLatin1String("maps") || handed.host().contains(QLatin1String("maps")))
        << handed.toString().toStdString();
}

} // namespace
} // namespace scenarios
