/*
 * Checks how location sources convert Qt fixes, replay an NMEA log and report authorization and
 * errors. A virtual scheduler is installed as the main one, so reports reach the delegate only
 * when a test calls runUntilIdle, and tests can look at the state before and after that turn. The
 * replay needs the real Qt event loop as well, so its test turns both. A Listener set as delegate
 * gathers the callbacks for comparison.
 */
#include "platform/qt_location_source.h"
#include "platform/refusing_position_source.h"
#include "platform/scripted_location_source.h"
#include "rx/virtual_scheduler.h"

#include <QFile>
#include <QGeoPositionInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <cmath>

using platform::DeviceHeading;
using platform::DeviceLocation;
using platform::LocationAuthorizationStatus;
using platform::LocationError;
using platform::QtLocationSource;

namespace {

// Remembers everything a source tells it, and on which thread.
struct Listener : platform::LocationSourceDelegate {
    QList<QList<DeviceLocation>> updates;
    QList<DeviceHeading> headings;
    QList<LocationError> errors;
    QList<LocationAuthorizationStatus> statuses;
    bool allOnMainThread = true;

    // The flag can only go from true to false, so a single callback on another thread is still
    // visible at the end of the test.
    void noteThread() { allOnMainThread = allOnMainThread && QThread::currentThread() == qApp->thread(); }
    void didUpdateLocations(const QList<DeviceLocation>& l) override { noteThread(), updates.append(l); }
    void didFailWithError(const LocationError& e) override { noteThread(), errors.append(e); }
    void didChangeAuthorization(LocationAuthorizationStatus s) override { noteThread(), statuses.append(s); }
    void didUpdateHeading(const DeviceHeading& h) override { noteThread(), headings.append(h); }
};

// Frames each body as an NMEA sentence: '$', the body, '*', the checksum and a line end. The
// checksum is the XOR of the body's bytes, written as two upper-case hex digits, so a sum of 7
// becomes 07.
QByteArray withChecksums(const QList<QByteArray>& bodies)
{
    QByteArray log;
    for (const QByteArray& body : bodies) {
        quint8 sum = 0;
        for (char c : body)
            sum ^= quint8(c);
        log += '$' + body + '*' + QByteArray::number(sum, 16).toUpper().rightJustified(2, '0') + "\r\n";
    }
    return log;
}

// Sets only the attributes given. The others stay absent from the fix, which is how the tests ask
// for the handling of unknown values.
QGeoPositionInfo fix(QGeoCoordinate coordinate,
                     std::initializer_list<std::pair<QGeoPositionInfo::Attribute, double>> attributes)
{
    QGeoPositionInfo info(coordinate, QDateTime(QDate(2024, 5, 15), QTime(10, 15), Qt::UTC));
    for (const auto& [attribute, value] : attributes)
        info.setAttribute(attribute, value);
    return info;
}

} // namespace

TEST(QtLocationSource, ConvertsFixesWithUnknownValuesMarkedTheWayThePlatformDoes)
{
    const DeviceLocation moving = QtLocationSource::toDeviceLocation(
        fix(QGeoCoordinate(-37.8183, 144.9671, 31.0), {{QGeoPositionInfo::GroundSpeed, 10.0},
                                                       {QGeoPositionInfo::Direction, 40.5},
                                                       {QGeoPositionInfo::HorizontalAccuracy, 9.0}}));
    EXPECT_DOUBLE_EQ(moving.latitude, -37.8183);
    EXPECT_DOUBLE_EQ(moving.longitude, 144.9671);
    EXPECT_DOUBLE_EQ(moving.altitude, 31.0);
    EXPECT_DOUBLE_EQ(moving.speed, 10.0);
    EXPECT_DOUBLE_EQ(moving.course, 40.5);
    EXPECT_DOUBLE_EQ(moving.horizontalAccuracy, 9.0);
    EXPECT_EQ(moving.timestamp, QDateTime(QDate(2024, 5, 15), QTime(10, 15), Qt::UTC));

    // No speed, course, accuracy or altitude: speed and course read -1, never a converted -1.
    const DeviceLocation bare = QtLocationSource::toDeviceLocation(fix(QGeoCoordinate(-37.8, 144.9), {}));
    EXPECT_EQ(bare.speed, -1);
    EXPECT_EQ(bare.course, -1);
    // A QGeoCoordinate made from two numbers has NaN as its altitude, which must not leak into the
    // converted value.
    EXPECT_EQ(bare.altitude, 0);
    EXPECT_GE(bare.horizontalAccuracy, 0); // a valid position keeps a non-negative accuracy

    // A fix without a valid position is marked invalid by a negative accuracy.
    EXPECT_LT(
        QtLocationSource::toDeviceLocation(fix(QGeoCoordinate(), {{QGeoPositionInfo::HorizontalAccuracy, 5}}))
            .horizontalAccuracy,
        0);
}

TEST(QtLocationSource, HeadingsComeFromTheCourseOverGround)
{
    EXPECT_FALSE(QtLocationSource::toDeviceHeading(fix(QGeoCoordinate(-37.8, 144.9), {})));

    // The true bearing 5.0 less 11.6 of variation is -6.6, and adding 360 gives the 353.4 expected
    // below.
    const auto heading = QtLocationSource::toDeviceHeading(
        fix(QGeoCoordinate(-37.8, 144.9),
            {{QGeoPositionInfo::Direction, 5.0}, {QGeoPositionInfo::MagneticVariation, 11.6}}));
    ASSERT_TRUE(heading);
    EXPECT_DOUBLE_EQ(heading->trueHeading, 5.0);
    // East variation: the magnetic bearing is smaller, wrapped into [0, 360).
    EXPECT_NEAR(heading->magneticHeading, 353.4, 1e-9);
    EXPECT_GE(heading->headingAccuracy, 0);
}

TEST(QtLocationSource, ReplaysAnNmeaLogOnTheMainThread)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    QTemporaryDir dir;
    const QString path = dir.filePath("trip.nmea");
    {
        // The inner scope closes the file, and so flushes it, before the replay reads it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Time stamps 20 ms apart keep the replay short. The third fix has no recommended-minimum
        // sentence, so no ground speed.
        file.write(withChecksums({
            "GPGGA,101500.00,3749.0980,S,14458.0260,E,1,09,0.9,31.0,M,-4.5,M,,",
            "GPRMC,101500.00,A,3749.0980,S,14458.0260,E,19.44,40.0,150524,11.6,E,A",
            "GPGGA,101500.02,3749.1000,S,14458.0300,E,1,09,0.9,31.5,M,-4.5,M,,",
            "GPRMC,101500.02,A,3749.1000,S,14458.0300,E,0.00,41.0,150524,11.6,E,A",
            "GPGGA,101500.04,3749.1020,S,14458.0340,E,1,09,0.9,32.0,M,-4.5,M,,",
            "GPGGA,101500.06,3749.1040,S,14458.0380,E,1,09,0.9,32.5,M,-4.5,M,,",
            "GPRMC,101500.06,A,3749.1040,S,14458.0380,E,9.72,42.0,150524,11.6,E,A",
        }));
    }
    auto replay = QtLocationSource::createNmeaReplay(path);
    ASSERT_TRUE(replay);
    QtLocationSource source(std::move(replay));
    Listener listener;
    source.setDelegate(&listener);
    // Delivers the status report that setting the delegate queued, so that it is checked before
    // the replay starts.
    scheduler.runUntilIdle();
    EXPECT_EQ(listener.statuses, QList{LocationAuthorizationStatus::AuthorizedAlways});

    source.startUpdatingLocation();
    source.startUpdatingHeading();
    EXPECT_TRUE(listener.updates.isEmpty()); // never inside the call that starts the updates
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The replay advances on Qt's loop, which qWaitFor turns, but its reports wait on the
            // virtual scheduler. Without draining that on every poll the listener would stay empty
            // and the wait would run out.
            scheduler.runUntilIdle();
            return listener.updates.size() >= 4;
        },
        5000));
    source.stopUpdatingLocation();
    source.stopUpdatingHeading();

    ASSERT_EQ(listener.updates.size(), 4);
    QList<double> speeds, latitudes;
    for (const auto& update : listener.updates) {
        ASSERT_EQ(update.size(), 1);
        // Speeds arrive in knots: 19.44 x 0.514444 is about 10.0008 m/s and 9.72 gives about
        // 5.0004, hence the rounding to two decimals before an exact comparison.
        speeds.append(std::round(update[0].speed * 100) / 100);
        // NMEA writes degrees and minutes together: 3749.0980 S is 37 + 49.0980 / 60 = 37.8183
        // degrees, negative for south.
        latitudes.append(std::round(update[0].latitude * 1e5) / 1e5);
    }
    EXPECT_EQ(speeds, (QList<double>{10.0, 0.0, -1.0, 5.0})); // 19.44 and 9.72 knots; none in the third
    EXPECT_EQ(latitudes, (QList<double>{-37.81830, -37.81833, -37.81837, -37.81840}));
    EXPECT_EQ(listener.updates[0][0].timestamp, QDateTime(QDate(2024, 5, 15), QTime(10, 15), Qt::UTC));
    EXPECT_GT(listener.updates[0][0].horizontalAccuracy, 0);
    EXPECT_EQ(listener.headings.size(), 3); // the fix without a course gives no heading
    EXPECT_TRUE(listener.allOnMainThread);
    EXPECT_TRUE(listener.errors.isEmpty());
}

TEST(QtLocationSource, WithoutAPositionSourceItIsRestrictedAndFailsToStart)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    // A log that cannot be opened gives a null pointer, the same thing the constructor is handed
    // below.
    EXPECT_FALSE(QtLocationSource::createNmeaReplay("/nonexistent/trip.nmea"));

    QtLocationSource source(nullptr);
    Listener listener;
    source.setDelegate(&listener);
    // Neither request may add a status report: the list checked below holds exactly one entry.
    source.requestWhenInUseAuthorization();
    source.requestTemporaryFullAccuracyAuthorization("purpose");
    source.startUpdatingLocation();
    source.startUpdatingHeading();
    scheduler.runUntilIdle();
    EXPECT_EQ(listener.statuses, QList{LocationAuthorizationStatus::Restricted});
    // Two kinds of update were started, but only one failure is reported.
    ASSERT_EQ(listener.errors.size(), 1);
    EXPECT_EQ(listener.errors[0].code, LocationError::Code::LocationUnknown);
}

TEST(QtLocationSource, ASourceThatRefusesAccessIsDeniedUntilItHandsOverAFixAgain)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    auto refusing = std::make_unique<platform::RefusingPositionSource>();
    // Taken before the move below, which leaves the unique_ptr null. The test goes on driving the
    // object through this reference while the source owns it.
    platform::RefusingPositionSource& positions = *refusing;
    QtLocationSource source(std::move(refusing));
    Listener listener;
    source.setDelegate(&listener);
    source.requestAlwaysAuthorization(); // nothing to ask on this platform
    scheduler.runUntilIdle();
    ASSERT_EQ(listener.statuses, QList{LocationAuthorizationStatus::AuthorizedAlways});

    source.startUpdatingLocation();
    EXPECT_TRUE(listener.errors.isEmpty()); // never inside the call that starts the updates
    scheduler.runUntilIdle();
    EXPECT_EQ(source.authorizationStatus(), LocationAuthorizationStatus::Denied);
    ASSERT_EQ(listener.errors.size(), 1);
    EXPECT_EQ(listener.errors[0].code, LocationError::Code::Denied);
    EXPECT_EQ(listener.statuses,
              (QList{LocationAuthorizationStatus::AuthorizedAlways, LocationAuthorizationStatus::Denied}));

    // Refused again: another failure, but no change to report.
    positions.requestUpdate();
    scheduler.runUntilIdle();
    // The error count goes from one to two while the status list keeps its length, because Denied
    // to Denied is no change.
    EXPECT_EQ(listener.errors.size(), 2);
    EXPECT_EQ(listener.statuses.size(), 2);

    // One fix has two effects here: the status goes back to AuthorizedAlways, and the fix itself
    // is delivered as an update.
    positions.grant(fix(QGeoCoordinate(-37.8, 144.9), {}));
    scheduler.runUntilIdle();
    EXPECT_EQ(source.authorizationStatus(), LocationAuthorizationStatus::AuthorizedAlways);
    EXPECT_EQ(listener.statuses.last(), LocationAuthorizationStatus::AuthorizedAlways);
    EXPECT_EQ(listener.updates.size(), 1);
    EXPECT_TRUE(listener.allOnMainThread);
}

TEST(QtLocationSource, TheShippedSampleTripIsWellFormed)
{
    // LUMRA_SOURCE_DIR has to be a string literal, since the compiler joins it to the rest of the
    // path.
    QFile file(QStringLiteral(LUMRA_SOURCE_DIR "/resources/location/sample_trip.nmea"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    int sentences = 0;
    for (QByteArray line : file.readAll().split('\n')) {
        // Trimming removes the carriage return that a CRLF line end leaves after the split. The
        // piece after the last newline becomes empty and is skipped.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        ++sentences;
        const qsizetype star = line.indexOf('*');
        ASSERT_TRUE(line.startsWith('$') && star > 0) << line.constData();
        quint8 sum = 0;
        // Takes the bytes strictly between '$' and '*'. In "$AB*03" star is 3, so mid(1, 2) is
        // "AB", and 0x41 ^ 0x42 gives 03.
        for (char c : line.mid(1, star - 1))
            sum ^= quint8(c);
        EXPECT_EQ(line.mid(star + 1).toUInt(nullptr, 16), sum) << line.constData();
    }
    // Without this an empty file would pass, as the loop would have checked nothing.
    EXPECT_GT(sentences, 10);
}

TEST(LocationSource, ANewDelegateHearsTheCurrentStatusOnALaterTurn)
{
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    platform::ScriptedLocationSource source(LocationAuthorizationStatus::Denied);
    Listener replaced, current;
    source.setDelegate(&replaced);
    // Replaces the first delegate before the turn on which the status is reported, so the report
    // has to go to whoever holds the slot by then.
    source.setDelegate(&current);
    EXPECT_TRUE(current.statuses.isEmpty());
    scheduler.runUntilIdle();
    EXPECT_TRUE(replaced.statuses.isEmpty());
    EXPECT_EQ(current.statuses, QList{LocationAuthorizationStatus::Denied});

    // A source destroyed before the turn reports nothing.
    Listener orphan;
    {
        // Destroyed at the end of this scope with its status report still due. The turn after it
        // must neither call the orphan nor touch the dead source.
        platform::ScriptedLocationSource gone;
        gone.setDelegate(&orphan);
    }
    scheduler.runUntilIdle();
    EXPECT_TRUE(orphan.statuses.isEmpty());
}
