/*
 * Decodes the launch configuration from JSON. LaunchConfiguration::fromJson reads the top level,
 * and each nested type is reached through the Reader specialization that Object::required or
 * Object::optional picks by type. The nested structs have no fromJson for the general Reader to
 * call, so each needs a specialization, placed before the code that first uses it. An error inside
 * any of them travels up and fails the whole configuration, since optional forgives only a missing
 * key or null.
 */
#include "model/launch_configuration.h"

#include <algorithm>

namespace model {

namespace json {

// Both texts are required, so one incomplete entry fails the list and everything above it.
template <>
struct Reader<FeedbackReasonCode> {
    static FeedbackReasonCode read(Element value)
    {
        const auto object = readValue<Object>(value);
        return {object.required<QString>("code"), object.required<QString>("codeDescription")};
    }
};

// An empty denylist must still be sent as []; a missing key or null fails.
template <>
struct Reader<LaunchConfiguration::iOS> {
    static LaunchConfiguration::iOS read(Element value)
    {
        const auto object = readValue<Object>(value);
        LaunchConfiguration::iOS ios;
        ios.currentVersion = object.optional<QString>("currentVersion");
        ios.minVersion = object.required<QString>("minVersion");
        ios.denylist = object.required<QList<QString>>("denylist");
        return ios;
    }
};

template <>
struct Reader<LaunchConfiguration::TBTFeedBack> {
    static LaunchConfiguration::TBTFeedBack read(Element value)
    {
        const auto object = readValue<Object>(value);
        return {object.required<QList<FeedbackReasonCode>>("reasonCodes")};
    }
};

// "turnByTurn": true gives a struct with every setting empty, and so does false. Within an object
// a setting of the wrong type, such as "zoom": "12", is an error.
template <>
struct Reader<LaunchConfiguration::TurnByTurn> {
    static LaunchConfiguration::TurnByTurn read(Element value)
    {
        LaunchConfiguration::TurnByTurn t;
        // Any value switches guidance on; only an object carries settings.
        if (!value.is_object())
            return t;
        const auto object = readValue<Object>(value);
        t.zoom = object.optional<double>("zoom");
        t.tilt = object.optional<double>("tilt");
        t.zoomInitial = object.optional<double>("zoomInitial");
        t.tiltInitial = object.optional<double>("tiltInitial");
        t.destinationCompleteMeters = object.optional<double>("destinationCompleteMeters");
        t.reroutingDeviationMeters = object.optional<double>("reroutingDeviationMeters");
        t.announcementDistanceMeters = object.optional<double>("announcementDistanceMeters");
        t.stepCompleteRangeMeters = object.optional<double>("stepCompleteRangeMeters");
        t.feedback = object.optional<LaunchConfiguration::TBTFeedBack>("feedback");
        t.positionRecordingIntervalSec = object.optional<double>("positionRecordingIntervalSec");
        t.positionRecordingBatchIntervalSec = object.optional<double>("positionRecordingBatchIntervalSec");
        return t;
    }
};

// Never looks at the value, so it cannot fail, and false switches on as well. Missing and null do
// not get here: Object::optional answers them with an empty optional.
template <class Switch>
struct SwitchReader {
    static Switch read(Element) { return Switch{}; }
};
template <>
struct Reader<LaunchConfiguration::Parking> : SwitchReader<LaunchConfiguration::Parking> {
};
template <>
struct Reader<LaunchConfiguration::FavouriteFeature> : SwitchReader<LaunchConfiguration::FavouriteFeature> {
};
template <>
struct Reader<LaunchConfiguration::OffersAndDiscounts>
    : SwitchReader<LaunchConfiguration::OffersAndDiscounts> {
};

// Unlike the switches in it, this value must be an object; "features": true fails.
template <>
struct Reader<LaunchConfiguration::Feature> {
    static LaunchConfiguration::Feature read(Element value)
    {
        const auto object = readValue<Object>(value);
        LaunchConfiguration::Feature f;
        f.turnByTurn = object.optional<LaunchConfiguration::TurnByTurn>("turnByTurn");
        f.parking = object.optional<LaunchConfiguration::Parking>("parking");
        f.favourites = object.optional<LaunchConfiguration::FavouriteFeature>("favourites");
        f.offersAndDiscounts = object.optional<LaunchConfiguration::OffersAndDiscounts>("offersAndDiscounts");
        return f;
    }
};

} // namespace json

LaunchConfiguration LaunchConfiguration::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    LaunchConfiguration c;
    // The only required member at this level.
    c.ios = object.required<iOS>("ios");
    c.defaultZoomLevel = object.optional<double>("defaultZoomLevel");
    // 45.0 reads as 45 and 45.5 fails. A number beyond the signed range reads as -1, which
    // pollingIntervalSec() lifts to the floor.
    c.minimumPollingIntervalSec = object.optional<qint64>("minimumPollingIntervalSec");
    c.searchPaddingPercent = object.optional<double>("searchPaddingPercent");
    c.requeryPaddingTolerancePercent = object.optional<double>("requeryPaddingTolerancePercent");
    c.gpsUpdateIntervalSec = object.optional<double>("gpsUpdateIntervalSec");
    c.gpsUpdateDistanceMeters = object.optional<double>("gpsUpdateDistanceMeters");
    c.id = object.optional<QString>("id");
    c.features = object.optional<Feature>("features");
    return c;
}

// The floor serves as fallback and as lower bound: unset gives 30, 10 gives 30, 120 stays 120.
// std::max returns a reference to a temporary here, which is fine only because the result is
// copied out at once.
qint64 LaunchConfiguration::pollingIntervalSec() const
{
    return std::max(minimumPollingIntervalSec.value_or(minimumPollingFloorSec), minimumPollingFloorSec);
}

} // namespace model
