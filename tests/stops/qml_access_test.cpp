/*
 * Binds a small QML list to a live store that runs on a fake clock and a fake source, and checks
 * what the views see. One answer goes in through the source, the store turns it into rows, the
 * Repeater builds a delegate for each, and advancing the scheduler moves the countdown text. The
 * last part goes the other way: a QML function writes the focused row into the store, and a
 * binding reads its id back.
 */
#include "stops/scheduled_departures_store.h"

#include "rx/current_value_subject.h"
#include "stops_fixture.h"
#include "support/qml_harness.h"

#include <QQuickItem>
#include <gtest/gtest.h>

using stops::ScheduledDeparturesStore;
using namespace stops_test;

// What a departures list in QML reads and writes of its store.
TEST(StoresInQml, ListRowsCountdownAndFocusReachTheViews)
{
    Device device;
    FakeDepartures source;
    Configuration configuration;
    rx::CurrentValueSubject<QList<model::Route>> filter{QList<model::Route>{}};
    ScheduledDeparturesStore store(u"19843"_qs, source, configuration, filter.publisher(), device.clock);
    // The store sends its first request from a scheduler turn, so requests.back() below has
    // nothing to return until the scheduler has run.
    device.scheduler.runUntilIdle();
    auto a = answer({u"R-1"_qs, u"R-1"_qs}, {u"R-1"_qs});
    a.departures[0].departureArea = u"Platform 4"_qs;
    a.departures[0].departingInSec = 125;
    source.requests.back().resolve(a);
    device.scheduler.runUntilIdle();

    // Declared after the store, so it is destroyed before the store that its QML reads.
    testsupport::QmlHarness harness;
    const QByteArray qml = R"(
import QtQuick
import Lumra.Stops
Item {
    id: root
    required property ScheduledDeparturesStore store
    property int count: store.departures.count
    property bool loading: store.isLoading
    property string focusedId: store.focusedDeparture ? store.focusedDeparture.departureId : ""
    function focusRow(i) { store.focusedDeparture = rows.itemAt(i).departure }
    Repeater {
        id: rows
        model: root.store.departures
        delegate: Item {
            required property int index
            required property ScheduledDepartureListItem scheduledDeparture
            required property string departingInTimeTitle
            required property string departingInTimeSubtitle
            property ScheduledDepartureListItem departure: scheduledDeparture
            objectName: "row" + index
            property string countdown: departingInTimeTitle + " " + departingInTimeSubtitle
            property var area: scheduledDeparture.departureArea
            property string route: scheduledDeparture.routeName
        }
    }
})";
    ASSERT_TRUE(harness.loadData(qml, {{u"store"_qs, QVariant::fromValue<QObject*>(&store)}}))
        << harness.errors().toStdString();
    EXPECT_EQ(harness.root()->property("count").toInt(), 2);
    EXPECT_FALSE(harness.root()->property("loading").toBool());
    EXPECT_EQ(harness.property("row0", "countdown").toString(), u"2 mins"_qs);
    EXPECT_EQ(harness.property("row0", "area").toString(), u"Platform 4"_qs);
    EXPECT_FALSE(harness.property("row1", "area").isValid()); // undefined
    EXPECT_EQ(harness.property("row1", "route").toString(), u"1"_qs);

    // 125 - 6 leaves 119 s, one whole minute; at 5 s the row would still read 2 mins.
    device.scheduler.advance(6s);
    EXPECT_EQ(harness.property("row0", "countdown").toString(), u"1 min"_qs);

    // An untyped QML parameter is a QVariant to the meta-object system, so a plain int argument
    // would not match the function.
    QMetaObject::invokeMethod(harness.root(), "focusRow", Q_ARG(QVariant, 1));
    ASSERT_TRUE(store.onFocusScheduledDeparture());
    EXPECT_EQ(store.onFocusScheduledDeparture()->departureId(), u"dep-1"_qs);
    EXPECT_EQ(harness.root()->property("focusedId").toString(), u"dep-1"_qs);
}
