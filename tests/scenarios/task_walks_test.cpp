#include "app_under_test.h"
#include "first_steps.h"
#include "sample_backend_process.h"
#include "scenario.h"

#include "guidance/nmea_trip_writer.h"
#include "mapkit/map_engine.h"
#include "mapkit/map_item.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <gtest/gtest.h>

namespace scenarios {
namespace {

// A person's tasks through the channels people use: a screen reader's user with nothing but the
// accessibility bus (its actions, editable text, and what it reads out), and a keyboard user with nothing
// but keys through the X server. Each asserts what is heard at each turn. Only on the real window, in
// the light appearance and the dark (the app takes it from the environment as it starts).
class TaskWalk : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        if (!Scenario::onRealWindow())
            GTEST_SKIP() << "only on the real window, with its X server and accessibility bus";
        qputenv("LUMRA_APPEARANCE", GetParam());
    }
    void TearDown() override { qunsetenv("LUMRA_APPEARANCE"); }

    // The walk's screenshots, apart for each appearance.
    static QString walk(const QString& name)
    {
        return name + QLatin1Char('-') + QString::fromLatin1(GetParam());
    }
};

INSTANTIATE_TEST_SUITE_P(InAppearance, TaskWalk, ::testing::Values("light", "dark"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return info.param; });

// North of the centre, within 800 m of four car parks.
const model::Coordinate nearCarParks{-37.80658, 144.96484, -1, -1};

// Stands the phone near car parks from before the app starts, a fix every 0.2 s while it lives.
class PhoneNearCarParks {
public:
    explicit PhoneNearCarParks(AppUnderTest& app)
        : m_positions(app.feedPositionsLive())
    {
        QObject::connect(&m_fixes, &QTimer::timeout, [this] {
            const QDateTime when = AppUnderTest::startInstant().toUTC().addSecs(m_second++);
            m_positions.send(guidance::NmeaTripWriter::sentences(nearCarParks, when, 0, 0).toLatin1());
        });
        m_fixes.start(200);
    }

private:
    LiveNmeaFeed& m_positions;
    int m_second = 0;
    QTimer m_fixes;
};

const QString button = QStringLiteral("push button");
const QString radioButton = QStringLiteral("radio button");
// A journey the planner lists with legs by public transport (a drive or a walk opens another app).
const QString transitJourney = QStringLiteral("Depart at .*, arrive by .*(bus|tram|train|ferry).*");
// What the parking list's stay reads: a length of stay from now, all day, or the times set.
const QString stayReading = QStringLiteral(".*(from now|now for|All day|Set times|\\d:\\d\\d).*");

// A chosen place's card reads its route button as one of these.
const QRegularExpression routeButton(QStringLiteral("^(Route|Directions).*"),
                                     QRegularExpression::CaseInsensitiveOption);

// What a wheel reads now: its value's text, else its description (a spin button's spoken value), else
// its text, else its value.
QString wheelReads(const QJsonObject& node)
{
    const QJsonObject value = node.value(QLatin1String("value")).toObject();
    if (const QString text = value.value(QLatin1String("text")).toString(); !text.isEmpty())
        return text;
    if (const QString text = node.value(QLatin1String("description")).toString(); !text.isEmpty())
        return text;
    if (const QString text = node.value(QLatin1String("text")).toString(); !text.isEmpty())
        return text;
    return value.isEmpty() ? QString() : QString::number(value.value(QLatin1String("current")).toDouble());
}

// Steps the wheel of that name up until it reads the value (a whole reading, or its start), at most
// `steps` times.
bool turnWheelTo(Scenario& s, const QString& wheel, const QString& reading, int steps = 30,
                 const QString& action = QStringLiteral("Increase"))
{
    const BusNode node = BusNode::named({}, wheel);
    for (int i = 0; i <= steps; ++i) {
        const std::optional<QJsonObject> now = s.busNode(node);
        if (now && wheelReads(*now).startsWith(reading))
            return s.busRead("the " + wheel + " at " + reading, node, "reading " + reading,
                             [&](const QJsonObject& read) { return wheelReads(read).startsWith(reading); });
        if (!s.busAct("the " + wheel + (action == QLatin1String("Increase") ? " up" : " down"), node, action))
            return false;
    }
    return s.busRead("the " + wheel + " at " + reading, node, "reading " + reading,
                     [&](const QJsonObject& read) { return wheelReads(read).startsWith(reading); });
}

// Tabs to the wheel of that name and turns it a step at a time (up, or by the key given) until it reads
// the value (a whole reading, or its start), as the bus reads it.
bool keyWheelTo(Scenario& s, const QString& wheel, const QString& reading, int steps = 30,
                const QString& key = QStringLiteral("Up"))
{
    if (!s.keyTo("to the " + wheel, QStringLiteral("Tab"), wheel))
        return false;
    const BusNode node = BusNode::named({}, wheel);
    for (int i = 0; i < steps && !wheelReads(s.busNode(node).value_or(QJsonObject())).startsWith(reading);
         ++i) {
        if (!s.key("the " + wheel + (key == QLatin1String("Up") ? " a step on" : " a step back"), key, wheel))
            return false;
    }
    return s.busRead("the " + wheel + " at " + reading, node, "reading " + reading,
                     [&](const QJsonObject& read) { return wheelReads(read).startsWith(reading); });
}

// From the map with the keyboard alone: opens the search, types the place's name, chooses it (its card
// takes the focus on its route button) and plans a journey there, up to the planner with a journey listed.
bool planAJourneyByKeys(Scenario& s, const QString& place)
{
    return s.keyTo("to the search", QStringLiteral("Tab"), QStringLiteral("Where to?"), 120) &&
           s.key("open the search", QStringLiteral("Return")) &&
           s.see("the search screen", "search-destination-view") && s.typeKeys("type a name", place) &&
           // A person sees the answer come (half a second after the last key at the earliest) before
           // going to it: Tab pressed sooner only walks the screen without it.
           s.see("the results", "search-result-row-0") &&
           s.keyTo("to the place", QStringLiteral("Tab"),
                   QRegularExpression(QRegularExpression::escape(place) + QStringLiteral(".*"))) &&
           s.key("choose it", QStringLiteral("Return")) && s.see("its card", "search-result-card") &&
           s.waitUntil("the focus in its card", "the focus on its route button",
                       [&] { return routeButton.match(s.focusName()).hasMatch(); }) &&
           s.keyTo("to plan", QStringLiteral("Tab"), QRegularExpression(QStringLiteral("Route|Directions"))) &&
           s.key("plan a journey there", QStringLiteral("Return")) && s.see("the planner", "journey-planner") &&
           s.waitUntil("the options", "a journey listed", [&] { return s.item("journey-result-0"); });
}

// A screen reader's user, by the bus alone: as a guest, finds a place by typing its name, plans a journey
// there and hears its legs; opens a stop from the map's markers and hears its departures, and a
// departure's timetable; switches to parking, opens a car park, sets tomorrow 07:00 to 09:00 and hears the
// new price; reads the Terms.
TEST_P(TaskWalk, AScreenReadersUserFindsAJourneyAStopsDeparturesACarParksPriceAndTheTerms)
{
    AppUnderTest app(QStringLiteral("lumra"));
    // The parking around the phone is what the map offers first.
    const PhoneNearCarParks phone(app);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("bus-walk")), [&app] { return app.window(); });
    ASSERT_TRUE(continueAsGuestByBus(s));

    // A place by typing its name, chosen, planned, a journey opened and its legs heard.
    ASSERT_TRUE(s.busPress("open the search", BusNode::named(button, QStringLiteral("Where to?"))));
    // Typed once the search has opened: until then the name leads to the home card's bar.
    ASSERT_TRUE(s.see("the search screen", "search-destination-view"));
    ASSERT_TRUE(s.busType("type a name", QStringLiteral("Where to?"), QStringLiteral("Town Hall")));
    ASSERT_TRUE(s.busPress("choose it", BusNode::matching(button, QStringLiteral("Town Hall.*"))));
    ASSERT_TRUE(s.hear("its card heard", QStringLiteral("Selected place")));
    // The card takes the focus on its own first control, not on the map's buttons it carries.
    ASSERT_TRUE(s.busFocus("the focus in its card", "on its route button", [](const QJsonObject& node) {
        return routeButton.match(node.value(QLatin1String("name")).toString()).hasMatch();
    }));
    ASSERT_TRUE(s.busPress("plan a journey there",
                           BusNode::matching(button, QStringLiteral("(Route|Directions).*"))));
    ASSERT_TRUE(s.busPress("open a journey", BusNode::matching(button, transitJourney)));
    // The card's expander is read by the card's heading, the place the journey goes to.
    const BusNode details = BusNode::matching(button, QStringLiteral("Town Hall.*"));
    ASSERT_TRUE(s.busAct("expand its details", details, QStringLiteral("Expand")));
    ASSERT_TRUE(
        s.busRead("its details expanded", details, QStringLiteral("expanded"), [](const QJsonObject& node) {
            return node.value(QLatin1String("states")).toArray().contains(QStringLiteral("expanded"));
        }));
    ASSERT_TRUE(s.hear("its legs heard", QStringLiteral("Walk")));
    ASSERT_TRUE(s.busPress("back to the options", BusNode::named(button, QStringLiteral("Back"))));
    // The planner has no close button: its back button leaves it, as Escape does, for the map.
    ASSERT_TRUE(s.busPress("close the planner", BusNode::named(button, QStringLiteral("Back"))));
    ASSERT_TRUE(s.hear("the map again", QStringLiteral("Where to?")));

    // A stop from the map's markers: its departures, a departure's timetable, and back. A tram stop: the
    // night buses have no departures by day.
    ASSERT_TRUE(
        s.busPress("open a stop from the map", BusNode::matching(button, QStringLiteral(".*, tram stop"))));
    ASSERT_TRUE(s.hear("its departures heard", QStringLiteral("Departing")));
    ASSERT_TRUE(s.busPress("open a departure",
                           BusNode::matching(QStringLiteral("list item"), QStringLiteral(".*Departing .*"))));
    // The run's stops, each read with its time.
    ASSERT_TRUE(s.busRead("its timetable heard",
                          BusNode::matching({}, QStringLiteral("[^,]+, \\d{1,2}:\\d\\d[ap]m")),
                          QStringLiteral("a stop of the run"), [](const QJsonObject&) { return true; }));
    // The departure's close button goes back to the stop; the map's back button would leave the stop.
    ASSERT_TRUE(s.busPress("back to the stop", BusNode::named(button, QStringLiteral("Close"))));
    ASSERT_TRUE(s.hear("the departures again", QStringLiteral("Departing")));
    ASSERT_TRUE(s.busPress("close the stop", BusNode::named(button, QStringLiteral("Close"))));

    // Parking: a stay tomorrow from 07:00 to 09:00, then a car park's price for it, around the phone
    // (the stop's street has none).
    ASSERT_TRUE(s.busPress("back to where I am", BusNode::named(button, QStringLiteral("Show my location"))));
    ASSERT_TRUE(s.busPress("parking", BusNode::named({}, QStringLiteral("Parking"))));
    ASSERT_TRUE(s.hear("the legend heard", QStringLiteral("What the parking pins mean")));
    ASSERT_TRUE(s.busPress("the legend read", BusNode::named(button, QStringLiteral("OK"))));
    ASSERT_TRUE(s.busPress("plan the stay", BusNode::matching(button, stayReading)));
    ASSERT_TRUE(s.busPress("arriving", BusNode::named({}, QStringLiteral("Arriving"))));
    ASSERT_TRUE(turnWheelTo(s, QStringLiteral("Day"), QStringLiteral("Tomorrow")));
    ASSERT_TRUE(turnWheelTo(s, QStringLiteral("Hour"), QStringLiteral("7")));
    ASSERT_TRUE(turnWheelTo(s, QStringLiteral("Minute"), QStringLiteral("00")));
    ASSERT_TRUE(s.busPress("leaving", BusNode::named({}, QStringLiteral("Leaving"))));
    // Turning the arriving hour round past midnight pushed leaving on to the day after: it comes back a
    // day, to tomorrow.
    ASSERT_TRUE(
        turnWheelTo(s, QStringLiteral("Day"), QStringLiteral("Tomorrow"), 7, QStringLiteral("Decrease")));
    ASSERT_TRUE(turnWheelTo(s, QStringLiteral("Hour"), QStringLiteral("9")));
    ASSERT_TRUE(turnWheelTo(s, QStringLiteral("Minute"), QStringLiteral("00")));
    ASSERT_TRUE(s.busPress("done", BusNode::named(button, QStringLiteral("Done"))));
    ASSERT_TRUE(s.hear("the stay heard", QStringLiteral("7:00")));
    ASSERT_TRUE(s.busPress("open a car park", BusNode::matching(button, QStringLiteral(".*[Cc]ar park.*"))));
    ASSERT_TRUE(s.hear("its card heard", QStringLiteral("spaces")));
    ASSERT_TRUE(s.hear("the new price heard", QStringLiteral("$")));
    // The car-park card has no close button: its back button leaves it for the map.
    ASSERT_TRUE(s.busPress("close the car park", BusNode::named(button, QStringLiteral("Back"))));

    // The Terms, read.
    ASSERT_TRUE(s.busPress("open the settings", BusNode::named(button, QStringLiteral("Settings"))));
    ASSERT_TRUE(s.busPress("open the Terms", BusNode::named({}, QStringLiteral("Terms of Use"))));
    ASSERT_TRUE(s.hear("the Terms heard", QStringLiteral("Terms")));
    // The web engine's own tree is not on the bus under Qt 6.4: the sheet reads the page's words in its
    // place (the sample backend's Terms).
    ASSERT_TRUE(s.hear("the page's words heard", QStringLiteral("These sample terms stand in")));
    ASSERT_TRUE(s.busPress("close the Terms", BusNode::named(button, QStringLiteral("Close"))));
    ASSERT_TRUE(s.hear("the settings again", QStringLiteral("About")));
}

// The same tasks with the keyboard alone, through the X server: Tab and Shift+Tab to a control, Return
// or space to press it, arrows in a row or a wheel, Escape to close.
TEST_P(TaskWalk, AKeyboardUserFindsAJourneyAStopsDeparturesACarParksPriceAndTheTerms)
{
    AppUnderTest app(QStringLiteral("lumra"));
    const PhoneNearCarParks phone(app);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("keyboard-walk")), [&app] { return app.window(); });

    // Past the walkthrough, as a guest.
    ASSERT_TRUE(s.see("the walkthrough", "page-0"));
    ASSERT_TRUE(s.keyTo("to skip", QStringLiteral("Tab"), QStringLiteral("Skip")));
    ASSERT_TRUE(s.key("skip", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the choice of signing in", "continue-as-guest-button"));
    ASSERT_TRUE(s.keyTo("to continue as guest", QStringLiteral("Tab"), QStringLiteral("Continue as guest")));
    ASSERT_TRUE(s.key("continue as guest", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the map", "dashboard-search-bar"));

    // A place by typing its name, chosen, planned, a journey's legs; past the chips, the settings and
    // every marker the map draws to the search.
    ASSERT_TRUE(planAJourneyByKeys(s, QStringLiteral("Town Hall"))) << s.focusName().toStdString();
    ASSERT_TRUE(s.keyTo("to a journey", QStringLiteral("Tab"), QRegularExpression(transitJourney)));
    ASSERT_TRUE(s.key("open it", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("its details", "journey-details"));
    ASSERT_TRUE(s.waitUntil("its legs", "the card's first leg or direction", [&] {
        return s.item(QStringLiteral("journey-leg-row-0")) ||
               s.item(QStringLiteral("journey-direction-row-0"));
    }));
    ASSERT_TRUE(s.key("back to the options", QStringLiteral("Escape")));
    ASSERT_TRUE(s.waitUntil("the options again", "no journey details", [&] {
        const QQuickItem* details = s.item(QStringLiteral("journey-details"));
        return !details || !details->isVisible();
    }));
    ASSERT_TRUE(s.key("close the planner", QStringLiteral("Escape")));
    ASSERT_TRUE(s.key("close the place", QStringLiteral("Escape")));
    ASSERT_TRUE(s.see("the map again", "dashboard-search-bar"));

    // A stop from the map's markers, its departures, a timetable, back. The map first goes back to where
    // it was before the place, and its markers follow it: a person tabs once they stand still.
    QStringList lastMarkers;
    int stillFor = 0;
    ASSERT_TRUE(s.waitUntil("the map at rest", "the map's camera and its markers still", [&] {
        auto* map = qobject_cast<mapkit::MapItem*>(s.item(QStringLiteral("map-view")));
        if (!map || map->engine().isAnimating()) {
            stillFor = 0;
            return false;
        }
        QStringList markers;
        for (const QQuickItem* child : map->childItems())
            if (child->objectName().startsWith(QLatin1String("map-marker-")) && child->isVisible())
                markers << child->property("name").toString();
        stillFor = markers == lastMarkers ? stillFor + 1 : 0;
        lastMarkers = markers;
        return stillFor >= 5;
    }));
    // A tram stop: the night buses have no departures by day.
    ASSERT_TRUE(s.keyTo("to a stop on the map", QStringLiteral("Tab"),
                        QRegularExpression(QStringLiteral(".*, tram stop"))));
    ASSERT_TRUE(s.key("open it", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the stop's card", "stop-card"));
    // Each row reads its scheduled time; the clock runs on, so the first may have left by now.
    ASSERT_TRUE(s.hear("its departures heard", QStringLiteral("Scheduled")));
    ASSERT_TRUE(s.keyTo("to the departures", QStringLiteral("Tab"),
                        QRegularExpression(QStringLiteral(".*, Scheduled .*"))));
    // The list is one stop for Tab; its arrows move along it, to a run that has not left.
    ASSERT_TRUE(s.keyTo("to a departure", QStringLiteral("Down"),
                        QRegularExpression(QStringLiteral(".*Departing .*")), 10));
    const QString departure = s.focusName();
    const QString departureRow = app.window()->activeFocusItem()->objectName();
    ASSERT_TRUE(s.key("open it", QStringLiteral("Return")));
    ASSERT_TRUE(s.waitUntil("its timetable", "the timetable list with its stops", [&] {
        return s.item("timetable-list") && s.item("timetable-list")->isVisible() &&
               s.property("timetable-list", "count").toInt() > 0;
    }));
    // Back on the row that opened the timetable, not on the card's Back.
    ASSERT_TRUE(s.key("back to the stop", QStringLiteral("Escape"), departure));
    // And it stays on that row, whatever its countdown reads, through the turns that follow: once it
    // has left, the step never holds.
    bool left = false;
    int looks = 0;
    ASSERT_TRUE(s.waitUntil("still on the departure", "the focus kept on the departure's row", [&] {
        const QQuickItem* focused = app.window()->activeFocusItem();
        left = left || !focused || focused->objectName() != departureRow;
        return !left && ++looks >= 10;
    }));
    ASSERT_TRUE(s.hear("the departures again", QStringLiteral("Scheduled")));
    ASSERT_TRUE(s.key("close the stop", QStringLiteral("Escape")));
    ASSERT_TRUE(s.see("home again", "dashboard-search-bar"));

    // Back to where the phone is (the stop's street has no car parks).
    ASSERT_TRUE(s.keyTo("to where I am", QStringLiteral("Tab"), QStringLiteral("Show my location")));
    ASSERT_TRUE(s.key("back to where I am", QStringLiteral("Return")));

    // Parking by the chips' arrows: a stay tomorrow from 07:00 to 09:00 on the wheels' arrows, then a car
    // park's price for it.
    ASSERT_TRUE(s.keyTo("to the chips", QStringLiteral("Tab"), QStringLiteral("Public transport")));
    ASSERT_TRUE(s.key("along the chips", QStringLiteral("Right Right"), QStringLiteral("Parking")));
    ASSERT_TRUE(s.key("parking", QStringLiteral("space")));
    ASSERT_TRUE(s.see("the legend", "parking-legend"));
    ASSERT_TRUE(s.key("the legend read", QStringLiteral("Escape")));
    ASSERT_TRUE(s.keyTo("to the stay", QStringLiteral("Tab"), QRegularExpression(stayReading)));
    ASSERT_TRUE(s.key("plan the stay", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the stay picker", "parking-stay-picker"));
    ASSERT_TRUE(keyWheelTo(s, QStringLiteral("Day"), QStringLiteral("Tomorrow")));
    ASSERT_TRUE(keyWheelTo(s, QStringLiteral("Hour"), QStringLiteral("7")));
    ASSERT_TRUE(keyWheelTo(s, QStringLiteral("Minute"), QStringLiteral("00")));
    // The segments are one stop, the selected one; the arrows move along them.
    ASSERT_TRUE(s.keyTo("to arriving", QStringLiteral("shift+Tab"), QStringLiteral("Arriving")));
    ASSERT_TRUE(s.key("leaving", QStringLiteral("Right"), QStringLiteral("Leaving")));
    // Turning the arriving hour round past midnight pushed leaving on to the day after: it comes back a
    // day, to tomorrow.
    ASSERT_TRUE(keyWheelTo(s, QStringLiteral("Day"), QStringLiteral("Tomorrow"), 7, QStringLiteral("Down")));
    ASSERT_TRUE(keyWheelTo(s, QStringLiteral("Hour"), QStringLiteral("9")));
    ASSERT_TRUE(keyWheelTo(s, QStringLiteral("Minute"), QStringLiteral("00")));
    ASSERT_TRUE(s.keyTo("to done", QStringLiteral("Tab"), QStringLiteral("Done")));
    ASSERT_TRUE(s.key("done", QStringLiteral("Return")));
    ASSERT_TRUE(s.hear("the stay heard", QStringLiteral("7:00")));
    // The car parks around come next in the home card's list, each read with its price for the stay; the
    // card comes up to show the one with the focus, over the map and its pins.
    ASSERT_TRUE(s.keyTo("to a car park in the list", QStringLiteral("Tab"),
                        QRegularExpression(QStringLiteral("[^,]+, .*\\$\\d.*"))));
    const QString carPark = s.focusName();
    ASSERT_TRUE(s.key("open it", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("its card", "parking-card"));
    ASSERT_TRUE(s.hear("the new price heard", QStringLiteral("$")));
    // Back on the row that opened it, not on the list's filter.
    ASSERT_TRUE(s.key("close the car park", QStringLiteral("Escape"), carPark));
    ASSERT_TRUE(s.see("home again", "dashboard-search-bar"));

    // The settings and the Terms.
    ASSERT_TRUE(s.keyTo("to the settings", QStringLiteral("Tab"), QStringLiteral("Settings")));
    ASSERT_TRUE(s.key("open the settings", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the settings", "settings-version"));
    ASSERT_TRUE(s.keyTo("to the Terms", QStringLiteral("Tab"), QStringLiteral("Terms of Use")));
    ASSERT_TRUE(s.key("open the Terms", QStringLiteral("Return")));
    // The engine draws the page in a view of its own, which the scene does not list as drawn: the page
    // has loaded once its words are there.
    ASSERT_TRUE(s.waitUntil("the page", "the Terms loaded in their sheet", [&] {
        const QQuickItem* page = s.item(QStringLiteral("web-view-page"));
        const QQuickItem* words = s.item(QStringLiteral("web-view-page-text"));
        return page && page->isVisible() && !page->property("loading").toBool() && words &&
               words->isVisible();
    }));
    ASSERT_TRUE(s.key("close the Terms", QStringLiteral("Escape")));
    ASSERT_TRUE(
        s.waitUntil("the settings again", "no web-page sheet", [&] { return !s.item("web-view-page"); }));
    ASSERT_TRUE(s.key("close the settings", QStringLiteral("Escape")));
}

// Under the parking chip a map too far out for the car parks' list shows a notice to zoom in instead.
// A keyboard user, as a guest, tabs to the map, zooms it out with "-" until the notice shows, then in
// with "+" and "=" until the card lists the car parks again, and reaches the stay and the order.
TEST_P(TaskWalk, AKeyboardUserZoomsTheMapToTheCarParksList)
{
    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("keyboard-walk-zoom")), [&app] { return app.window(); });
    const auto shown = [&s](const char* name) {
        const QQuickItem* item = s.item(QString::fromLatin1(name));
        return item && item->isVisible();
    };
    const auto eased = [&s] {
        return s.waitUntil("the zoom eased", "the map's camera still", [&s] {
            auto* map = qobject_cast<mapkit::MapItem*>(s.item(QStringLiteral("map-view")));
            return map && !map->engine().isAnimating();
        });
    };

    ASSERT_TRUE(s.see("the walkthrough", "page-0"));
    ASSERT_TRUE(s.keyTo("to skip", QStringLiteral("Tab"), QStringLiteral("Skip")));
    ASSERT_TRUE(s.key("skip", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the choice of signing in", "continue-as-guest-button"));
    ASSERT_TRUE(s.keyTo("to continue as guest", QStringLiteral("Tab"), QStringLiteral("Continue as guest")));
    ASSERT_TRUE(s.key("continue as guest", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the map", "dashboard-search-bar"));

    ASSERT_TRUE(s.keyTo("to the chips", QStringLiteral("Tab"), QStringLiteral("Public transport")));
    ASSERT_TRUE(s.key("along the chips", QStringLiteral("Right Right"), QStringLiteral("Parking")));
    ASSERT_TRUE(s.key("parking", QStringLiteral("space")));
    ASSERT_TRUE(s.see("the legend", "parking-legend"));
    ASSERT_TRUE(s.key("the legend read", QStringLiteral("Escape")));
    ASSERT_TRUE(s.see("the car parks' list", "dashboard-off-street"));

    ASSERT_TRUE(s.keyTo("to the map", QStringLiteral("Tab"), QStringLiteral("Map"), 60));
    for (int level = 0; level < 6 && !shown("dashboard-zoom-in-notice"); ++level) {
        ASSERT_TRUE(s.key("zoom out", QStringLiteral("minus"), QStringLiteral("Map")));
        ASSERT_TRUE(eased());
    }
    ASSERT_TRUE(s.see("the notice to zoom in", "dashboard-zoom-in-notice"));
    ASSERT_TRUE(s.hear("the notice heard", QStringLiteral("Zoom in on the map to see parking areas.")));

    ASSERT_TRUE(s.key("zoom in", QStringLiteral("plus"), QStringLiteral("Map")));
    ASSERT_TRUE(eased());
    for (int level = 0; level < 5 && !shown("dashboard-off-street"); ++level) {
        ASSERT_TRUE(s.key("zoom in a level more", QStringLiteral("equal"), QStringLiteral("Map")));
        ASSERT_TRUE(eased());
    }
    ASSERT_TRUE(s.see("the car parks' list again", "dashboard-off-street"));
    ASSERT_TRUE(s.keyTo("to the stay", QStringLiteral("Tab"), QRegularExpression(stayReading)));
    ASSERT_TRUE(
        s.keyTo("to the order", QStringLiteral("Tab"), QRegularExpression(QStringLiteral("Sorted by.*"))));
    ASSERT_TRUE(s.key("choose the order", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the sort picker", "sort-picker-row-1"));
    ASSERT_TRUE(s.key("close it", QStringLiteral("Escape")));
}

// The same by the bus alone: the map's decrease and increase actions zoom it, its description tells
// the level.
TEST_P(TaskWalk, AScreenReadersUserZoomsTheMapToTheCarParksList)
{
    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("bus-walk-zoom")), [&app] { return app.window(); });
    const auto eased = [&s] {
        return s.waitUntil("the zoom eased", "the map's camera still", [&s] {
            auto* map = qobject_cast<mapkit::MapItem*>(s.item(QStringLiteral("map-view")));
            return map && !map->engine().isAnimating();
        });
    };
    ASSERT_TRUE(continueAsGuestByBus(s));
    ASSERT_TRUE(s.busPress("parking", BusNode::named({}, QStringLiteral("Parking"))));
    ASSERT_TRUE(s.hear("the legend heard", QStringLiteral("What the parking pins mean")));
    ASSERT_TRUE(s.busPress("the legend read", BusNode::named(button, QStringLiteral("OK"))));
    ASSERT_TRUE(s.hear("the stay heard", QStringLiteral("now for")));

    const BusNode map = BusNode::named({}, QStringLiteral("Map"));
    const auto level = [](const QJsonObject& node) {
        const QString description = node.value(QLatin1String("description")).toString();
        return description.startsWith(QLatin1String("Zoom level ")) ? description.mid(11).toInt() : -1;
    };
    const std::optional<QJsonObject> before = s.busNode(map);
    ASSERT_TRUE(before);
    const int start = level(*before);
    ASSERT_GT(start, 0) << "the map tells its zoom level";
    const BusNode notice = BusNode::named({}, QStringLiteral("Zoom in for parking"));
    for (int i = 0; i < 6 && !s.busNode(notice); ++i) {
        ASSERT_TRUE(s.busAct("zoom out", map, QStringLiteral("Decrease")));
        ASSERT_TRUE(eased());
    }
    ASSERT_TRUE(s.hear("the notice heard", QStringLiteral("Zoom in on the map to see parking areas.")));
    ASSERT_TRUE(s.busRead("the map further out", map, "a zoom level below " + QString::number(start),
                          [&](const QJsonObject& node) { return level(node) > 0 && level(node) < start; }));

    for (int i = 0; i < 6 && !s.busNode(BusNode::matching(button, stayReading)); ++i) {
        ASSERT_TRUE(s.busAct("zoom in", map, QStringLiteral("Increase")));
        ASSERT_TRUE(eased());
    }
    ASSERT_TRUE(s.hear("the stay heard again", QStringLiteral("now for")));
    ASSERT_TRUE(s.busPress("the order", BusNode::matching(button, QStringLiteral("Sorted by.*"))));
    ASSERT_TRUE(s.hear("the orders heard", QStringLiteral("Sort by")));
}

// A keyboard user, as a guest, under the parking chip: the legend's OK, the filter menu closed by Escape
// and by Apply, and the order picker closed by a choice and by Escape each hand the focus back to what
// opened them; then the destination search, its field empty: Tab and Shift+Tab go round its named
// controls and Escape closes it back to the search bar. A screen reader finds only the menu or the
// picker while either is up.
TEST_P(TaskWalk, AKeyboardUserFiltersAndSortsTheCarParksAndSearchesWithTheFocusReturned)
{
    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("keyboard-walk-focus")), [&app] { return app.window(); });
    ASSERT_TRUE(continueAsGuestByKeys(s));

    ASSERT_TRUE(s.keyTo("to the chips", QStringLiteral("Tab"), QStringLiteral("Public transport")));
    ASSERT_TRUE(s.key("along the chips", QStringLiteral("Right Right"), QStringLiteral("Parking")));
    ASSERT_TRUE(s.key("parking", QStringLiteral("space")));
    ASSERT_TRUE(s.see("the legend", "parking-legend"));
    ASSERT_TRUE(s.keyTo("to OK", QStringLiteral("Tab"), QStringLiteral("OK"), 8));
    ASSERT_TRUE(s.key("the legend read", QStringLiteral("Return"), QStringLiteral("Parking")));
    ASSERT_TRUE(s.see("the car parks' list", "dashboard-off-street"));

    ASSERT_TRUE(s.keyTo("to the filter", QStringLiteral("Tab"), QStringLiteral("Filter"), 60));
    ASSERT_TRUE(s.key("open the filter", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the filter", "parking-filter-apply"));
    ASSERT_TRUE(s.hear("only the filter heard"));
    ASSERT_TRUE(s.key("close it", QStringLiteral("Escape"), QStringLiteral("Filter")));
    ASSERT_TRUE(s.key("open it again", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the filter again", "parking-filter-apply"));
    ASSERT_TRUE(s.keyTo("to Apply", QStringLiteral("Tab"), QStringLiteral("Apply"), 20));
    ASSERT_TRUE(s.key("apply", QStringLiteral("Return"), QStringLiteral("Filter")));

    ASSERT_TRUE(s.keyTo("to the order", QStringLiteral("Tab"),
                        QRegularExpression(QStringLiteral("Sorted by.*")), 60));
    const QString order = s.focusName();
    ASSERT_TRUE(s.key("choose the order", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the sort picker", "sort-picker-row-1"));
    ASSERT_TRUE(s.hear("only the orders heard"));
    ASSERT_TRUE(s.key("keep the order", QStringLiteral("Return"), order));
    ASSERT_TRUE(s.key("choose the order again", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the sort picker again", "sort-picker-row-1"));
    ASSERT_TRUE(s.key("close it", QStringLiteral("Escape"), order));

    ASSERT_TRUE(s.keyTo("to the search", QStringLiteral("shift+Tab"), QStringLiteral("Where to?"), 60));
    ASSERT_TRUE(s.key("open the search", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the search", "search-destination-view"));
    QStringList round;
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(s.key("on through the search", QStringLiteral("Tab")));
        round << s.focusName();
        ASSERT_FALSE(round.last().isEmpty()) << round.join(", ").toStdString();
    }
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(s.key("back through the search", QStringLiteral("shift+Tab")));
        round << s.focusName();
        ASSERT_FALSE(round.last().isEmpty()) << round.join(", ").toStdString();
    }
    ASSERT_TRUE(s.key("close the search", QStringLiteral("Escape"), QStringLiteral("Where to?")));
    ASSERT_TRUE(s.see("the map again", "dashboard-search-bar"));
}

// The same by the bus alone: the legend's OK, the filter menu's Back and Apply, the order picker's row and
// its Close each hand the keyboard's focus back to the control the screen reader pressed to open them, as
// the bus tells it, never to nothing; so does the search's Back. While the menu or the picker is up a
// screen reader finds nothing under it.
TEST_P(TaskWalk, AScreenReadersUserFiltersAndSortsTheCarParksAndSearchesWithTheFocusReturned)
{
    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("bus-walk-focus")), [&app] { return app.window(); });
    ASSERT_TRUE(continueAsGuestByBus(s));
    // A step that finds the focus on the control that opened the popup that closed (the order's button
    // reads the order chosen).
    QString before;
    const auto back = [&](const QString& step) {
        return s.busFocus(step, "on /" + before + "/", [&](const QJsonObject& node) {
            const QRegularExpression name(QRegularExpression::anchoredPattern(before));
            return name.match(node.value(QLatin1String("name")).toString()).hasMatch() &&
                   node.value(QLatin1String("states")).toArray().contains(QStringLiteral("showing"));
        });
    };
    ASSERT_TRUE(!s.busFocusedNode().value_or(QJsonObject()).value(QLatin1String("name")).toString().isEmpty())
        << "a new screen takes the focus on a control";
    before = QStringLiteral("Parking");
    ASSERT_TRUE(s.busPress("parking", BusNode::named({}, QStringLiteral("Parking"))));
    ASSERT_TRUE(s.hear("the legend heard", QStringLiteral("What the parking pins mean")));
    ASSERT_TRUE(s.busPress("the legend read", BusNode::named(button, QStringLiteral("OK"))));
    ASSERT_TRUE(back("the focus back after the legend"));

    const BusNode filter = BusNode::named(button, QStringLiteral("Filter"));
    before = QStringLiteral("Filter");
    ASSERT_TRUE(s.busPress("open the filter", filter));
    ASSERT_TRUE(s.hear("the filter heard", QStringLiteral("Apply")));
    ASSERT_TRUE(s.hear("only the filter heard"));
    ASSERT_TRUE(s.busPress("back from it", BusNode::named(button, QStringLiteral("Back"))));
    ASSERT_TRUE(back("the focus back after the filter"));
    ASSERT_TRUE(s.busPress("open it again", filter));
    ASSERT_TRUE(s.busPress("apply", BusNode::named(button, QStringLiteral("Apply"))));
    ASSERT_TRUE(back("the focus back after Apply"));

    const BusNode order = BusNode::matching(button, QStringLiteral("Sorted by.*"));
    before = QStringLiteral("Sorted by.*");
    ASSERT_TRUE(s.busPress("the order", order));
    ASSERT_TRUE(s.hear("the orders heard", QStringLiteral("Sort by")));
    ASSERT_TRUE(s.hear("only the orders heard"));
    ASSERT_TRUE(s.busPress("by price", BusNode::named(radioButton, QStringLiteral("Price"))));
    ASSERT_TRUE(back("the focus back after the order"));
    ASSERT_TRUE(s.busPress("the order again", order));
    ASSERT_TRUE(s.busPress("close it", BusNode::named(button, QStringLiteral("Close"))));
    ASSERT_TRUE(back("the focus back after closing the order"));

    before = QStringLiteral("Where to\\?");
    ASSERT_TRUE(s.busPress("open the search", BusNode::named({}, QStringLiteral("Where to?"))));
    ASSERT_TRUE(s.hear("the search heard", QStringLiteral("Back")));
    ASSERT_TRUE(s.hear("only the search heard"));
    ASSERT_TRUE(s.busPress("back from the search", BusNode::named(button, QStringLiteral("Back"))));
    ASSERT_TRUE(back("the focus back after the search"));

    // A place chosen: over the parking map the home card lists the car parks near it, and takes the
    // focus that the search's opener, the chips now hidden, cannot.
    ASSERT_TRUE(s.busPress("search again", BusNode::named({}, QStringLiteral("Where to?"))));
    ASSERT_TRUE(s.see("the search again", "search-destination-view"));
    ASSERT_TRUE(s.busType("type a name", QStringLiteral("Where to?"), QStringLiteral("Town Hall")));
    ASSERT_TRUE(s.busPress("choose it", BusNode::matching(button, QStringLiteral("Town Hall.*"))));
    ASSERT_TRUE(s.busFocus(
        "the focus in the home card", "on a control of the car parks near the place",
        [&](const QJsonObject& node) {
            return node.value(QLatin1String("states")).toArray().contains(QStringLiteral("showing")) &&
                   focusWithin(app.window(), QStringLiteral("slot-home-card"));
        }));
}

// The qorin edition's bug report by the keyboard: opened from the settings, it takes the focus on its
// Close, Tab stays on it, and Escape closes the report alone, back to the row that opened it; a second
// Escape closes the settings back to their button.
TEST_P(TaskWalk, AKeyboardUserOpensAndClosesTheBugReport)
{
    AppUnderTest app(QStringLiteral("qorin"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("keyboard-walk-bug-report")), [&app] { return app.window(); });
    ASSERT_TRUE(continueAsGuestByKeys(s, false));
    ASSERT_TRUE(s.keyTo("to the settings", QStringLiteral("Tab"), QStringLiteral("Settings"), 60));
    ASSERT_TRUE(s.key("open them", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the settings", "setting-dash-board"));
    ASSERT_TRUE(s.keyTo("to the report", QStringLiteral("Tab"), QStringLiteral("Report a bug"), 30));
    ASSERT_TRUE(s.key("open it", QStringLiteral("Return"), QStringLiteral("Close")));
    ASSERT_TRUE(s.see("the report", "report-screen-close"));
    ASSERT_TRUE(s.hear("only the report heard"));
    ASSERT_TRUE(s.key("Tab stays in it", QStringLiteral("Tab"), QStringLiteral("Close")));
    ASSERT_TRUE(s.key("close it", QStringLiteral("Escape"), QStringLiteral("Report a bug")));
    ASSERT_TRUE(s.see("the settings still", "setting-dash-board"));
    ASSERT_TRUE(s.key("close the settings", QStringLiteral("Escape"), QStringLiteral("Settings")));
}

// The same by the bus: the report takes the focus on its Close and is all a screen reader finds while it
// is up; its Close hands the focus back to the row the screen reader pressed to open it.
TEST_P(TaskWalk, AScreenReadersUserOpensAndClosesTheBugReport)
{
    AppUnderTest app(QStringLiteral("qorin"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("bus-walk-bug-report")), [&app] { return app.window(); });
    ASSERT_TRUE(continueAsGuestByBus(s, false));
    ASSERT_TRUE(s.busPress("the settings", BusNode::named(button, QStringLiteral("Settings"))));
    ASSERT_TRUE(s.hear("the settings heard", QStringLiteral("Report a bug")));
    ASSERT_FALSE(s.busFocusedNode().value_or(QJsonObject()).value(QLatin1String("name")).toString().isEmpty())
        << "the settings take the focus on a control";
    const QString before = QStringLiteral("Report a bug");
    ASSERT_TRUE(s.busPress("the report", BusNode::named({}, before)));
    ASSERT_TRUE(s.busFocus("the focus in the report", "on Close", [](const QJsonObject& node) {
        return node.value(QLatin1String("name")).toString() == QLatin1String("Close");
    }));
    ASSERT_TRUE(s.hear("only the report heard"));
    ASSERT_TRUE(s.busPress("close it", BusNode::named(button, QStringLiteral("Close"))));
    ASSERT_TRUE(s.busFocus("the focus back", "on \"" + before + "\"", [&](const QJsonObject& node) {
        return node.value(QLatin1String("name")).toString() == before;
    }));
    ASSERT_TRUE(s.hear("the settings heard again", QStringLiteral("Report a bug")));
}

// The walks that the "vesk" edition offers as the main one does, in either edition and appearance. The
// main edition opens on its walkthrough and the choice of signing in; "vesk" on the map, once its
// animated splash and loading page have gone.
class EditionWalk : public ::testing::TestWithParam<std::tuple<const char*, const char*>> {
protected:
    void SetUp() override
    {
        if (!Scenario::onRealWindow())
            GTEST_SKIP() << "only on the real window, with its X server and accessibility bus";
        qputenv("LUMRA_APPEARANCE", std::get<1>(GetParam()));
    }
    void TearDown() override { qunsetenv("LUMRA_APPEARANCE"); }

    static QString edition() { return QString::fromLatin1(std::get<0>(GetParam())); }
    static bool mainEdition() { return edition() == QLatin1String("lumra"); }
    static QString walk(const QString& name)
    {
        return name + QLatin1Char('-') + edition() + QLatin1Char('-') +
               QString::fromLatin1(std::get<1>(GetParam()));
    }
    // Up to the map with the keyboard alone, or with the bus alone, as a guest.
    static bool toTheMapByKeys(Scenario& s)
    {
        return mainEdition() ? continueAsGuestByKeys(s) : mapAfterTheSplash(s);
    }
    static bool toTheMapByBus(Scenario& s)
    {
        return mainEdition() ? continueAsGuestByBus(s)
                             : mapAfterTheSplash(s) && s.hear("the map heard", QStringLiteral("Where to?"));
    }
    // The map of an edition that opens on it: once the animated splash over it has faded out (a loaded
    // machine draws the splash late, while the map is up under it).
    static bool mapAfterTheSplash(Scenario& s)
    {
        return s.waitUntil("the splash gone", "the map's screen with the splash faded out from over it",
                           [&s] {
                               const QQuickItem* bar = s.item(QStringLiteral("dashboard-search-bar"));
                               const QQuickItem* splash = s.item(QStringLiteral("animated-splash-layer"));
                               return bar && bar->isVisible() && (!splash || !splash->property("active").toBool());
                           }) &&
               s.see("the map", "dashboard-search-bar");
    }
};

INSTANTIATE_TEST_SUITE_P(InEditionAndAppearance, EditionWalk,
                         ::testing::Combine(::testing::Values("lumra", "vesk"),
                                            ::testing::Values("light", "dark")),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, const char*>>& info) {
                             return std::string(std::get<0>(info.param)) + '_' + std::get<1>(info.param);
                         });

// Destination search's results on the map and back, by the keyboard: "View on map" leaves the focus on
// a control of the map's screen, Escape goes back to the search, and closing the search hands the focus
// back to the "Where to?" bar that opened it.
TEST_P(EditionWalk, AKeyboardUserViewsSearchResultsOnTheMapAndGoesBack)
{
    AppUnderTest app(edition());
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("keyboard-walk-view-on-map")), [&app] { return app.window(); });
    ASSERT_TRUE(toTheMapByKeys(s));
    ASSERT_TRUE(s.keyTo("to the search", QStringLiteral("Tab"), QStringLiteral("Where to?"), 120));
    ASSERT_TRUE(s.key("open the search", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the search", "search-destination-view"));
    ASSERT_TRUE(s.typeKeys("type a name", QStringLiteral("Town Hall")));
    // The search answers half a second after the last key at the earliest: a person sees the results
    // come before going to them, where Tab pressed sooner only walks the screen without them.
    ASSERT_TRUE(s.see("the results", "search-view-on-map"));
    ASSERT_TRUE(s.keyTo("to the map's view", QStringLiteral("Tab"), QStringLiteral("View on map"), 20));
    ASSERT_TRUE(s.key("view them on the map", QStringLiteral("Return")));
    ASSERT_TRUE(s.waitUntil("the results on the map", "no search screen", [&] {
        const QQuickItem* search = s.item(QStringLiteral("search-destination-view"));
        return !search || !search->isVisible();
    }));
    ASSERT_TRUE(s.key("back to the search", QStringLiteral("Escape")));
    ASSERT_TRUE(s.see("the search again", "search-destination-view"));
    ASSERT_TRUE(s.key("close the search", QStringLiteral("Escape"), QStringLiteral("Where to?")));
    ASSERT_TRUE(s.see("the map again", "dashboard-search-bar"));
}

// The same by the bus alone: the focus after "View on map" and after each Back is on a control that
// shows, and the search's Back hands it to the bar that opened the search.
TEST_P(EditionWalk, AScreenReadersUserViewsSearchResultsOnTheMapAndGoesBack)
{
    AppUnderTest app(edition());
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("bus-walk-view-on-map")), [&app] { return app.window(); });
    ASSERT_TRUE(toTheMapByBus(s));
    const auto focusShowing = [](const QJsonObject& node) {
        return !node.value(QLatin1String("name")).toString().isEmpty() &&
               node.value(QLatin1String("states")).toArray().contains(QStringLiteral("showing"));
    };
    ASSERT_TRUE(s.busPress("open the search", BusNode::named({}, QStringLiteral("Where to?"))));
    ASSERT_TRUE(s.see("the search", "search-destination-view"));
    ASSERT_TRUE(s.busType("type a name", QStringLiteral("Where to?"), QStringLiteral("Town Hall")));
    ASSERT_TRUE(s.busPress("view them on the map", BusNode::named({}, QStringLiteral("View on map"))));
    ASSERT_TRUE(s.busFocus("the focus on the map's screen", "on a named control that shows", focusShowing));
    ASSERT_TRUE(s.hear("only the map's screen heard"));
    ASSERT_TRUE(s.busPress("back to the search", BusNode::named(button, QStringLiteral("Back"))));
    ASSERT_TRUE(s.see("the search again", "search-destination-view"));
    ASSERT_TRUE(s.busFocus("the focus in the search", "on a named control that shows", focusShowing));
    ASSERT_TRUE(s.busPress("close the search", BusNode::named(button, QStringLiteral("Back"))));
    ASSERT_TRUE(s.busFocus("the focus back on the bar", "on \"Where to?\"", [](const QJsonObject& node) {
        return node.value(QLatin1String("name")).toString() == QLatin1String("Where to?");
    }));
}

// A car park's rates by the keyboard: "View more" opens the rest of its rates and reads "View less".
TEST_P(EditionWalk, AKeyboardUserOpensACarParksOtherRates)
{
    AppUnderTest app(edition());
    const PhoneNearCarParks phone(app);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("keyboard-walk-rates")), [&app] { return app.window(); });
    ASSERT_TRUE(toTheMapByKeys(s));
    ASSERT_TRUE(s.keyTo("to the chips", QStringLiteral("Tab"), QStringLiteral("Public transport")));
    ASSERT_TRUE(s.key("along the chips", QStringLiteral("Right Right"), QStringLiteral("Parking")));
    ASSERT_TRUE(s.key("parking", QStringLiteral("space")));
    ASSERT_TRUE(s.see("the legend", "parking-legend"));
    ASSERT_TRUE(s.key("the legend read", QStringLiteral("Escape"), QStringLiteral("Parking")));
    ASSERT_TRUE(s.see("the car parks' list", "dashboard-off-street"));
    ASSERT_TRUE(s.keyTo("to a car park in the list", QStringLiteral("Tab"),
                        QRegularExpression(QStringLiteral("[^,]+, .*\\$\\d.*")), 60));
    const QString row = s.focusName();
    ASSERT_TRUE(s.key("open it", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("its card", "parking-card"));
    ASSERT_TRUE(s.keyTo("to its other rates", QStringLiteral("Tab"), QStringLiteral("View more"), 30));
    ASSERT_TRUE(s.key("open them", QStringLiteral("Return"), QStringLiteral("View less")));
    ASSERT_TRUE(s.key("close the car park", QStringLiteral("Escape"), row));
}

// The same by the bus: "View more" reads "View less" once pressed, and the car park's Back hands the
// focus to the row that opened it.
TEST_P(EditionWalk, AScreenReadersUserOpensACarParksOtherRates)
{
    AppUnderTest app(edition());
    const PhoneNearCarParks phone(app);
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("bus-walk-rates")), [&app] { return app.window(); });
    ASSERT_TRUE(toTheMapByBus(s));
    ASSERT_TRUE(s.busPress("parking", BusNode::named({}, QStringLiteral("Parking"))));
    ASSERT_TRUE(s.hear("the legend heard", QStringLiteral("What the parking pins mean")));
    ASSERT_TRUE(s.hear("only the legend heard"));
    ASSERT_TRUE(s.busPress("the legend read", BusNode::named(button, QStringLiteral("OK"))));
    const BusNode carPark = BusNode::matching(button, QStringLiteral("[^,]+, .*\\$\\d.*"));
    const QString name = s.busNode(carPark).value_or(QJsonObject()).value(QLatin1String("name")).toString();
    ASSERT_TRUE(s.busPress("open a car park", carPark));
    ASSERT_TRUE(s.hear("its card heard", QStringLiteral("spaces")));
    ASSERT_TRUE(s.busPress("its other rates", BusNode::named({}, QStringLiteral("View more"))));
    ASSERT_TRUE(s.busRead("them opened", BusNode::named({}, QStringLiteral("View less")), "showing",
                          [](const QJsonObject&) { return true; }));
    ASSERT_TRUE(s.busPress("close the car park", BusNode::named(button, QStringLiteral("Back"))));
    ASSERT_TRUE(s.busFocus("the focus back on its row", "on \"" + name + "\"", [&](const QJsonObject& node) {
        return node.value(QLatin1String("name")).toString() == name;
    }));
}

// A place the sample city reaches first by a train whose line has a lift out of service: its journey's
// train leg carries one alert.
const QString placeWithAlerts = QStringLiteral("Wynwood Gallery");
const QString trainJourney = QStringLiteral("Depart at .*, arrive by .*train.*");
const QString legAlerts = QStringLiteral("Alerts (1)");
const QString theAlert = QStringLiteral("Lift out of service");

// A leg's alerts by the keyboard: the journey's train leg offers "Alerts (1)", Return opens them, the
// sheet is all a screen reader finds while it is up, and its OK hands the focus back to the alerts.
TEST_P(EditionWalk, AKeyboardUserReadsALegsAlerts)
{
    AppUnderTest app(edition());
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("keyboard-walk-alerts")), [&app] { return app.window(); });
    ASSERT_TRUE(toTheMapByKeys(s));
    ASSERT_TRUE(planAJourneyByKeys(s, placeWithAlerts)) << s.focusName().toStdString();
    ASSERT_TRUE(s.keyTo("to the train", QStringLiteral("Tab"), QRegularExpression(trainJourney)));
    ASSERT_TRUE(s.key("open it", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("its details", "journey-details"));
    ASSERT_TRUE(s.keyTo("to the leg's alerts", QStringLiteral("Tab"), legAlerts));
    ASSERT_TRUE(s.key("open them", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the alerts", "disruption-alerts-card"));
    ASSERT_TRUE(s.hear("the alert heard", theAlert));
    ASSERT_TRUE(s.hear("only the alerts heard"));
    ASSERT_TRUE(s.keyTo("to OK", QStringLiteral("Tab"), QStringLiteral("OK"), 8));
    ASSERT_TRUE(s.key("close them", QStringLiteral("Return"), legAlerts));
    ASSERT_TRUE(s.waitUntil("the alerts gone", "no alerts sheet", [&] {
        const QQuickItem* sheet = s.item(QStringLiteral("disruption-alerts"));
        return !sheet || !sheet->isVisible();
    }));
}

// The same by the bus alone: the leg's "Alerts (1)" pressed, the alert heard and nothing under it, and
// the sheet's OK hands the focus back to the alerts pressed.
TEST_P(EditionWalk, AScreenReadersUserReadsALegsAlerts)
{
    AppUnderTest app(edition());
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("bus-walk-alerts")), [&app] { return app.window(); });
    ASSERT_TRUE(toTheMapByBus(s));
    ASSERT_TRUE(s.busPress("open the search", BusNode::named({}, QStringLiteral("Where to?"))));
    ASSERT_TRUE(s.see("the search", "search-destination-view"));
    ASSERT_TRUE(s.busType("type a name", QStringLiteral("Where to?"), placeWithAlerts));
    ASSERT_TRUE(s.busPress("choose it", BusNode::matching(button, placeWithAlerts + ".*")));
    ASSERT_TRUE(s.busPress("plan a journey there",
                           BusNode::matching(button, QStringLiteral("(Route|Directions).*"))));
    ASSERT_TRUE(s.busPress("open the train", BusNode::matching(button, trainJourney)));
    // The card's expander is read by the card's heading, the place the journey goes to.
    const BusNode details = BusNode::matching(button, placeWithAlerts + ".*");
    ASSERT_TRUE(s.busAct("expand its details", details, QStringLiteral("Expand")));
    ASSERT_TRUE(s.busPress("open the leg's alerts", BusNode::named({}, legAlerts)));
    ASSERT_TRUE(s.hear("the alert heard", theAlert));
    ASSERT_TRUE(s.hear("only the alerts heard"));
    ASSERT_TRUE(s.busPress("close them", BusNode::named(button, QStringLiteral("OK"))));
    ASSERT_TRUE(
        s.busFocus("the focus back on the alerts", "on \"" + legAlerts + "\"", [&](const QJsonObject& node) {
            return node.value(QLatin1String("name")).toString() == legAlerts;
        }));
}

// From the sign-in screen, however it was asked for, by the bus alone: a new mobile number, the code the
// backend sent, the new account's name and e-mail, the consent (without which the account cannot be
// made), and Create account.
bool signUpByBus(Scenario& s, SampleBackendProcess& backend, const QString& mobile)
{
    QString code;
    const BusNode create = BusNode::named(button, QStringLiteral("Create account"));
    const BusNode consent = BusNode::matching({}, QStringLiteral("I have read and agree.*"));
    const auto states = [](const QJsonObject& node) { return node.value(QLatin1String("states")).toArray(); };
    return s.busType("the mobile number", QStringLiteral("Mobile number"), mobile) &&
           s.busPress("continue", BusNode::named(button, QStringLiteral("Continue"))) &&
           waitForSentCode(s, backend, code) && s.hear("the code asked for", QStringLiteral("Enter the code")) &&
           s.busType("the code", QStringLiteral("Verification code"), code) &&
           s.busPress("verify", BusNode::named(button, QStringLiteral("Verify code"))) &&
           s.hear("the new account asked for", QStringLiteral("Create an account")) &&
           s.busType("the name", QStringLiteral("Full name"), QStringLiteral("Ada Tester")) &&
           s.busType("the email", QStringLiteral("Email"), QStringLiteral("ada@example.com")) &&
           // Without consent the account cannot be made: the button reads disabled and offers no press.
           s.busRead("create account, off", create, "not enabled",
                     [&](const QJsonObject& node) { return !states(node).contains(QStringLiteral("enabled")); }) &&
           s.busAct("agree to the news", consent, QStringLiteral("Toggle")) &&
           s.busRead("create account, on", create, "enabled",
                     [&](const QJsonObject& node) { return states(node).contains(QStringLiteral("enabled")); }) &&
           s.busRead("the consent given", consent, QStringLiteral("checked"),
                     [&](const QJsonObject& node) { return states(node).contains(QStringLiteral("checked")); }) &&
           s.busPress("create the account", create);
}

// The same with the keyboard alone, through the X server: the number, the code, the name and the e-mail
// typed, the consent given with space, and Return on Create account.
bool signUpByKeys(Scenario& s, SampleBackendProcess& backend, const QString& mobile)
{
    QString code;
    return s.keyTo("to the number", QStringLiteral("Tab"), QStringLiteral("Mobile number")) &&
           s.typeKeys("the mobile number", mobile) &&
           s.keyTo("to continue", QStringLiteral("Tab"), QStringLiteral("Continue")) &&
           s.key("continue", QStringLiteral("Return")) && waitForSentCode(s, backend, code) &&
           s.keyTo("to the code", QStringLiteral("Tab"), QStringLiteral("Verification code")) &&
           s.typeKeys("the code", code) &&
           s.keyTo("to verify", QStringLiteral("Tab"), QStringLiteral("Verify code")) &&
           s.key("verify", QStringLiteral("Return")) &&
           s.hear("the new account asked for", QStringLiteral("Create an account")) &&
           s.keyTo("to the name", QStringLiteral("Tab"), QStringLiteral("Full name")) &&
           s.typeKeys("the name", QStringLiteral("Ada Tester")) &&
           s.keyTo("to the email", QStringLiteral("Tab"), QStringLiteral("Email")) &&
           s.typeKeys("the email", QStringLiteral("ada@example.com")) &&
           s.keyTo("to the consent", QStringLiteral("Tab"),
                   QRegularExpression(QStringLiteral("I have read and agree.*"))) &&
           s.key("agree to the privacy notice", QStringLiteral("space")) &&
           s.keyTo("to create", QStringLiteral("Tab"), QStringLiteral("Create account")) &&
           s.key("create the account", QStringLiteral("Return"));
}

// A screen reader's user, by the bus alone, signs in with a new mobile number and stars a tram stop opened
// from the map's markers (the night buses have no departures by day). The main edition offers the sign-in
// on its onboarding, after the walkthrough; "vesk" has no onboarding and asks for the sign-in where it is
// needed: the star of a guest's stop raises it, and the star's editor follows the new account.
TEST_P(EditionWalk, AScreenReadersUserSignsUpAndStarsAStop)
{
    AppUnderTest app(edition());
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("bus-walk-signed-in")), [&app] { return app.window(); });
    const auto openAndStarAStop = [&] {
        return s.busPress("open a stop from the map", BusNode::matching(button, QStringLiteral(".*, tram stop"))) &&
               s.hear("its departures heard", QStringLiteral("Departing")) &&
               s.busPress("star it", BusNode::named({}, QStringLiteral("Add to favourites")));
    };
    if (mainEdition()) {
        ASSERT_TRUE(s.busPress("skip the walkthrough", BusNode::named(button, QStringLiteral("Skip"))));
        ASSERT_TRUE(s.busPress("sign in", BusNode::named(button, QStringLiteral("Sign in with mobile"))));
        ASSERT_TRUE(signUpByBus(s, app.backend(), QStringLiteral("0412 345 679")));
        ASSERT_TRUE(s.hear("the map heard", QStringLiteral("Where to?")));
        ASSERT_TRUE(openAndStarAStop());
    } else {
        ASSERT_TRUE(toTheMapByBus(s));
        ASSERT_TRUE(openAndStarAStop());
        ASSERT_TRUE(s.hear("the sign-in asked for", QStringLiteral("Sign in to continue")));
        ASSERT_TRUE(s.hear("only the request heard"));
        ASSERT_TRUE(s.busPress("sign in", BusNode::named(button, QStringLiteral("Sign in"))));
        ASSERT_TRUE(signUpByBus(s, app.backend(), QStringLiteral("0412 345 679")));
    }
    ASSERT_TRUE(s.hear("the editor heard", QStringLiteral("Select lines")));
    // A line is a choice among the stop's lines, named by its number.
    ASSERT_TRUE(s.busPress("choose a line", BusNode::matching(radioButton, QStringLiteral("\\w*\\d.*"))));
    ASSERT_TRUE(s.busPress("save it", BusNode::named(button, QStringLiteral("Add to favourites"))));
    ASSERT_TRUE(s.hear("starred heard", QStringLiteral("Remove from favourites")));
}

// The same with the keyboard alone, through the X server: the tram stop tabbed to on the map, starred
// with one of its lines chosen with space.
TEST_P(EditionWalk, AKeyboardUserSignsUpAndStarsAStop)
{
    AppUnderTest app(edition());
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("keyboard-walk-signed-in")), [&app] { return app.window(); });
    const auto openAndStarAStop = [&] {
        return s.keyTo("to a stop on the map", QStringLiteral("Tab"),
                       QRegularExpression(QStringLiteral(".*, tram stop"))) &&
               s.key("open it", QStringLiteral("Return")) && s.see("the stop's card", "stop-card") &&
               s.keyTo("to the star", QStringLiteral("Tab"), QStringLiteral("Add to favourites")) &&
               s.key("star it", QStringLiteral("Return"));
    };
    if (mainEdition()) {
        ASSERT_TRUE(s.see("the walkthrough", "page-0"));
        ASSERT_TRUE(s.keyTo("to skip", QStringLiteral("Tab"), QStringLiteral("Skip")));
        ASSERT_TRUE(s.key("skip", QStringLiteral("Return")));
        ASSERT_TRUE(s.keyTo("to sign in", QStringLiteral("Tab"), QStringLiteral("Sign in with mobile")));
        ASSERT_TRUE(s.key("sign in", QStringLiteral("Return")));
        ASSERT_TRUE(signUpByKeys(s, app.backend(), QStringLiteral("0412 345 680")));
        ASSERT_TRUE(s.see("the map", "dashboard-search-bar"));
        ASSERT_TRUE(openAndStarAStop());
    } else {
        ASSERT_TRUE(toTheMapByKeys(s));
        ASSERT_TRUE(openAndStarAStop());
        ASSERT_TRUE(s.see("the sign-in asked for", "alert-box"));
        ASSERT_TRUE(s.keyTo("to sign in", QStringLiteral("Tab"), QStringLiteral("Sign in"), 6));
        ASSERT_TRUE(s.key("sign in", QStringLiteral("Return")));
        ASSERT_TRUE(signUpByKeys(s, app.backend(), QStringLiteral("0412 345 680")));
    }
    ASSERT_TRUE(s.hear("the editor heard", QStringLiteral("Select lines")));
    ASSERT_TRUE(s.keyTo("to a line", QStringLiteral("Tab"), QRegularExpression(QStringLiteral("\\w*\\d.*"))));
    ASSERT_TRUE(s.key("choose it", QStringLiteral("space")));
    ASSERT_TRUE(s.keyTo("to save", QStringLiteral("Tab"), QStringLiteral("Add to favourites")));
    ASSERT_TRUE(s.key("save it", QStringLiteral("Return")));
    ASSERT_TRUE(s.hear("starred heard", QStringLiteral("Remove from favourites")));
}

// Log out, where the settings offer it: the account's section is there in the Qorin and Veska editions
// (not in the main one, whose settings have none). A new user signs in by finger (from the onboarding in
// Qorin, from the settings' sign-in in Veska, which has no onboarding) and is back on the map before the
// walk.
class AccountWalk : public EditionWalk {
protected:
    bool signInByFinger(Scenario& s, AppUnderTest& app, const QString& mobile) const
    {
        if (edition() == QLatin1String("qorin"))
            return signInAsNewUserFromOnboarding(s, app.backend(), mobile) &&
                   s.see("the map", "dashboard-search-bar");
        return mapAfterTheSplash(s) && s.tap("the settings", "map-settings-button") &&
               s.tap("sign in", "settings-sign-in-button") && signUpWithMobile(s, app.backend(), mobile) &&
               s.see("signed in", "settings-log-out-button") && s.tap("close the settings", "settings-back-button") &&
               s.see("the map", "dashboard-search-bar");
    }
};

INSTANTIATE_TEST_SUITE_P(InAccountEditionAndAppearance, AccountWalk,
                         ::testing::Combine(::testing::Values("qorin", "vesk"),
                                            ::testing::Values("light", "dark")),
                         [](const ::testing::TestParamInfo<std::tuple<const char*, const char*>>& info) {
                             return std::string(std::get<0>(info.param)) + '_' + std::get<1>(info.param);
                         });

// A signed-in user logs out by the keyboard: the confirmation's Log out leaves the focus on a control of
// the settings that shows (the sign-in offered), not on the hidden Log out.
TEST_P(AccountWalk, AKeyboardUserLogsOut)
{
    AppUnderTest app(edition());
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("keyboard-walk-log-out")), [&app] { return app.window(); });
    ASSERT_TRUE(signInByFinger(s, app, QStringLiteral("0412 345 681")));
    ASSERT_TRUE(s.keyTo("to the settings", QStringLiteral("Tab"), QStringLiteral("Settings"), 60));
    ASSERT_TRUE(s.key("open them", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the settings", "setting-dash-board"));
    ASSERT_TRUE(s.keyTo("to log out", QStringLiteral("Tab"), QStringLiteral("Log out"), 30));
    ASSERT_TRUE(s.key("log out", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the confirmation", "action-sheet"));
    ASSERT_TRUE(s.keyTo("to confirm", QStringLiteral("Tab"), QStringLiteral("Log out"), 6));
    ASSERT_TRUE(s.key("confirm", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the sign-in offered", "settings-sign-in-button"));
    ASSERT_TRUE(s.waitUntil("the focus on the settings", "the focus on a control of the settings that shows",
                            [&] {
                                const QQuickItem* focused = app.window()->activeFocusItem();
                                return focused && focused->isVisible() && !s.focusName().isEmpty() &&
                                       s.focusName() != QLatin1String("Log out");
                            }))
        << s.focusName().toStdString();
    ASSERT_TRUE(s.key("close the settings", QStringLiteral("Escape"), QStringLiteral("Settings")));
}

// The same by the bus.
TEST_P(AccountWalk, AScreenReadersUserLogsOut)
{
    AppUnderTest app(edition());
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("bus-walk-log-out")), [&app] { return app.window(); });
    ASSERT_TRUE(signInByFinger(s, app, QStringLiteral("0412 345 682")));
    ASSERT_TRUE(s.busPress("the settings", BusNode::named(button, QStringLiteral("Settings"))));
    ASSERT_TRUE(s.busPress("log out", BusNode::named({}, QStringLiteral("Log out"))));
    ASSERT_TRUE(s.see("the confirmation", "action-sheet"));
    ASSERT_TRUE(s.hear("only the confirmation heard"));
    ASSERT_TRUE(s.busPress("confirm", BusNode::named(button, QStringLiteral("Log out"))));
    ASSERT_TRUE(s.see("the sign-in offered", "settings-sign-in-button"));
    ASSERT_TRUE(s.busFocus(
        "the focus on the settings", "on a control of the settings that shows", [&](const QJsonObject& node) {
            const QString name = node.value(QLatin1String("name")).toString();
            return node.value(QLatin1String("states")).toArray().contains(QStringLiteral("showing")) &&
                   !name.isEmpty() && name != QLatin1String("Log out");
        }));
    ASSERT_TRUE(s.hear("the settings signed out heard"));
}

// A keyboard user, as a guest, where what held the focus is made afresh under it. The map zoomed by +
// and - from a marker that the zoom takes off the screen or gathers into another: each next key still
// zooms, the focus resting on something named that shows. A journey's options listed afresh by the Bike
// chip while a ride has the focus: the focus stays on a ride, not on the planner's Back.
TEST_P(TaskWalk, AKeyboardUserKeepsTheFocusWhereWhatHeldItIsMadeAfresh)
{
    AppUnderTest app(QStringLiteral("lumra"));
    ASSERT_TRUE(app.start()) << app.error().toStdString();
    Scenario s(walk(QStringLiteral("keyboard-walk-focus-kept")), [&app] { return app.window(); });
    ASSERT_TRUE(continueAsGuestByKeys(s));
    const auto map = [&s] { return qobject_cast<mapkit::MapItem*>(s.item(QStringLiteral("map-view"))); };
    const auto zoom = [&map] { return map() ? map()->engine().cameraState().zoom : 0.0; };
    // The camera and its markers still for a few looks: a person tabs once they stand still.
    QStringList lastMarkers;
    int stillFor = 0;
    const auto atRest = [&](const QString& step) {
        stillFor = 0;
        return s.waitUntil(step, "the map's camera and its markers still", [&] {
            if (!map() || map()->engine().isAnimating()) {
                stillFor = 0;
                return false;
            }
            QStringList markers;
            for (const QQuickItem* child : map()->childItems())
                if (child->objectName().startsWith(QLatin1String("map-marker-")) && child->isVisible())
                    markers << child->property("name").toString();
            stillFor = markers == lastMarkers ? stillFor + 1 : 0;
            lastMarkers = markers;
            return stillFor >= 5;
        });
    };

    ASSERT_TRUE(atRest("the map at rest"));
    ASSERT_TRUE(s.keyTo("to the map", QStringLiteral("Tab"), QStringLiteral("Map"), 60));
    ASSERT_TRUE(s.keyTo("to a stop on the map", QStringLiteral("Tab"),
                        QRegularExpression(QStringLiteral(".*, (tram|bus|train) stop")), 20));
    // In: the markers spread out past the screen's edges. Out: they gather into groups.
    const std::pair<const char*, double> presses[] = {{"plus", 1},   {"equal", 1},  {"plus", 1},
                                                      {"minus", -1}, {"minus", -1}, {"minus", -1},
                                                      {"minus", -1}, {"equal", 1}};
    for (const auto& [key, way] : presses) {
        const double before = zoom();
        const QString step = QStringLiteral("zoom by ") + QLatin1String(key);
        ASSERT_TRUE(s.key(step, QLatin1String(key)));
        ASSERT_TRUE(atRest(step + QStringLiteral(" eased")));
        ASSERT_GT((zoom() - before) * way, 0.01) << key << " from \"" << s.focusName().toStdString() << '"';
    }

    // A place, planned; rides by the Bike chip, one of them taken by the focus as the answer comes.
    ASSERT_TRUE(planAJourneyByKeys(s, QStringLiteral("Town Hall"))) << s.focusName().toStdString();
    ASSERT_TRUE(s.keyTo("to the bike chip", QStringLiteral("Tab"), QStringLiteral("Bike")));
    ASSERT_TRUE(s.key("cycling only", QStringLiteral("space"), QStringLiteral("Bike")));
    ASSERT_TRUE(s.keyTo("to a ride as they come", QStringLiteral("Tab"),
                        QRegularExpression(QStringLiteral(".*Cycle for .*"))));
    ASSERT_TRUE(s.waitUntil("the rides", "the cycling answer's rides listed", [&s] {
        const QQuickItem* second = s.item(QStringLiteral("journey-result-1"));
        return second && second->isVisible();
    }));
    ASSERT_TRUE(s.waitUntil("the focus on a ride", "the focus on a ride", [&s] {
        return QRegularExpression(QStringLiteral(".*Cycle for .*")).match(s.focusName()).hasMatch();
    })) << s.focusName().toStdString();

    // A start chosen over the planner, then Back: the planner leaves for the map (the place it was
    // planned from is no longer its start), the focus on a control there that shows.
    ASSERT_TRUE(
        s.keyTo("to where from", QStringLiteral("Tab"), QRegularExpression(QStringLiteral("From: .*"))));
    ASSERT_TRUE(s.key("change where from", QStringLiteral("Return")));
    ASSERT_TRUE(s.see("the search over the planner", "search-destination-view"));
    ASSERT_TRUE(s.typeKeys("type a start", QStringLiteral("University")));
    ASSERT_TRUE(s.see("the results", "search-result-row-0"));
    ASSERT_TRUE(
        s.keyTo("to the start", QStringLiteral("Tab"), QRegularExpression(QStringLiteral(".*University.*"))));
    ASSERT_TRUE(s.key("choose it", QStringLiteral("Return")));
    ASSERT_TRUE(s.waitUntil("the planner from there", "the planner from the university", [&] {
        const QQuickItem* search = s.item(QStringLiteral("search-destination-view"));
        return (!search || !search->isVisible()) &&
               s.property("journey-from-field", "place").toString().contains(QLatin1String("University"));
    }));
    ASSERT_TRUE(s.key("close the planner", QStringLiteral("Escape")));
    ASSERT_TRUE(s.see("the map again", "dashboard-search-bar"));
    ASSERT_TRUE(s.keyTo("on from there", QStringLiteral("Tab"), QStringLiteral("Where to?"), 120));
}

} // namespace
} // namespace scenarios
