/*
 * Drives a LumraLocationManager through a scripted source and checks what it publishes, what it
 * remembers and which analytics events it raises. Tests push locations, headings, errors or a
 * permission change into the source, and the fixture's subscription appends each published
 * position to a list they read back. Deliveries from the source are asserted straight after the
 * call, while the first permission report arrives once the virtual scheduler has run.
 */
#include "backend/analytics_manager.h"
#include "backend/app_measurement_client.h"
#include "backend/lumra_location_manager.h"
#include "backend/marketing_analytics_client.h"
#include "backend/social_analytics_application.h"
#include "backend/social_analytics_client.h"
#include "platform/console_capture.h"
#include "platform/device_info.h"
#include "platform/recording_analytics.h"
#include "platform/scripted_location_source.h"
#include "rx/virtual_scheduler.h"
#include "support/device_fix.h"

#include <gtest/gtest.h>

using backend::LumraLocationManager;
using platform::DeviceHeading;
using platform::DeviceLocation;
using platform::LocationAuthorizationStatus;
using platform::LocationError;
using platform::ScriptedLocationSource;
using testsupport::fix;

namespace {

// A location manager over a scripted source, with analytics recorded.
struct LocationFixture : ::testing::Test {
    // Members are built in this order and destroyed in reverse, so the scheduler outlives what
    // runs on it, and the subscription, declared last, ends before the list its callback appends
    // to.
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main{scheduler};
    platform::ConsoleCapture console;
    platform::RecordingAppMeasurement measurement;
    platform::RecordingMarketingAnalytics marketing;
    platform::RecordingSocialNetworkAnalytics social;
    platform::FixedDeviceInfo device;
    backend::SocialNetworkApplicationDelegate application{social};
    backend::AnalyticsManager analytics{
        std::make_unique<backend::AdobeClient>(marketing, device, QString()),
        std::make_unique<backend::FacebookClient>(application, social,
                                                  backend::FacebookConfigurationClient(u"1"_qs)),
        std::make_unique<backend::FirebaseClient>(measurement)};
    std::shared_ptr<ScriptedLocationSource> source =
        std::make_shared<ScriptedLocationSource>(LocationAuthorizationStatus::AuthorizedWhenInUse);
    LumraLocationManager manager{source, &analytics};
    QList<std::optional<model::Coordinate>> published;
    rx::Cancellable subscription;

    LocationFixture()
    {
        subscription = manager.usersLocation().publisher().sink(
            [this](const std::optional<model::Coordinate>& c) { published.append(c); });
    }

    QStringList eventNames() const
    {
        QStringList names;
        for (const auto& e : measurement.events())
            names.append(e.name);
        return names;
    }
};

} // namespace

TEST_F(LocationFixture, OnlyTheLastFixOfAnUpdateIsPublishedWithItsSpeedInKmPerHour)
{
    // Two entries are expected: the value received on subscribing and one for the whole batch of
    // three. The last fix's speed of 10 m/s is published as 10 × 3.6 = 36.
    source->deliverLocations({fix(-37.80, 144.90), fix(-37.81, 144.91), fix(-37.82, 144.92, 10, 7.5)});
    ASSERT_EQ(published.size(), 2);
    ASSERT_TRUE(published.last().has_value());
    EXPECT_DOUBLE_EQ(published.last()->latitude, -37.82);
    EXPECT_DOUBLE_EQ(published.last()->longitude, 144.92);
    EXPECT_DOUBLE_EQ(published.last()->speed, 36);
    EXPECT_DOUBLE_EQ(published.last()->horizontalAccuracy, 7.5);

    struct Case {
        double speed;
        double published;
    };
    // An unknown speed stays unknown rather than becoming -3.6 km/h.
    for (const Case c : {Case{0, 0}, Case{-1, -1}, Case{-2, -1}, Case{2.5, 9}}) {
        source->deliverLocations({fix(1, 2, c.speed, -1)});
        EXPECT_DOUBLE_EQ(published.last()->speed, c.published) << c.speed;
        EXPECT_DOUBLE_EQ(published.last()->horizontalAccuracy, -1);
    }

    // An update without fixes publishes an absent position; it does not leave the former one
    // standing.
    source->deliverLocations({});
    EXPECT_FALSE(published.last().has_value());
}

TEST_F(LocationFixture, HeadingKeepsTheLatestAccurateOnePreferringTrueNorth)
{
    EXPECT_EQ(manager.userHeading(), -1);
    struct Case {
        DeviceHeading heading;
        double expected;
    };
    // The second number wins when it is above zero, otherwise the first is used, and a negative
    // third number discards the reading. Hence the third row keeps 40 from the second, and the
    // last row, whose third number is 0, gives 90. The rows share one manager, so their order
    // matters.
    const Case cases[] = {
        {{12, 0, 5, {}}, 12},
        {{40, -1, 5, {}}, 40},
        {{50, 90, -1, {}}, 40},
        {{80, 90, 0, {}}, 90},
    };
    for (const auto& c : cases) {
        source->deliverHeading(c.heading);
        EXPECT_EQ(manager.userHeading(), c.expected);
    }
}

TEST_F(LocationFixture, AuthorisationStartsUpdatesOrClearsThePositionAndIsReported)
{
    // The source reports its status to a new delegate on a later turn.
    EXPECT_FALSE(source->isUpdatingLocation());
    scheduler.runUntilIdle();
    EXPECT_TRUE(source->isUpdatingLocation());
    EXPECT_TRUE(manager.hasLocationPermissions());
    ASSERT_EQ(eventNames(), QStringList{u"location_services_on"_qs});
    EXPECT_FALSE(measurement.events().first().parameters.has_value());

    source->deliverLocations({fix(1, 2)});
    // Losing permission has two effects asserted below: the position becomes absent, and an off
    // event joins the on event recorded earlier.
    source->setAuthorizationStatus(LocationAuthorizationStatus::Denied);
    EXPECT_FALSE(published.last().has_value());
    EXPECT_FALSE(manager.hasLocationPermissions());
    EXPECT_EQ(eventNames(), (QStringList{u"location_services_on"_qs, u"location_services_off"_qs}));

    struct Case {
        LocationAuthorizationStatus status;
        bool permitted;
    };
    for (const Case c : {Case{LocationAuthorizationStatus::NotDetermined, false},
                         Case{LocationAuthorizationStatus::Restricted, false},
                         Case{LocationAuthorizationStatus::AuthorizedAlways, true},
                         Case{LocationAuthorizationStatus::AuthorizedWhenInUse, true}}) {
        source->setAuthorizationStatus(c.status);
        EXPECT_EQ(manager.hasLocationPermissions(), c.permitted);
    }
}

TEST_F(LocationFixture, AFailureIsRecordedBeforeTheAbsentPositionGoesOut)
{
    // Publishing a position first means the watcher's value on subscribing is present, so its
    // callback reads lastError when the failure's absence arrives. Had the manager published
    // before storing the error, an empty optional would be recorded.
    source->deliverLocations({fix(1, 2)});
    std::optional<LocationError> errorSeenWithAbsence;
    auto watcher = manager.usersLocation().publisher().sink([&](const std::optional<model::Coordinate>& c) {
        if (!c)
            errorSeenWithAbsence = manager.lastError();
    });
    const LocationError failure{LocationError::Code::LocationUnknown, u"no fix"_qs};
    source->deliverError(failure);
    EXPECT_FALSE(published.last().has_value());
    EXPECT_EQ(errorSeenWithAbsence, failure);
    EXPECT_EQ(manager.lastError(), failure);
}

TEST_F(LocationFixture, StartingHeadingUpdatesGoesToTheSource)
{
    manager.startUpdateHeading();
    EXPECT_TRUE(source->isUpdatingHeading());
}
