/*
 * Checks how the list model passes row changes on to its views. Rows built by the store's static
 * helper go in through setRows; after that the model listens to each row and turns a step of its
 * countdown into dataChanged for the roles whose text really changed. A second setRows either
 * swaps the rows in place, when they are the same departures, or resets the model. Signal spies
 * count what goes out, so their place before or after setRows decides what is included.
 */
#include "stops/scheduled_departure_list_model.h"
#include "stops/scheduled_departures_store.h"

#include "stops_fixture.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

using stops::ScheduledDepartureListModel;
using stops::ScheduledDeparturesStore;
using namespace stops_test;

namespace {

// 20 departures in 2 to 21 minutes and 5 s: all reach a minute edge together 5 s on.
model::ScheduledDepartures twentyDepartures(int secondsPastTheMinute = 5)
{
    model::ScheduledDepartures a;
    a.routes.append(route(u"R-86"_qs));
    for (int i = 0; i < 20; ++i) {
        // i = 0 gives 125 s and i = 19 gives 1265 s, so all twenty rows share the same seconds
        // past the minute.
        const qint64 inSec = 60 * (i + 2) + secondsPastTheMinute;
        a.departures.append(
            departure(QStringLiteral("dep-%1").arg(i), u"R-86"_qs, inSec, origin().addSecs(inSec)));
    }
    return a;
}

// Members are built in order and rows needs the device's clock, so device has to stay first.
struct ModelFixture : ::testing::Test {
    Device device;
    ScheduledDepartureListModel model;
    ScheduledDepartureListModel::Rows rows =
        ScheduledDeparturesStore::rows(twentyDepartures(), {}, device.clock.now(), device.clock);
};

QString text(const ScheduledDepartureListModel& model, int row, int role)
{
    return model.data(model.index(row), role).toString();
}

} // namespace

TEST_F(ModelFixture, AMinuteEdgeWritesOnlyTheChangedTextsWithoutRebuildingTheList)
{
    model.setRows(rows);
    ASSERT_EQ(model.rowCount(), 20);
    // The spies are attached after setRows, so the reset that filled the list isn't counted.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Every row steps at the edge, and nothing it shows changes.
    device.scheduler.advance(5s);
    EXPECT_EQ(changed.count(), 0);

    // One second later every title drops a minute; only the first row's unit turns singular.
    device.scheduler.advance(1s);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_EQ(inserted.count(), 0);
    EXPECT_EQ(removed.count(), 0);
    // Twenty titles and one subtitle: only row 0 goes from mins to min.
    ASSERT_EQ(changed.count(), 21);
    QList<int> titleRows;
    int subtitleChanges = 0;
    for (const auto& args : changed) {
        const auto top = args[0].value<QModelIndex>();
        const auto bottom = args[1].value<QModelIndex>();
        const auto roles = args[2].value<QList<int>>();
        EXPECT_EQ(top, bottom);
        // Title and subtitle are announced separately, one role to a signal, so a view rereads
        // only what changed.
        ASSERT_EQ(roles.size(), 1);
        if (roles[0] == ScheduledDepartureListModel::DepartingInTimeTitleRole) {
            titleRows.append(top.row());
        } else {
            EXPECT_EQ(roles[0], ScheduledDepartureListModel::DepartingInTimeSubtitleRole);
            EXPECT_EQ(top.row(), 0);
            ++subtitleChanges;
        }
    }
    EXPECT_EQ(titleRows.size(), 20);
    EXPECT_EQ(subtitleChanges, 1);
    EXPECT_EQ(text(model, 0, ScheduledDepartureListModel::DepartingInTimeTitleRole), u"1"_qs);
    EXPECT_EQ(text(model, 0, ScheduledDepartureListModel::DepartingInTimeSubtitleRole), u"min"_qs);
    // 1265 - 6 = 1259 s, which is 20 whole minutes.
    EXPECT_EQ(text(model, 19, ScheduledDepartureListModel::DepartingInTimeTitleRole), u"20"_qs);
}

TEST_F(ModelFixture, AnAnswerWithTheSameDeparturesUpdatesInPlaceAndOtherDeparturesRebuild)
{
    // Attached before the first setRows, so the initial fill counts as the first reset.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy counts(&model, &ScheduledDepartureListModel::countChanged);
    model.setRows(rows);
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(counts.count(), 1);

    device.scheduler.advance(30s);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // 30 s later each departure has 30 s less to go, but this answer is built with 35 s past the
    // minute instead of 5, which moves its times by 30 s; the rows still count as the same
    // departures.
    auto polled = ScheduledDeparturesStore::rows(twentyDepartures(35), {}, device.clock.now(), device.clock);
    model.setRows(polled);
    EXPECT_EQ(resets.count(), 1);
    // One signal covers rows 0 to 19, not one for each row.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<QModelIndex>().row(), 0);
    EXPECT_EQ(changed[0][1].value<QModelIndex>().row(), 19);
    // The model must hand out the new row objects, because the old ones still count from the
    // earlier receipt.
    EXPECT_EQ(model.data(model.index(3), ScheduledDepartureListModel::ScheduledDepartureRole)
                  .value<stops::ScheduledDepartureListItem*>(),
              polled[3].get());
    // The old rows are let go: their steps no longer reach the list.
    rows.clear();
    // With 19 rows against 20 the lists no longer match, so the model resets. The count signal
    // goes from 1 to 2 here, which also shows that the update in place sent none.
    polled.removeLast();
    model.setRows(polled);
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(model.rowCount(), 19);
    EXPECT_EQ(counts.count(), 2);
}
