/*
 * Checks how a location stream passes a source's delegate callbacks on to subscribers. The fixture
 * creates a scripted source and a stream that takes its delegate slot; the tests then drive the
 * source by hand and compare what the subscribers gathered. The position is a current value, heard
 * as soon as one subscribes, while fixes are events that a late subscriber has missed.
 */
#include "platform/location_stream.h"
#include "platform/scripted_location_source.h"
#include "rx/virtual_scheduler.h"

#include <gtest/gtest.h>

using platform::DeviceHeading;
using platform::DeviceLocation;
using platform::LocationAuthorizationStatus;
using platform::LocationError;
using platform::LocationStream;
using platform::ScriptedLocationSource;

namespace {

// Everything but latitude and speed is constant, so two calls with the same arguments give equal
// values and can serve as the expected result.
DeviceLocation fix(double latitude, double speed = -1)
{
    DeviceLocation l;
    l.latitude = latitude;
    l.longitude = 144.9;
    l.speed = speed;
    l.altitude = 31;
    l.horizontalAccuracy = 5;
    l.course = 90;
    return l;
}

struct LocationStreamTest : ::testing::Test {
    rx::VirtualScheduler scheduler;
    // Members are built in this order and destroyed in reverse, so the main scheduler is in place
    // before the source and the stream exist and outlasts both.
    rx::ScopedMainScheduler main{scheduler};
    std::shared_ptr<ScriptedLocationSource> source =
        std::make_shared<ScriptedLocationSource>(LocationAuthorizationStatus::AuthorizedWhenInUse);
    LocationStream stream{source};
};

} // namespace

TEST_F(LocationStreamTest, EverySubscriberGetsTheNewestFixAsTheSourceReportedIt)
{
    EXPECT_EQ(source->delegate(), &stream);
    QList<std::optional<DeviceLocation>> first, second;
    QList<DeviceLocation> fixes;
    rx::CancellableSet subscriptions;
    stream.position().publisher().sink([&](const auto& l) { first.append(l); }).storeIn(subscriptions);
    stream.position().publisher().sink([&](const auto& l) { second.append(l); }).storeIn(subscriptions);
    stream.fixes().publisher().sink([&](const DeviceLocation& l) { fixes.append(l); }).storeIn(subscriptions);
    EXPECT_EQ(first, QList<std::optional<DeviceLocation>>{std::nullopt});

    // Metres per second and every other field pass unchanged.
    source->deliverLocations({fix(-37.80, 3), fix(-37.82, 12.5)});
    // Of a batch of two only the last is published: the fix at -37.80 appears in neither the
    // position nor the fixes.
    EXPECT_EQ(first.last(), fix(-37.82, 12.5));
    EXPECT_EQ(second, first);
    EXPECT_EQ(fixes, QList<DeviceLocation>{fix(-37.82, 12.5)});

    // An empty update clears the position and is no fix.
    source->deliverLocations({});
    EXPECT_FALSE(first.last().has_value());
    EXPECT_EQ(fixes.size(), 1);

    // A late subscriber hears the position now, but no earlier fix.
    source->deliverLocations({fix(-37.83)});
    QList<DeviceLocation> late;
    auto lateFixes = stream.fixes().publisher().sink([&](const DeviceLocation& l) { late.append(l); });
    std::optional<DeviceLocation> current;
    auto lateCurrent = stream.position().publisher().sink([&](const auto& l) { current = l; });
    EXPECT_TRUE(late.isEmpty());
    EXPECT_EQ(current, fix(-37.83));
}

TEST_F(LocationStreamTest, AFailureOrLostPermissionClearsThePositionAfterTheFailureIsRecorded)
{
    // Both publishers write to one list, so that the order between clearing the position and
    // changing the status can be checked too.
    QStringList events;
    rx::CancellableSet subscriptions;
    stream.position()
        .publisher()
        .sink([&](const std::optional<DeviceLocation>& l) {
            events.append(l ? u"position"_qs
                            : u"absent"_qs + (stream.lastError() ? u" after "_qs + stream.lastError()->message
                                                                 : QString()));
        })
        .storeIn(subscriptions);
    stream.authorization()
        .publisher()
        .sink([&](LocationAuthorizationStatus s) { events.append(u"status "_qs + QString::number(int(s))); })
        .storeIn(subscriptions);
    // Subscribing has already logged the current position, so the list is emptied to begin with
    // the first delivery.
    events.clear();

    source->deliverLocations({fix(1)});
    source->deliverError({LocationError::Code::LocationUnknown, u"no fix"_qs});
    stream.clearLastError();
    EXPECT_FALSE(stream.lastError().has_value());
    // Losing permission publishes the absent position again, though it was absent already, and
    // only then status 2. That entry has no " after" part because the error was cleared first.
    // Regaining permission adds just status 3.
    source->setAuthorizationStatus(LocationAuthorizationStatus::Denied);
    source->setAuthorizationStatus(LocationAuthorizationStatus::AuthorizedAlways);
    EXPECT_EQ(events, (QStringList{u"position"_qs, u"absent after no fix"_qs, u"absent"_qs, u"status 2"_qs,
                                   u"status 3"_qs}));
}

TEST_F(LocationStreamTest, HeadingsPassOnAndTheDelegateSlotIsGivenBackOnlyIfStillHeld)
{
    QList<DeviceHeading> headings;
    auto subscription =
        stream.headings().publisher().sink([&](const DeviceHeading& h) { headings.append(h); });
    const DeviceHeading heading{12, 14, 5, {}};
    source->deliverHeading(heading);
    EXPECT_EQ(headings, QList<DeviceHeading>{heading});
    EXPECT_TRUE(stream.shouldDisplayHeadingCalibration());

    {
        LocationStream other(source);
        EXPECT_EQ(source->delegate(), &other);
    }
    EXPECT_EQ(source->delegate(), nullptr);
    source->setDelegate(&stream);
    // The new stream takes the slot when it is built, and the next line gives it back to the
    // first. Destroying the new one must then leave the slot alone, or the first stream would go
    // silent.
    auto second = std::make_unique<LocationStream>(source);
    source->setDelegate(&stream);
    second.reset();
    EXPECT_EQ(source->delegate(), &stream);
}
