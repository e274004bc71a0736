/*
 * Loads the map view into a QML harness and checks what its drawn markers offer to accessibility
 * clients and to the Tab key. A test first loads the scene, then answers the view's request with
 * GeoJSON built from points of the view, so the loaded map's camera must exist before an answer
 * can be written. Pending work then runs on the fixture's scheduler, and the result is read back
 * as accessible children, as rows of the marker list, as the focused item, or as the annotation
 * sent on a request subject. Presses go in through the accessible action or a key, and are judged
 * by the point id that comes out. The second fixture puts the same view under a movable card and a
 * page, to check what is covered.
 */
#include "handing_parking_side.h"
#include "kit/ui/kit_theme.h"
#include "map/map_marker_list.h"
#include "map_view_fixture.h"
#include "support/qml_harness.h"

#include <QAccessible>
#include <QPointer>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

#include <functional>

using namespace maptest;

namespace {

// The map view, offscreen, as a screen reader and the keyboard reach it: its markers are its
// accessible children.
class MapMarkersViewTest : public MapViewFixture {
protected:
    // The scene is bound to objects the base fixture holds, such as the store and the subjects, so
    // it is torn down here, before the base goes.
    ~MapMarkersViewTest() override { m_harness.reset(); }

    // Takes the place of a constructor, so that a test can assert on the result. The measurement
    // is cleared last: events() then lists what the test itself set off, not what loading
    // reported.
    bool load()
    {
        m_harness = std::make_unique<testsupport::QmlHarness>();
        const bool loaded = loadMapView(*m_harness);
        rest();
        m_measurement.clear();
        return loaded;
    }
    // Looks the item up by object name on each call and uses the cast at once, so it may be called
    // only after a load that succeeded.
    mapkit::MapEngine& map() { return qobject_cast<mapkit::MapItem*>(m_harness->find("map-view"))->engine(); }
    // Asked for anew on each call and not kept. It may be null, which heard() and markerNamed()
    // both allow for.
    QAccessibleInterface* mapNode()
    {
        return QAccessible::queryAccessibleInterface(m_harness->find("map-view"));
    }

    // A stop answer whose stops stand at points of the view.
    struct PlacedStop {
        // Comes back unchanged as the annotation's pointID(), which is how the tests tell which
        // stop was opened.
        const char* id;
        // Decides the words after the comma in the spoken name: "tram_stop" is read as ", tram
        // stop", "vline_station" as ", regional train station".
        const char* type;
        // May be empty: the marker is then read by its type alone, as "Ferry stop".
        const char* name;
        // In points of the view, not degrees; stopsAt() converts it.
        QPointF at;
    };
    // The conversion uses the camera as it is at the moment of the call. After a pan the same
    // point gives another coordinate, so an answer has to be built just before it is handed over,
    // not ahead of a camera move.
    QByteArray stopsAt(std::initializer_list<PlacedStop> stops)
    {
        QByteArray body = R"({"type":"FeatureCollection","features":[)";
        // True for the first feature alone: std::exchange gives back the old value and stores
        // false, so a comma goes before the second feature and those after it, and none trails at
        // the end.
        bool first = true;
        for (const PlacedStop& s : stops) {
            const mapkit::LatLng c = map().coordinateFor(s.at);
            if (!std::exchange(first, false))
                body += ',';
            // GeoJSON puts longitude before latitude. Seventeen significant digits let a double be
            // read back exactly, so a marker lands on the point it was given. The texts go in as
            // they are, without JSON escaping, so a name must hold no quote or backslash.
            body += QStringLiteral(R"({"type":"Feature","geometry":{"type":"Point","coordinates":[%1,%2]},)"
                                   R"("properties":{"id":"%3","type":"%4","name":"%5"}})")
                        .arg(c.longitude, 0, 'g', 17)
                        .arg(c.latitude, 0, 'g', 17)
                        .arg(QLatin1String(s.id), QLatin1String(s.type), QString::fromUtf8(s.name))
                        .toUtf8();
        }
        // With no stops the body is an empty feature array, still a valid answer; the step that
        // clears the map relies on that.
        return body + "]}";
    }

    // A parking answer whose car parks stand at points of the view, open all of Monday.
    struct PlacedCarPark {
        // The annotation's pointID() puts the type before it: "P-2" comes back as
        // "off_street_P-2".
        const char* id;
        const char* name;
        // Negative: no price given.
        double cost;
        QPointF at;
    };
    // Like stopsAt(), tied to the camera at the time of the call. Zero counts as a price here;
    // only a cost below zero leaves the field out.
    QByteArray carParksAt(std::initializer_list<PlacedCarPark> parks)
    {
        QByteArray body = R"({"type":"FeatureCollection","features":[)";
        bool first = true;
        for (const PlacedCarPark& p : parks) {
            const mapkit::LatLng c = map().coordinateFor(p.at);
            if (!std::exchange(first, false))
                body += ',';
            // The price is a whole fragment with its own trailing comma, put in at %5: 12.5 gives
            // "cost":12.5, and a negative cost gives nothing, so the JSON stays well formed either
            // way.
            body += QStringLiteral(
                        R"({"type":"Feature","geometry":{"type":"Point","coordinates":[%1,%2]},)"
                        R"("properties":{"property-identifier":"point_of_interest_parking_offstreet",)"
                        R"("id":"%3","type":"off_street","name":"%4","parking-availability":"vacancies",)"
                        R"(%5"opening-hours":{"mon":{"openTime":"00:00","closeTime":"23:59"}}}})")
                        .arg(c.longitude, 0, 'g', 17)
                        .arg(c.latitude, 0, 'g', 17)
                        .arg(QLatin1String(p.id), QString::fromUtf8(p.name),
                             p.cost < 0 ? QString() : QStringLiteral(R"("cost":%1,)").arg(p.cost))
                        .toUtf8();
        }
        // These two closing characters are what the street line test chops off to add one more
        // feature. A longer or shorter ending here would break the body it builds.
        return body + "]}";
    }

    // What the screen reader hears of the map's children, in order: "role: name".
    QStringList heard()
    {
        // Work set off by the last answer or camera move may still be queued. Without this the
        // children could be those from before the change.
        m_scheduler.runUntilIdle();
        QStringList out;
        QAccessibleInterface* node = mapNode();
        if (!node)
            return out;
        // Keeps the order in which the map lists its children, since the reading order is itself
        // under test.
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            // Not shown, not read.
            if (child->state().invisible)
                continue;
            // Any role other than Button comes out as "graphic: ", so a marker that can't be
            // pressed stands out in the comparison.
            out.append(QString::fromLatin1(child->role() == QAccessible::Button ? "button: " : "graphic: ") +
                       child->text(QAccessible::Name));
        }
        return out;
    }
    // Needs the whole spoken name, type and price included, and gives the first match or null.
    // Unlike heard() it neither runs the scheduler nor skips invisible children, so it is called
    // once heard() or the scheduler has brought the list up to date.
    QAccessibleInterface* markerNamed(const QString& name)
    {
        QAccessibleInterface* node = mapNode();
        for (int i = 0; node && i < node->childCount(); ++i)
            if (node->child(i)->text(QAccessible::Name) == name)
                return node->child(i);
        return nullptr;
    }

    // The parking layer shown over the same region as the stops', asked for again by the parking side.
    bool showTheParkingLayer(maptest::HandingParkingSide& parkingSide)
    {
        // The filter change has to settle before the parking side is told to ask again. The result
        // says whether a parking request was recorded, which a test needs before it calls
        // answerParking().
        store().setActiveMap(map::FilterPOIType::parking);
        rest();
        parkingSide.retry();
        return !m_data.parking.isEmpty();
    }
    // Each car park whose card the map asks for, the last one kept.
    rx::Cancellable recordParkingRequests(map::POIParkingAnnotationPtr& requested)
    {
        // The variable is held by reference, so it must outlive the subscription. Callers declare
        // it before the Cancellable, which is therefore destroyed first.
        return m_parkingRequests.publisher().sink(
            [&requested](const map::POIParkingAnnotationPtr& p) { requested = p; });
    }

    // Null until load() or loadUnderCard() fills it; the helpers above reach the scene through it.
    std::unique_ptr<testsupport::QmlHarness> m_harness;
};

TEST_F(MapMarkersViewTest, TheMapReadsItsDrawnStopsAsButtonsInReadingOrderAndFollowsTheMap)
{
    ASSERT_TRUE(load());
    QAccessibleInterface* node = mapNode();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->text(QAccessible::Name), "Map");
    EXPECT_EQ(node->childCount(), 0) << "nothing drawn yet";

    // The view must have asked for stops already, as the answer below is a reply to that request.
    ASSERT_FALSE(m_data.stops.isEmpty());
    // Given out of reading order on purpose. By position it should be read as 1 at height 150,
    // then 2 and 3 at height 400 with x 80 before x 300, then 5 at 600; 4 at 900 is out of view.
    answerStops(stopsAt({{"3", "bus_stop", "Elizabeth St/La Trobe St", {300, 400}},
                         {"1", "train_station", "Flinders Street Station", {200, 150}},
                         {"2", "tram_stop", "Swanston St/Collins St", {80, 400}},
                         {"4", "vline_station", "Southern Cross", {120, 900}},
                         {"5", "ferry_stop", "", {250, 600}}}));
    EXPECT_EQ(heard(), (QStringList{"button: Flinders Street Station, train station",
                                    "button: Swanston St/Collins St, tram stop",
                                    "button: Elizabeth St/La Trobe St, bus stop", "button: Ferry stop"}))
        << "top to bottom, then left to right; the stop below the view is not drawn, so not read";

    // Each child stands where its marker is drawn.
    QAccessibleInterface* station = markerNamed("Flinders Street Station, train station");
    ASSERT_TRUE(station);
    // An accessible rect is in screen coordinates. Taking off the window's global origin brings it
    // back to the view's points, where the station was placed at 200, 150.
    const QRect window = station->rect();
    const QPoint origin = m_harness->window()->mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(window.translated(-origin).contains(QPoint(200, 150)));
    // Keeps the check above from passing on a rect as large as the whole map, which would contain
    // the point too.
    EXPECT_LE(window.width(), 60);

    // The list follows the map: the camera moves the station out of sight.
    map().panBy(QPointF(0, -300));
    // Each stop is now 300 higher: the station goes from 150 to -150 and drops out, Southern Cross
    // comes from 900 to 600 and appears, and the ferry stop moves from 600 to 300.
    EXPECT_EQ(heard(), (QStringList{"button: Swanston St/Collins St, tram stop",
                                    "button: Elizabeth St/La Trobe St, bus stop", "button: Ferry stop",
                                    "button: Southern Cross, regional train station"}))
        << "the map moved up by 300 points";

    // Another filter draws no stops.
    store().setActiveMap(map::FilterPOIType::cycling);
    m_scheduler.runUntilIdle();
    EXPECT_EQ(heard(), QStringList{});
}

// A marker drawn mostly past an edge of the screen (its middle off it) cannot be tapped there: it is
// neither read nor reached by Tab; one mostly on the screen is both.
TEST_F(MapMarkersViewTest, OnlyMarkersWhoseMiddleIsOnTheScreenAreReadAndTabbedTo)
{
    ASSERT_TRUE(load());
    // The right edge is taken from the real window, so the cases hold for whatever size the
    // harness gives it.
    const QSizeF screen = m_harness->window()->size();
    struct Case {
        const char* id;
        const char* name;
        QPointF at;
        bool onScreen;
    };
    // The edge cases lie six points to either side of an edge, so part of each marker is on the
    // screen and only its middle decides. Heights grow by 80 from one to the next, which makes the
    // order of this list the reading order as well.
    const std::vector<Case> cases{
        {"1", "Past the left edge", {-6, 300}, false},
        {"2", "Inside the left edge", {6, 380}, true},
        {"3", "Past the right edge", {screen.width() + 6, 460}, false},
        {"4", "Inside the right edge", {screen.width() - 6, 540}, true},
        {"5", "In the middle", {195, 620}, true},
    };
    // Spelled out one by one because stopsAt() takes an initializer list, which can't be made from
    // the vector.
    answerStops(stopsAt({{cases[0].id, "bus_stop", cases[0].name, cases[0].at},
                         {cases[1].id, "bus_stop", cases[1].name, cases[1].at},
                         {cases[2].id, "bus_stop", cases[2].name, cases[2].at},
                         {cases[3].id, "bus_stop", cases[3].name, cases[3].at},
                         {cases[4].id, "bus_stop", cases[4].name, cases[4].at}}));
    QStringList expected;
    for (const Case& c : cases)
        if (c.onScreen)
            expected << QStringLiteral("button: %1, bus stop").arg(QLatin1String(c.name));
    EXPECT_EQ(heard(), expected);

    // Tab goes from the map to each marker on the screen and round again.
    m_harness->window()->requestActivate();
    QStringList tabbed;
    // Two presses more than there are markers: with three expected, i runs from 0 to 4, giving the
    // map, the three markers, and the map again, which shows that the round closes.
    for (int i = 0; i <= int(expected.size()) + 1; ++i) {
        QTest::keyClick(m_harness->window(), Qt::Key_Tab);
        QQuickItem* focused = m_harness->window()->activeFocusItem();
        // The name is an attached property, so QQmlProperty needs the item's own QML context to
        // resolve "Accessible". With no focused item an empty string is recorded and the
        // comparison fails without a crash.
        tabbed << (focused ? QQmlProperty(focused, "Accessible.name", qmlContext(focused)).read().toString()
                           : QString());
    }
    QStringList names{QStringLiteral("Map")};
    for (const Case& c : cases)
        if (c.onScreen)
            names << QLatin1String(c.name) + QStringLiteral(", bus stop");
    names << QStringLiteral("Map");
    EXPECT_EQ(tabbed, names);
}

TEST_F(MapMarkersViewTest, PressingAStopsChildDoesWhatATapOnItDoes)
{
    ASSERT_TRUE(load());
    // Only 8 points across and 10 down from each other, so the two markers overlap and a press
    // decided by position could pick the wrong one.
    answerStops(stopsAt({{"1", "train_station", "Flinders Street Station", {200, 150}},
                         {"2", "tram_stop", "Swanston St/Collins St", {208, 160}}}));
    ASSERT_EQ(heard().size(), 2);
    map::PointOfInterestAnnotationPtr requested;
    auto sink =
        m_stopRequests.publisher().sink([&](const map::PointOfInterestAnnotationPtr& s) { requested = s; });

    // The station lies partly under the tram stop; pressing it still opens the station.
    QAccessibleInterface* station = markerNamed("Flinders Street Station, train station");
    // Both pointers are checked before they are used, and a failed assert ends the test here.
    ASSERT_TRUE(station && station->actionInterface());
    EXPECT_TRUE(
        station->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
    // The request is looked for only after the scheduler has run, since the press may hand its
    // work over to it.
    station->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    m_scheduler.runUntilIdle();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->pointID(), "1");
    // The list must hold this one report and no other, which also shows that a press is not
    // counted twice.
    EXPECT_EQ(events(), QStringList{"train_poi_tapped"}) << "the tap's own report";

    // Cleared so that the next check can't pass on the station left over from the first press.
    requested = nullptr;
    markerNamed("Swanston St/Collins St, tram stop")
        ->actionInterface()
        ->doAction(QAccessibleActionInterface::pressAction());
    m_scheduler.runUntilIdle();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->pointID(), "2");
}

TEST_F(MapMarkersViewTest, TabReachesEachMarkerWithItsRingAndReturnPressesIt)
{
    ASSERT_TRUE(load());
    answerStops(stopsAt({{"1", "train_station", "Flinders Street Station", {200, 150}},
                         {"2", "tram_stop", "Swanston St/Collins St", {80, 400}}}));
    ASSERT_EQ(heard().size(), 2);
    // Focus is read from this window's active focus item, so the window is made active before any
    // key is sent.
    m_harness->window()->requestActivate();
    map::PointOfInterestAnnotationPtr requested;
    auto sink =
        m_stopRequests.publisher().sink([&](const map::PointOfInterestAnnotationPtr& s) { requested = s; });

    // The map itself first (it zooms from the keyboard), then its markers.
    QTest::keyClick(m_harness->window(), Qt::Key_Tab);
    QQuickItem* focused = m_harness->window()->activeFocusItem();
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->objectName(), "map-view");
    QTest::keyClick(m_harness->window(), Qt::Key_Tab);
    focused = m_harness->window()->activeFocusItem();
    ASSERT_TRUE(focused);
    EXPECT_EQ(QQmlProperty(focused, "Accessible.name", qmlContext(focused)).read().toString(),
              "Flinders Street Station, train station");
    // Checks only that a picture came out, for a person to look at; no pixel is compared.
    EXPECT_FALSE(m_harness->saveScreenshot("map-marker-focus-ring").isEmpty());

    QTest::keyClick(m_harness->window(), Qt::Key_Tab);
    focused = m_harness->window()->activeFocusItem();
    ASSERT_TRUE(focused);
    EXPECT_EQ(QQmlProperty(focused, "Accessible.name", qmlContext(focused)).read().toString(),
              "Swanston St/Collins St, tram stop");
    // Goes to whatever has focus, the tram stop, so the id asserted below ties the key to the
    // focused marker.
    QTest::keyClick(m_harness->window(), Qt::Key_Return);
    m_scheduler.runUntilIdle();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->pointID(), "2");

    requested = nullptr;
    // One step back from the tram stop is the station. Focus is not asserted in between: id 1
    // coming out proves both the backward step and that Space presses like Return.
    QTest::keyClick(m_harness->window(), Qt::Key_Backtab);
    QTest::keyClick(m_harness->window(), Qt::Key_Space);
    m_scheduler.runUntilIdle();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->pointID(), "1");
}

TEST_F(MapMarkersViewTest, WhileTheCameraMovesTheListFollowsItOnceASecondAndReadsItAgainWhenItRests)
{
    ASSERT_TRUE(load());
    answerStops(stopsAt({{"1", "train_station", "Flinders Street Station", {200, 150}},
                         {"2", "tram_stop", "Swanston St/Collins St", {80, 400}},
                         {"3", "bus_stop", "Elizabeth St/La Trobe St", {300, 500}}}));
    ASSERT_EQ(heard().size(), 3);
    // Found by object name, to watch the very list the view uses and not one made for the test.
    auto* markers = m_harness->root()->findChild<map::MapMarkerList*>(QStringLiteral("map-markers"));
    ASSERT_TRUE(markers);
    // Counts dataChanged signals, standing for the readings that found markers in new places. A
    // reading that finds nothing changed need not show up here.
    int reads = 0;
    QObject::connect(markers, &QAbstractItemModel::dataChanged, markers, [&] { ++reads; });

    // A pan eased over three seconds: each of its frames moves every marker.
    const std::vector<map::MapMarkerList::Marker> before = markers->markers();
    const mapkit::LatLng along = map().coordinateFor(QPointF(195, 300));
    // The target is the coordinate now at 195, 300. Linear easing spreads the movement evenly, so
    // the markers keep moving for the whole three seconds.
    map().easeTo(mapkit::CameraOptions{along, {}, {}, {}, {}}, std::chrono::milliseconds(3000),
                 mapkit::AnimationCurve::Linear);
    int frames = 0;
    // Stepping 16 ms at a time through 3000 ms takes about 188 frames, hence the bound of 150
    // below. Had the list followed each frame, the count of readings would be near that number and
    // not between 2 and 4.
    for (; map().isAnimating(); ++frames)
        m_scheduler.advance(16);
    rest();
    EXPECT_GT(frames, 150);
    EXPECT_GE(reads, 2) << "it follows a long move, and reads the map once more when it rests";
    EXPECT_LE(reads, 4) << "about once a second, not once a frame";

    // At rest: what a fresh reading of the map finds.
    const std::vector<map::MapMarkerList::Marker> seen = markers->markers();
    EXPECT_NE(seen, before);
    // Reads the map by hand. Finding the same markers again shows that the last reading, made
    // without being asked, was already up to date.
    markers->refresh();
    EXPECT_EQ(markers->markers(), seen);

    // A finger dragging the map: read once it lets go, not on each turn of the drag.
    reads = 0;
    // Opens the gesture that the loop then plays out. Twenty steps of 5 points move the map 100
    // up, matching the finger's way from 400 to 300 at the end.
    map().gestureBegan(mapkit::GestureType::Pan, QPointF(195, 400));
    for (int step = 0; step < 20; ++step) {
        map().panBy(QPointF(0, -5));
        // Gives the list a turn after each step, so that a reading made per turn would be counted
        // and fail the test.
        m_scheduler.runOneTurn();
    }
    EXPECT_EQ(reads, 0);
    map().gestureEnded(mapkit::GestureType::Pan, QPointF(195, 300));
    // Runs what is due without letting the resting time pass. The count is still 0 after it and
    // becomes 1 only after rest(), which places the reading after the pause and not at the lifting
    // of the finger.
    m_scheduler.runUntilIdle();
    EXPECT_EQ(reads, 0) << "read once the map has rested a moment";
    rest();
    EXPECT_EQ(reads, 1);
    const std::vector<map::MapMarkerList::Marker> dragged = markers->markers();
    EXPECT_NE(dragged, seen);
    markers->refresh();
    EXPECT_EQ(markers->markers(), dragged);

    // A wheel turned notch by notch, each notch a zoom of its own: read once it rests, not per notch.
    reads = 0;
    // Each notch is a complete gesture, so the end of a gesture can't be the sign to read. With 30
    // ms between notches the map never counts as rested, and the six together zoom by about 1.59.
    for (int notch = 0; notch < 6; ++notch) {
        map().gestureBegan(mapkit::GestureType::Pinch, QPointF(195, 300));
        map().zoomBy(1.08, QPointF(195, 300));
        map().gestureEnded(mapkit::GestureType::Pinch, QPointF(195, 300));
        m_scheduler.advance(30);
    }
    EXPECT_EQ(reads, 0);
    rest();
    EXPECT_EQ(reads, 1);
    const std::vector<map::MapMarkerList::Marker> zoomed = markers->markers();
    EXPECT_NE(zoomed, dragged);
    markers->refresh();
    EXPECT_EQ(markers->markers(), zoomed);
}

// A new answer changes the rows by difference: the markers that stay keep their rows and the items drawn
// for them, those that come or go side by side come or go as one range, and the rows are the drawn
// markers in reading order after each change.
TEST_F(MapMarkersViewTest, EachChangeOfTheMarkersKeepsTheRowsOfThoseThatStay)
{
    ASSERT_TRUE(load());
    auto* markers = m_harness->root()->findChild<map::MapMarkerList*>(QStringLiteral("map-markers"));
    ASSERT_TRUE(markers);
    QObject* repeater = nullptr;
    // The repeater is known only by its class name, as its C++ type is not part of Qt Quick's
    // public headers. It is looked for among the view's direct children.
    for (QQuickItem* child : m_harness->find("map-view")->childItems())
        if (child->inherits("QQuickRepeater"))
            repeater = child;
    ASSERT_TRUE(repeater);
    // Calls the repeater's own itemAt() through the meta-object. Null comes back when the row has
    // no item or the call fails, and the loop below asserts against that.
    const auto itemAt = [&](int row) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, row));
        return item;
    };
    // These count signals, and so ranges, not rows: four markers added together make one insert. A
    // reset would throw away all items, and focus with them, so none is allowed in any step.
    int resets = 0;
    int inserts = 0;
    int removes = 0;
    QObject::connect(markers, &QAbstractItemModel::modelReset, markers, [&] { ++resets; });
    QObject::connect(markers, &QAbstractItemModel::rowsInserted, markers, [&] { ++inserts; });
    QObject::connect(markers, &QAbstractItemModel::rowsRemoved, markers, [&] { ++removes; });

    // One change of the map and what it should do to the list. Each step starts from the rows the
    // step before it left.
    struct Step {
        const char* what;
        // None: the map pans instead.
        std::function<QByteArray()> answer;
        // Short names in the expected reading order, without the type that follows the comma.
        QStringList rows;
        int inserts;
        int removes;
    };
    // The answers are functions and not ready bodies because stopsAt() depends on the camera: each
    // is built when its step comes, after any pan before it.
    const std::vector<Step> steps{
        {"the first answer, as one range",
         [&] {
             return stopsAt({{"a", "bus_stop", "A", {100, 100}},
                             {"b", "bus_stop", "B", {200, 200}},
                             {"c", "bus_stop", "C", {100, 300}},
                             {"d", "bus_stop", "D", {200, 400}}});
         },
         {"A", "B", "C", "D"},
         1,
         0},
        {"two come between B and C, D goes",
         [&] {
             // E at height 250 and F at 260 both fall between B at 200 and C at 300, so they go in
             // as one range, E first although F is given first. D is missing, which is the one
             // removal.
             return stopsAt({{"a", "bus_stop", "A", {100, 100}},
                             {"b", "bus_stop", "B", {200, 200}},
                             {"f", "bus_stop", "F", {150, 260}},
                             {"e", "bus_stop", "E", {50, 250}},
                             {"c", "bus_stop", "C", {100, 300}}});
         },
         {"A", "B", "E", "F", "C"},
         1,
         1},
        {"B and E go side by side, one comes first",
         [&] {
             // In A, B, E, F, C the missing B and E are neighbours and leave as one range. G at
             // height 50 goes in above A. The order of the answer differs from that of the rows,
             // so rows can't simply follow the answer.
             return stopsAt({{"c", "bus_stop", "C", {100, 300}},
                             {"g", "bus_stop", "G", {300, 50}},
                             {"f", "bus_stop", "F", {150, 260}},
                             {"a", "bus_stop", "A", {100, 100}}});
         },
         {"G", "A", "F", "C"},
         1,
         1},
        {"the map moved: every marker is drawn elsewhere", {}, {"G", "A", "F", "C"}, 0, 0},
        {"none left", [&] { return stopsAt({}); }, {}, 0, 1},
    };
    // The items of the step before, by short name. A QPointer turns null when its item is
    // destroyed, so a new item at the same address can't be taken for the old one.
    QHash<QString, QPointer<QQuickItem>> items;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        inserts = removes = 0;
        // An empty std::function tests false, which marks the step that pans.
        if (!step.answer) {
            map().panBy(QPointF(30, 40));
            m_scheduler.runUntilIdle();
        } else {
            // The first answer replies to the request made while loading. Later steps have to ask
            // again before there is a request to reply to. Comparing addresses works because the
            // loop variable is a reference into the vector.
            if (&step != &steps.front()) {
                stopArea().retryFetchPointsOfInterest();
                m_scheduler.runUntilIdle();
            }
            answerStops(step.answer());
        }
        QStringList rows;
        // Cuts "A, bus stop" down to "A", so these names must hold no comma themselves.
        for (const map::MapMarkerList::Marker& marker : markers->markers())
            rows.append(marker.name.section(QLatin1Char(','), 0, 0));
        EXPECT_EQ(rows, step.rows);
        EXPECT_EQ(resets, 0);
        EXPECT_EQ(inserts, step.inserts);
        EXPECT_EQ(removes, step.removes);
        // Each row's item stands where its marker is drawn, and a marker seen before has the same item.
        QHash<QString, QPointer<QQuickItem>> now;
        for (int row = 0; row < markers->count(); ++row) {
            QQuickItem* item = itemAt(row);
            ASSERT_TRUE(item);
            // Position and size must equal the model's rect exactly, which after the pan shows
            // that the kept items were moved and not left where they stood.
            EXPECT_EQ(QRectF(item->x(), item->y(), item->width(), item->height()),
                      markers->markers()[std::size_t(row)].rect);
            const QString name = rows.at(row);
            // A marker new in this step has no earlier item to compare with.
            if (items.contains(name)) {
                EXPECT_EQ(items.value(name), item) << name.toStdString() << " kept its row";
            }
            now.insert(name, item);
        }
        // Replaced, not merged, so a marker is compared with the step directly before, and one
        // that has gone is forgotten.
        items = now;
    }
}

// The map under a card whose top edge moves, and a page that can cover the whole window.
class CoveredMapMarkersTest : public MapMarkersViewTest {
protected:
    // The switch is static and so outlives the fixture. Turning it off here, and not at the end of
    // a test, also covers a test that stops at a failed assert; otherwise a later test could start
    // with it on.
    ~CoveredMapMarkersTest() override { map::MapMarkerList::actAsIfScreenReaderOn(false); }

    // Used in place of load() where something must lie over the map. Tests move the card and show
    // the page by setting cardTop and pageShown on the root item.
    bool loadUnderCard()
    {
        m_harness = std::make_unique<testsupport::QmlHarness>();
        // The card's outer item fills the window but draws nothing, so only its rectangle may
        // count as cover. That rectangle is as tall as the window, so it reaches past the bottom
        // edge wherever cardTop puts it. At the start it covers everything from 500 down, and the
        // page is hidden. The store, subjects and services are passed as plain object pointers and
        // still belong to the fixture.
        const bool loaded =
            m_harness->loadData(R"(
            import QtQuick
            import Lumra.Map
            Item {
                id: root
                required property MapStore store
                required property MapViewSubjects subjects
                required property MapViewServices services
                property real cardTop: 500
                property bool pageShown: false
                width: 390
                height: 844
                LumraMapView {
                    anchors.fill: parent
                    store: root.store
                    subjects: root.subjects
                    services: root.services
                    availableTopSpace: 594
                }
                // A card: clear around a drawn, opaque body.
                Item {
                    objectName: "card"
                    anchors.fill: parent
                    Rectangle { y: root.cardTop; width: parent.width; height: parent.height; color: "white" }
                }
                Rectangle { anchors.fill: parent; visible: root.pageShown; color: "#202020" }
            })",
                                {{"store", QVariant::fromValue<QObject*>(&store())},
                                 {"subjects", QVariant::fromValue<QObject*>(&m_subjects)},
                                 {"services", QVariant::fromValue<QObject*>(&m_viewServices)}});
        // Prints the QML errors, which a bare false from the assert in the test would not show.
        EXPECT_TRUE(loaded) << m_harness->errors().toStdString();
        m_scheduler.runUntilIdle();
        rest();
        m_measurement.clear();
        return loaded;
    }
    // Draws the next frame, as the window does after something moved.
    QStringList heardAfterAFrame()
    {
        m_harness->settle([this] { m_scheduler.runUntilIdle(); });
        return heard();
    }
    // An empty string stands for no focus, so a comparison fails plainly instead of following a
    // null item.
    QString focusedName()
    {
        QQuickItem* focused = m_harness->window()->activeFocusItem();
        return focused ? QQmlProperty(focused, "Accessible.name", qmlContext(focused)).read().toString()
                       : QString();
    }
};

TEST_F(MapMarkersViewTest, AFocusedMarkerKeepsItsStopWhenTheMarkersAroundItChange)
{
    ASSERT_TRUE(load());
    answerStops(stopsAt({{"1", "train_station", "Flinders Street Station", {200, 150}},
                         {"2", "tram_stop", "Swanston St/Collins St", {80, 400}}}));
    ASSERT_EQ(heard().size(), 2);
    m_harness->window()->requestActivate();
    map::PointOfInterestAnnotationPtr requested;
    auto sink =
        m_stopRequests.publisher().sink([&](const map::PointOfInterestAnnotationPtr& s) { requested = s; });
    QQuickItem* focused = nullptr;
    const auto focusedName = [&] {
        focused = m_harness->window()->activeFocusItem();
        return focused ? QQmlProperty(focused, "Accessible.name", qmlContext(focused)).read().toString()
                       : QString();
    };
    // The tram stop should come on the third press, after the map and the station. The limit of
    // five keeps a broken Tab order from looping for ever, and the assert after it catches that
    // case.
    for (int presses = 0; presses < 5 && focusedName() != "Swanston St/Collins St, tram stop"; ++presses)
        QTest::keyClick(m_harness->window(), Qt::Key_Tab);
    ASSERT_EQ(focusedName(), "Swanston St/Collins St, tram stop");

    // A fresh answer between the Tab and the Return: the station goes and two stops come before the tram
    // stop in reading order. The focused proxy still names and presses the tram stop.
    const qsizetype asked = m_data.stops.size();
    stopArea().retryFetchPointsOfInterest();
    m_scheduler.runUntilIdle();
    // The count of recorded requests must have grown, or the answer below would have no new
    // request to go to.
    ASSERT_GT(m_data.stops.size(), asked);
    // The tram stop moves from the second row to the third. Focus tied to the row number would now
    // be on Exhibition St, so the checks below tell a marker that is followed from a row that is
    // merely kept.
    answerStops(stopsAt({{"7", "bus_stop", "Russell St/Lonsdale St", {100, 100}},
                         {"8", "night_bus_stop", "Exhibition St/Lonsdale St", {300, 200}},
                         {"2", "tram_stop", "Swanston St/Collins St", {80, 400}}}));
    EXPECT_EQ(heard(), (QStringList{"button: Russell St/Lonsdale St, bus stop",
                                    "button: Exhibition St/Lonsdale St, night bus stop",
                                    "button: Swanston St/Collins St, tram stop"}));
    focused = m_harness->window()->activeFocusItem();
    ASSERT_TRUE(focused);
    EXPECT_EQ(QQmlProperty(focused, "Accessible.name", qmlContext(focused)).read().toString(),
              "Swanston St/Collins St, tram stop");
    // Sent with no further Tab, so it has to act on the focus that lived through the change.
    QTest::keyClick(m_harness->window(), Qt::Key_Return);
    m_scheduler.runUntilIdle();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->pointID(), "2");
}

TEST_F(CoveredMapMarkersTest, AScreenReaderReadsOnlyTheMarkersNoCardCoversAndFollowsTheCard)
{
    // Set before loading, so the view is already built with a screen reader taken to be on.
    map::MapMarkerList::actAsIfScreenReaderOn(true);
    ASSERT_TRUE(loadUnderCard());
    // With the card's top at 500, the stops at heights 150 and 400 are clear and the one at 700 is
    // covered.
    answerStops(stopsAt({{"1", "train_station", "Flinders Street Station", {200, 150}},
                         {"2", "tram_stop", "Swanston St/Collins St", {80, 400}},
                         {"3", "bus_stop", "Elizabeth St/La Trobe St", {300, 700}}}));
    EXPECT_EQ(heard(), (QStringList{"button: Flinders Street Station, train station",
                                    "button: Swanston St/Collins St, tram stop"}))
        << "the bus stop lies under the card";
    EXPECT_FALSE(mapNode()->state().invisible);
    EXPECT_EQ(mapNode()->text(QAccessible::Name), "Map");

    // The card pulled up over the tram stop; then back down, clear of the bus stop.
    m_harness->root()->setProperty("cardTop", 300);
    // With the top at 300 the tram stop at 400 is covered too, and only the station at 150 is
    // left.
    EXPECT_EQ(heardAfterAFrame(), QStringList{"button: Flinders Street Station, train station"});
    // At 760 the card starts below the bus stop's 700, with enough room for its whole marker.
    m_harness->root()->setProperty("cardTop", 760);
    EXPECT_EQ(heardAfterAFrame(), (QStringList{"button: Flinders Street Station, train station",
                                               "button: Swanston St/Collins St, tram stop",
                                               "button: Elizabeth St/La Trobe St, bus stop"}));

    // A page over the whole window: the map itself is not read either.
    m_harness->root()->setProperty("pageShown", true);
    // Called to draw the page; the list it returns is not needed, since the tree is read from the
    // window down instead.
    heardAfterAFrame();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(m_harness->window());
    ASSERT_TRUE(window);
    QStringList read;
    // A std::function, so that it can call itself. An invisible node is skipped together with
    // everything below it, the way heard() skips single children, so a hidden map takes its
    // markers out of the result as well.
    std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* node) {
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface* child = node->child(i);
            if (child->state().invisible)
                continue;
            read.append(child->text(QAccessible::Name));
            walk(child);
        }
    };
    walk(window);
    EXPECT_FALSE(read.contains("Map")) << read.join(" | ").toStdString();
    EXPECT_FALSE(read.contains("Flinders Street Station, train station"));
    m_harness->root()->setProperty("pageShown", false);
    heardAfterAFrame();
    EXPECT_FALSE(mapNode()->state().invisible);
    // walk() only appends, so names from the pass before have to go first.
    read.clear();
    walk(window);
    EXPECT_TRUE(read.contains("Map")) << read.join(" | ").toStdString();
}

TEST_F(CoveredMapMarkersTest, TabPassesOverAMarkerUnderTheCardWithNoScreenReaderOn)
{
    // The cover has to count for Tab even without a screen reader, so the test makes sure that
    // none is taken to be on.
    ASSERT_FALSE(map::MapMarkerList::screenReaderOn());
    ASSERT_TRUE(loadUnderCard());
    // The covered bus stop at 700 is last in reading order, so passing over it shows as going
    // straight from the tram stop back to the map.
    answerStops(stopsAt({{"1", "train_station", "Flinders Street Station", {200, 150}},
                         {"2", "bus_stop", "Elizabeth St/La Trobe St", {300, 700}},
                         {"3", "tram_stop", "Swanston St/Collins St", {80, 400}}}));
    m_harness->window()->requestActivate();
    QTest::keyClick(m_harness->window(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "Map");
    QTest::keyClick(m_harness->window(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "Flinders Street Station, train station");
    QTest::keyClick(m_harness->window(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "Swanston St/Collins St, tram stop");
    QTest::keyClick(m_harness->window(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "Map") << "round again, past the bus stop";

    // The card lowered: the bus stop is reached again.
    m_harness->root()->setProperty("cardTop", 760);
    // Focus is on the map, so three presses lead over the station and the tram stop to the bus
    // stop.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(m_harness->window(), Qt::Key_Tab);
    EXPECT_EQ(focusedName(), "Elizabeth St/La Trobe St, bus stop");
}

TEST_F(MapMarkersViewTest, CarParksAreReadWithThePriceTheirPinShowsAndAClusterAsHowManyItHolds)
{
    ASSERT_TRUE(load());
    // Built on the loaded view's store and the fixture's data, and kept for the whole test, as it
    // is what asks for car parks again.
    maptest::HandingParkingSide parkingSide(store(), m_data);
    ASSERT_TRUE(showTheParkingLayer(parkingSide));
    // The garage at height 300 is given first but read second. Its cost of -1 leaves the price out
    // of the JSON and out of its name, while 12.5 is read as $12.50.
    answerParking(carParksAt({{"P-2", "Elizabeth St Garage", -1, {250, 300}},
                              {"P-1", "Queen Victoria Market Car Park", 12.5, {120, 200}}}));
    m_scheduler.runUntilIdle();
    EXPECT_EQ(heard(), (QStringList{"button: Queen Victoria Market Car Park, car park, $12.50",
                                    "button: Elizabeth St Garage, car park"}));

    // Pressing one asks for its card, as a tap on it does.
    map::POIParkingAnnotationPtr requested;
    auto sink = recordParkingRequests(requested);
    QAccessibleInterface* garage = markerNamed("Elizabeth St Garage, car park");
    ASSERT_TRUE(garage && garage->actionInterface());
    garage->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    m_scheduler.runUntilIdle();
    ASSERT_TRUE(requested);
    EXPECT_EQ(requested->pointID(), "off_street_P-2");
    EXPECT_EQ(events(), QStringList{"offstreet_poi_tapped"});

    // Zoomed out, the two gather into one cluster, read as how many it holds; a tap on it does
    // nothing, so it is read, not pressed.
    map().setCamera(mapkit::CameraOptions{{}, {}, 11.0, {}, {}});
    EXPECT_EQ(heard(), QStringList{"graphic: 2 car parks"});
}

// Under the parking filter a finger's tap prefers a street's parking line to the car park drawn over
// it. A press on the car park's child names the car park, so it opens the car park, for each place the
// line may run under the marker; the finger's tap keeps its preference.
TEST_F(MapMarkersViewTest, PressingACarParkOpensItWhereAStreetsParkingLineRunsUnderIt)
{
    ASSERT_TRUE(load());
    maptest::HandingParkingSide parkingSide(store(), m_data);
    ASSERT_TRUE(showTheParkingLayer(parkingSide));
    map::POIParkingAnnotationPtr requested;
    auto sink = recordParkingRequests(requested);

    // Stays the same in each case; only the line beneath it changes.
    const QPointF carPark(200, 300);
    // The line's two ends, in points of the view.
    struct Case {
        const char* name;
        QPointF from, to;
    };
    // The line's middle falls on the car park's own middle, 200, 300, in each case but the third,
    // where it is 200, 290. A finger put there is over both the line and the car park's marker.
    const Case cases[] = {
        {"across its middle", {100, 300}, {300, 300}},
        {"down its middle", {200, 200}, {200, 400}},
        {"across its top", {100, 290}, {300, 290}},
        {"corner to corner", {170, 270}, {230, 330}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray body = carParksAt({{"P-1", "Elizabeth St Garage", 8, carPark}});
        const mapkit::LatLng a = map().coordinateFor(c.from);
        const mapkit::LatLng b = map().coordinateFor(c.to);
        // Takes off the closing "]}" so that the feature array is open again. The text added next
        // starts with the comma and ends by closing the array and the collection itself.
        body.chop(2);
        body += QStringLiteral(
                    R"(,{"type":"Feature","geometry":{"type":"LineString","coordinates":[[%1,%2],[%3,%4]]},)"
                    R"("properties":{"property-identifier":"point_of_interest_parking_onstreet","id":"S-1",)"
                    R"("type":"on_street","address":"Flint St","parking-availability":"vacancies"}}]})")
                    .arg(a.longitude, 0, 'g', 17)
                    .arg(a.latitude, 0, 'g', 17)
                    .arg(b.longitude, 0, 'g', 17)
                    .arg(b.latitude, 0, 'g', 17)
                    .toUtf8();
        answerParking(body);
        m_scheduler.runUntilIdle();
        // The line adds no child of its own to what is read. A whole price is read without cents:
        // 8 gives $8.
        ASSERT_EQ(heard(), QStringList{"button: Elizabeth St Garage, car park, $8"});

        // Both are cleared in each round, so that an annotation or a report from the round before
        // can't satisfy the checks.
        requested = nullptr;
        m_measurement.clear();
        markerNamed("Elizabeth St Garage, car park, $8")
            ->actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        m_scheduler.runUntilIdle();
        ASSERT_TRUE(requested);
        EXPECT_EQ(requested->pointID(), "off_street_P-1");
        EXPECT_EQ(events(), QStringList{"offstreet_poi_tapped"});

        requested = nullptr;
        // The middle of the line: from 100, 290 to 300, 290 it is 200, 290. The same place that
        // opened the car park through its child must open the street when tapped.
        map().tap((c.from + c.to) / 2);
        m_scheduler.runUntilIdle();
        ASSERT_TRUE(requested);
        EXPECT_EQ(requested->pointID(), "on_street_S-1") << "a finger's tap there";
        // Asks once more, so that the next case has a request to answer.
        parkingSide.retry();
    }
}

} // namespace
