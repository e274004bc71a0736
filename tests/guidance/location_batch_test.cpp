/*
 * Checks how location samples are gathered into batches, stored and uploaded, first through the
 * record functions, then through the manager, then across restarts with a real settings file. A
 * batch posted to the notification center becomes an entry in the fake backend's uploads; the test
 * answers it by index and looks at what is queued again and what is stored. Retry timers run on a
 * virtual scheduler, so a tick comes only where a test advances it. The last two tests are a pair:
 * the second starts the first in another process and kills it.
 */
#include "guidance/location_batch_manager.h"
#include "guidance/location_batch_record.h"
#include "guidance_fakes.h"
#include "platform/memory_user_defaults.h"
#include "platform/settings_user_defaults.h"
#include "rx/virtual_scheduler.h"
#include "support/any_clock.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using guidance::LocationBatchManager;
using guidance::LocationBatchRecord;
using namespace std::chrono_literals;

namespace {

model::Direction turnLeft()
{
    model::Direction d;
    d.instruction = "Turn left";
    d.action = model::DirectionAction::left;
    d.lat = -37.81;
    d.lon = 144.96;
    d.remaining.distanceMeters = 120;
    return d;
}

model::Coordinate position(double speed, double accuracy = 5)
{
    return model::Coordinate{-37.8, 144.9, speed, accuracy};
}

// Gives equal samples for equal arguments, because time, position and step are fixed. The restart
// tests depend on this: they call it a second time and compare the result with what came back from
// the file.
model::LocationBatch batchNamed(const QString& routeId, int samples = 1)
{
    model::LocationBatch batch{"main", routeId, 2, {}};
    const QDateTime at(QDate(2026, 3, 1), QTime(8, 30, 5), QTimeZone(36000));
    for (int i = 0; i < samples; ++i)
        LocationBatchRecord::trackLocation(batch, routeId, 2, turnLeft(), position(12.5), at,
                                           QTimeZone(36000));
    return batch;
}

TEST(LocationBatchRecordTest, SampleCarriesTimeQualitySpeedAndStep)
{
    model::LocationBatch batch;
    const QDateTime at(QDate(2026, 3, 1), QTime(8, 30, 5), QTimeZone::utc());
    // The time goes in as UTC with a zone of 36000 seconds, ten hours, so 08:30:05 must come out
    // as 18:30:05+10:00, the same instant. The speed of -1 is recorded as 0, while the accuracy of
    // 4.5 passes through unchanged.
    LocationBatchRecord::trackLocation(batch, "r1", 3, turnLeft(), position(-1, 4.5), at, QTimeZone(36000));
    EXPECT_EQ(batch.routeId, "r1");
    EXPECT_EQ(batch.reRouteIndex, 3);
    ASSERT_EQ(batch.locations.size(), 1);
    const QJsonObject crumb = batch.locations[0];
    EXPECT_EQ(crumb["recordedTimestamp"].toString(), "2026-03-01T18:30:05+10:00");
    EXPECT_EQ(crumb["speedAverageKph"].toDouble(), 0.0);
    EXPECT_EQ(crumb["location"].toObject()["gpsQualityHdop"].toDouble(), 4.5);
    EXPECT_EQ(crumb["location"].toObject()["latitude"].toDouble(), -37.8);
    EXPECT_EQ(crumb["currentDirectionStep"].toObject()["action"].toString(), "left");
    EXPECT_EQ(crumb["currentDirectionStep"].toObject()["long"].toDouble(), 144.96);
}

TEST(LocationBatchRecordTest, NoSampleWithoutAUsablePositionButTheIdsAreTaken)
{
    model::LocationBatch batch;
    // A missing position and one with a negative accuracy both give no sample. The ids are set
    // regardless, so the second call replaces r1 and 1 with r2 and 2.
    LocationBatchRecord::trackLocation(batch, "r1", 1, turnLeft(), std::nullopt, QDateTime(),
                                       QTimeZone::utc());
    LocationBatchRecord::trackLocation(batch, "r2", 2, turnLeft(), position(5, -1), QDateTime(),
                                       QTimeZone::utc());
    EXPECT_TRUE(batch.locations.isEmpty());
    EXPECT_EQ(batch.routeId, "r2");
    EXPECT_EQ(batch.reRouteIndex, 2);
}

TEST(LocationBatchRecordTest, StoredFormRoundTripsAndWrongShapesAreRefused)
{
    const auto batch = batchNamed("r1", 2);
    const QVariantMap stored = LocationBatchRecord::toStored(batch);
    EXPECT_TRUE(stored.contains("reRouteIndex"));
    EXPECT_TRUE(stored.contains("locations"));
    const auto back = LocationBatchRecord::fromStored(stored);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mainRouteId, "main");
    EXPECT_EQ(back->locations, batch.locations);

    QVariantMap badIndex = stored;
    // QVariant would readily convert the string "2" to a number, so refusing it takes a check of
    // the stored type, not just a conversion that succeeds.
    badIndex["reRouteIndex"] = "2";
    EXPECT_FALSE(LocationBatchRecord::fromStored(badIndex));
    QVariantMap noRoute = stored;
    noRoute.remove("routeId");
    EXPECT_FALSE(LocationBatchRecord::fromStored(noRoute));
    EXPECT_FALSE(LocationBatchRecord::fromStored(QVariant("text")));
}

// The manager is left out on purpose of use: each test creates its own as a local, so it can fill
// the defaults beforehand or choose a retry interval, and the manager is destroyed before the
// backend, defaults and center it was given.
struct ManagerFixture : ::testing::Test {
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    platform::MemoryUserDefaults defaults;
    platform::NotificationCenter center;
    guidance_test::FakeGuidanceBackend backend;

    void post(const model::LocationBatch& batch)
    {
        center.post(LocationBatchManager::notificationName, QVariant::fromValue(batch));
    }
    // Ends upload i, counted in order of sending; nullopt means success, a value followed by a
    // finish. Running the scheduler until idle lets the manager handle the outcome before the test
    // looks at it.
    void answer(std::size_t i, std::optional<backend::BackendError> error)
    {
        if (error)
            backend.uploads.at(i).answer->fail(*error);
        else {
            backend.uploads.at(i).answer->send("{}");
            backend.uploads.at(i).answer->finish();
        }
        scheduler.runUntilIdle();
    }
    QStringList storedRouteIds() const
    {
        QStringList ids;
        for (const QVariant& v : defaults.value(LocationBatchManager::storageKey).toList())
            ids.append(v.toMap().value("routeId").toString());
        return ids;
    }
};

backend::BackendError status(int code)
{
    return backend::APIError::statusCode(backend::StatusCodeError(code, std::nullopt));
}

TEST_F(ManagerFixture, FailuresThatMaySucceedLaterAreQueuedAgainOthersDropped)
{
    struct Case {
        const char* name;
        backend::BackendError error;
        bool requeued;
    };
    // The split does not follow the class of error: 500, 502 and 504 are retried but 503 is not,
    // and being offline is retried but a timeout is not.
    const std::vector<Case> cases{
        {"500", status(500), true},
        {"502", status(502), true},
        {"504", status(504), true},
        {"401", backend::APIError::unauthorized(), true},
        {"offline", platform::UrlError(platform::UrlError::NotConnectedToInternet), true},
        {"503", status(503), false},
        {"404", status(404), false},
        {"timed out", platform::UrlError(platform::UrlError::TimedOut), false},
        {"bad address", backend::APIError::invalidURL("x"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocationBatchManager::shouldRetry(c.error), c.requeued);
    }

    LocationBatchManager manager(backend, defaults, center);
    post(batchNamed("dropped"));
    post(batchNamed("kept"));
    answer(0, status(404));
    answer(1, status(502));
    ASSERT_EQ(manager.locationBatches().size(), 1);
    EXPECT_EQ(manager.locationBatches()[0].routeId, "kept");
    EXPECT_EQ(storedRouteIds(), QStringList{"kept"});
}

TEST_F(ManagerFixture, FailedBatchesAreRetriedInOrderOnePerTickANewOneGoesAtOnce)
{
    LocationBatchManager manager(backend, defaults, center, 60s);
    post(batchNamed("first"));
    post(batchNamed("second"));
    answer(0, status(500));
    answer(1, status(500));
    EXPECT_EQ(storedRouteIds(), (QStringList{"first", "second"}));

    post(batchNamed("new"));
    ASSERT_EQ(backend.uploads.size(), 3u);
    EXPECT_EQ(backend.uploads[2].batch.routeId, "new");

    // Two batches wait, yet one interval raises the count only from 3 to 4: a tick sends the head
    // of the queue and "second" needs another tick. The new batch above needed none.
    scheduler.advance(60s);
    ASSERT_EQ(backend.uploads.size(), 4u);
    EXPECT_EQ(backend.uploads[3].batch.routeId, "first");
    answer(3, std::nullopt);
    scheduler.advance(60s);
    ASSERT_EQ(backend.uploads.size(), 5u);
    EXPECT_EQ(backend.uploads[4].batch.routeId, "second");
}

TEST_F(ManagerFixture, EmptyBatchIsSentLikeAnyOther)
{
    LocationBatchManager manager(backend, defaults, center);
    post(model::LocationBatch{});
    ASSERT_EQ(backend.uploads.size(), 1u);
    EXPECT_TRUE(backend.uploads[0].batch.locations.isEmpty());
    center.post(LocationBatchManager::notificationName, QVariant("not a batch"));
    EXPECT_EQ(backend.uploads.size(), 1u);
}

TEST_F(ManagerFixture, StoredEntriesOfTheWrongShapeAreSkippedOnLoading)
{
    QVariantMap bad = LocationBatchRecord::toStored(batchNamed("bad"));
    bad["reRouteIndex"] = 1.5;
    // Of the four entries, the map with index 1.5 and the bare number are left out. A bad entry
    // costs only itself, and loading sends nothing until a tick comes.
    defaults.setRecords(LocationBatchManager::storageKey,
                        {LocationBatchRecord::toStored(batchNamed("a")), bad, QVariant(3),
                         LocationBatchRecord::toStored(batchNamed("b"))});
    LocationBatchManager manager(backend, defaults, center);
    ASSERT_EQ(manager.locationBatches().size(), 2);
    EXPECT_EQ(manager.locationBatches()[1].routeId, "b");
    EXPECT_TRUE(backend.uploads.empty());
}

TEST(LocationBatchRestartTest, BatchInFlightAtQuitIsSentAfterTheRestart)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    QTemporaryDir dir;
    const QString file = dir.filePath("defaults.ini");
    platform::NotificationCenter center;
    {
        platform::SettingsUserDefaults defaults(file, testsupport::anyClock());
        guidance_test::FakeGuidanceBackend backend;
        LocationBatchManager manager(backend, defaults, center);
        center.post(LocationBatchManager::notificationName, QVariant::fromValue(batchNamed("in flight", 2)));
        ASSERT_EQ(backend.uploads.size(), 1u);
        EXPECT_EQ(manager.inFlight(), 1u);
        // The app ends with the upload still running.
    }
    platform::SettingsUserDefaults defaults(file, testsupport::anyClock());
    guidance_test::FakeGuidanceBackend backend;
    LocationBatchManager manager(backend, defaults, center, 60s);
    // The first upload was never answered, so this holds only if the batch was already in the file
    // while it was in flight.
    ASSERT_EQ(manager.locationBatches().size(), 1);
    scheduler.advance(60s);
    ASSERT_EQ(backend.uploads.size(), 1u);
    EXPECT_EQ(backend.uploads[0].batch.routeId, "in flight");
    EXPECT_EQ(backend.uploads[0].batch.locations, batchNamed("in flight", 2).locations);
    backend.uploads[0].answer->send("ok");
    backend.uploads[0].answer->finish();
    scheduler.runUntilIdle();
    // Success must also remove the stored copy, or the next start would load and send the batch
    // again.
    EXPECT_TRUE(defaults.records(LocationBatchManager::storageKey).isEmpty());
}

// The child of the kill test, in a process of its own: the settings file to use is in this variable.
constexpr const char* killedChildVariable = "LUMRA_BATCH_KILLED_CHILD";
constexpr const char* batchArrivedLine = "batch arrived, waiting to be killed";

// Skips itself in a normal run, where the variable is unset. As the child, it needs the batch to
// reach the file while center.post() runs: afterwards the process blocks without an event loop or
// scheduler turn, and it dies without running destructors.
TEST(LocationBatchKilledChild, TakesABatchAndIsKilledInTheSameTurn)
{
    const QString file = qEnvironmentVariable(killedChildVariable);
    if (file.isEmpty())
        GTEST_SKIP() << "runs as the child of the kill test";
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::NotificationCenter center;
    platform::SettingsUserDefaults defaults(file, testsupport::anyClock());
    guidance_test::FakeGuidanceBackend backend;
    LocationBatchManager manager(backend, defaults, center);
    center.post(LocationBatchManager::notificationName, QVariant::fromValue(batchNamed("last stretch", 3)));
    ASSERT_EQ(backend.uploads.size(), 1u);
    std::puts(batchArrivedLine);
    // Output to a pipe is buffered. Without the flush the line could stay in the child while it
    // blocks, and the parent would give up after 30 seconds.
    std::fflush(stdout);
    // Blocks, without another turn of any loop, until the parent kills this process.
    (void)std::getchar();
}

TEST(LocationBatchRestartTest, BatchThatArrivedJustBeforeAKillIsSentAfterTheRestart)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("defaults.ini");
    QProcess child;
    auto environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(killedChildVariable), file);
    child.setProcessEnvironment(environment);
    // Runs this same test program again, limited to the child. The filter spells out suite and
    // test name, so renaming the child means changing it here too, or the awaited line never
    // comes.
    child.start(
        QCoreApplication::applicationFilePath(),
        {QStringLiteral("--gtest_filter=LocationBatchKilledChild.TakesABatchAndIsKilledInTheSameTurn")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray output;
    // Output can arrive in pieces, after the test framework's own lines, so it is collected until
    // the marker is complete or 30 seconds bring nothing new.
    while (!output.contains(batchArrivedLine) && child.waitForReadyRead(30000))
        output += child.readAllStandardOutput();
    ASSERT_TRUE(output.contains(batchArrivedLine)) << output.toStdString();
    child.kill(); // SIGKILL
    ASSERT_TRUE(child.waitForFinished(10000));
    // Confirms that the kill ended the child. After a normal exit, destructors could have written
    // the batch and the test would prove nothing.
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::NotificationCenter center;
    platform::SettingsUserDefaults defaults(file, testsupport::anyClock());
    guidance_test::FakeGuidanceBackend backend;
    LocationBatchManager manager(backend, defaults, center, 60s);
    ASSERT_EQ(manager.locationBatches().size(), 1);
    scheduler.advance(60s);
    ASSERT_EQ(backend.uploads.size(), 1u);
    EXPECT_EQ(backend.uploads[0].batch.routeId, "last stretch");
    EXPECT_EQ(backend.uploads[0].batch.locations, batchNamed("last stretch", 3).locations);
}

} // namespace
