/*
 * Drives the map's location provider from a scripted position source and checks what it reports.
 * Positions and errors delivered to the source pass through the shared stream to the provider,
 * which hands them to a recording delegate or, in one test, to a real location manager. The
 * fixture owns the stream through a shared pointer, which one test drops to see how the provider
 * behaves without it. The tests do not advance the virtual scheduler: they read each result
 * straight after the delivery or call that causes it.
 */
#include "map/device_location_provider.h"
#include "mapkit/location_manager.h"
#include "platform/console_capture.h"
#include "platform/location_stream.h"
#include "platform/scripted_location_source.h"
#include "rx/virtual_scheduler.h"
#include "support/device_fix.h"

#include <gtest/gtest.h>

using map::DeviceLocationProvider;
using platform::DeviceLocation;
using platform::LocationAuthorizationStatus;
using platform::LocationError;
using platform::ScriptedLocationSource;
using testsupport::fix;

namespace {

// Both callbacks write to one list, so the order of an update and the failure after it can be
// compared. An update also overwrites lastLocations, with an empty list when there is no position;
// a failure leaves it alone.
struct RecordingMapDelegate final : mapkit::LocationProviderDelegate {
    // "update:<count>" or "fail:<message>", in order.
    QStringList events;
    QList<mapkit::Location> lastLocations;
    void locationProviderDidUpdate(const QList<mapkit::Location>& locations) override
    {
        events.append(u"update:"_qs + QString::number(locations.size()));
        lastLocations = locations;
    }
    void locationProviderDidFail(const QString& error) override { events.append(u"fail:"_qs + error); }
};

// The map's marker provider over the position stream of a scripted source.
struct DeviceLocationProviderTest : ::testing::Test {
    rx::VirtualScheduler scheduler;
    // The order of the members matters: this one refers to the scheduler declared above it, and as
    // members are destroyed in reverse, the fixture lets go of its stream and source before either
    // scheduler object ends.
    rx::ScopedMainScheduler main{scheduler};
    platform::ConsoleCapture console;
    std::shared_ptr<ScriptedLocationSource> source =
        std::make_shared<ScriptedLocationSource>(LocationAuthorizationStatus::AuthorizedWhenInUse);
    std::shared_ptr<platform::LocationStream> stream = std::make_shared<platform::LocationStream>(source);
};

} // namespace

TEST_F(DeviceLocationProviderTest, ProviderTellsItsDelegateTheCurrentPositionOrItsAbsenceAtOnce)
{
    DeviceLocationProvider provider(stream);
    RecordingMapDelegate delegate;
    provider.setDelegate(&delegate);
    provider.startUpdatingLocation();
    // Nothing has been delivered yet, so starting reports an empty list instead of staying silent.
    EXPECT_EQ(delegate.events, QStringList{u"update:0"_qs});

    source->deliverLocations({fix(-37.8, 144.9, 10, 5)});
    EXPECT_EQ(delegate.events.last(), u"update:1"_qs);
    ASSERT_EQ(delegate.lastLocations.size(), 1);
    const mapkit::Location& location = delegate.lastLocations.first();
    EXPECT_EQ(location.coordinate, (mapkit::LatLng{-37.8, 144.9}));
    // Only the position is passed on.
    EXPECT_FALSE(location.horizontalAccuracy.has_value());
    EXPECT_FALSE(location.course.has_value());

    provider.stopUpdatingLocation();
    source->deliverLocations({fix(0, 0)});
    // The two events are the update:0 from starting and the update:1 from the first fix; the fix
    // after the stop adds none.
    EXPECT_EQ(delegate.events.size(), 2);
}

TEST_F(DeviceLocationProviderTest, StartingTwiceKeepsOneSubscriptionAndRedeliversTheCurrentValue)
{
    source->deliverLocations({fix(1, 2)});
    // A baseline, so that the check holds however many subscribers the position already has.
    const auto before = stream->position().subscriberCount();
    DeviceLocationProvider provider(stream);
    RecordingMapDelegate delegate;
    provider.setDelegate(&delegate);
    provider.startUpdatingLocation();
    provider.startUpdatingLocation();
    EXPECT_EQ(stream->position().subscriberCount(), before + 1);
    // Each start reports the current fix again, hence two equal events. The next fix adds just
    // one, 2 + 1 = 3; a doubled subscription would give 4.
    EXPECT_EQ(delegate.events, (QStringList{u"update:1"_qs, u"update:1"_qs}));

    source->deliverLocations({fix(3, 4)});
    EXPECT_EQ(delegate.events.size(), 3);
}

TEST_F(DeviceLocationProviderTest, AfterAFailureEveryAbsentPositionCarriesItUntilPermissionIsAskedAgain)
{
    DeviceLocationProvider provider(stream);
    RecordingMapDelegate delegate;
    provider.setDelegate(&delegate);
    source->deliverLocations({fix(1, 2)});
    provider.startUpdatingLocation();
    // Drops the event caused by starting, so the lists below begin with the error.
    delegate.events.clear();

    source->deliverError({LocationError::Code::Denied, u"denied by the user"_qs});
    // The error also takes away the earlier fix: the delegate first hears that there is no
    // position, then why.
    EXPECT_EQ(delegate.events, (QStringList{u"update:0"_qs, u"fail:denied by the user"_qs}));

    source->deliverLocations({});
    // Skips the two events of the error itself. The empty delivery brings no error of its own, yet
    // the message is repeated.
    EXPECT_EQ(delegate.events.mid(2), (QStringList{u"update:0"_qs, u"fail:denied by the user"_qs}));

    // Asking again clears the stream's stored error as well as reaching the source, so the next
    // empty delivery ends with update:0 and no failure follows it.
    provider.requestWhenInUseAuthorization();
    EXPECT_FALSE(stream->lastError().has_value());
    EXPECT_EQ(platform::operationsOf(source->calls()).count(u"requestWhenInUseAuthorization"_qs), 1);
    source->deliverLocations({});
    EXPECT_EQ(delegate.events.last(), u"update:0"_qs);
}

TEST_F(DeviceLocationProviderTest, ProviderPassesHeadingAndPermissionCallsOnAndTheUnsupportedOnesDoNothing)
{
    DeviceLocationProvider provider(stream);
    EXPECT_EQ(provider.authorizationStatus(), LocationAuthorizationStatus::AuthorizedWhenInUse);
    EXPECT_EQ(provider.accuracyAuthorization(), DeviceLocationProvider::AccuracyAuthorization::fullAccuracy);
    EXPECT_FALSE(provider.heading().has_value());
    EXPECT_EQ(provider.headingOrientation(), DeviceLocationProvider::DeviceOrientation::portrait);

    mapkit::LocationOptions options;
    options.distanceFilter = 25;
    provider.setOptions(options);
    provider.setHeadingOrientation(DeviceLocationProvider::DeviceOrientation::landscapeLeft);
    EXPECT_EQ(provider.options(), options);
    EXPECT_EQ(provider.headingOrientation(), DeviceLocationProvider::DeviceOrientation::landscapeLeft);

    source->clearCalls();
    provider.startUpdatingHeading();
    provider.requestTemporaryFullAccuracyAuthorization(u"Navigation"_qs);
    provider.stopUpdatingHeading();
    provider.requestAlwaysAuthorization();
    provider.dismissHeadingCalibrationDisplay();
    // Of the five calls above three reach the source. The other two, for permanent permission and
    // for the calibration display, are the ones that account for the two "not supported" lines.
    EXPECT_EQ(platform::operationsOf(source->calls()),
              (QStringList{u"startUpdatingHeading"_qs, u"requestTemporaryFullAccuracyAuthorization"_qs,
                           u"stopUpdatingHeading"_qs}));
    EXPECT_EQ(source->calls().at(1).arguments, QVariantList{u"Navigation"_qs});
    EXPECT_EQ(console.lines().filter(u"not supported"_qs).size(), 2);
}

TEST_F(DeviceLocationProviderTest, TheMapsMarkerFollowsTheSharedPositionThroughTheProvider)
{
    auto provider = std::make_shared<DeviceLocationProvider>(stream);
    mapkit::LocationManager map;
    map.overrideLocationProvider(provider);
    EXPECT_FALSE(provider->isUpdatingLocation());

    std::optional<mapkit::Location> seen;
    // Declared apart from its assignment so that the lambda can capture it by reference and cancel
    // it from inside the delivery.
    rx::Cancellable consumer;
    consumer = map.addLocationConsumer([&](const mapkit::Location& l) {
        seen = l;
        consumer.cancel(); // the last consumer leaving stops the provider inside the delivery
    });
    EXPECT_TRUE(provider->isUpdatingLocation());
    source->deliverLocations({fix(-37.8, 144.9)});
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->coordinate, (mapkit::LatLng{-37.8, 144.9}));
    EXPECT_FALSE(provider->isUpdatingLocation());
    // The manager still has to keep the fix whose delivery stopped the provider. The later fix at
    // (1, 1) must not replace it, as nothing is listening by then.
    EXPECT_EQ(map.latestLocation()->coordinate, (mapkit::LatLng{-37.8, 144.9}));
    source->deliverLocations({fix(1, 1)});
    EXPECT_EQ(map.latestLocation()->coordinate, (mapkit::LatLng{-37.8, 144.9}));
}

TEST_F(DeviceLocationProviderTest, OnceTheStreamIsGoneTheProviderDoesNothing)
{
    DeviceLocationProvider provider(stream);
    RecordingMapDelegate delegate;
    provider.setDelegate(&delegate);
    // Lets go of the fixture's pointer to the stream, so the provider must cope without it. The
    // source stays alive in the fixture, which lets the test see that no call reaches it.
    stream.reset();
    source->clearCalls();

    provider.startUpdatingLocation();
    provider.requestWhenInUseAuthorization();
    provider.startUpdatingHeading();
    EXPECT_FALSE(provider.isUpdatingLocation());
    EXPECT_TRUE(delegate.events.isEmpty());
    // The source was built as AuthorizedWhenInUse, so this shows the fallback used when there is
    // no stream to ask.
    EXPECT_EQ(provider.authorizationStatus(), LocationAuthorizationStatus::NotDetermined);
    EXPECT_TRUE(source->calls().isEmpty());
}
