/*
 * Holds the decoded launch configuration as plain values. fromJson fills the fields and leaves an
 * optional empty when its key is missing or null; it never writes the built-in constants into
 * them. Code that reads a field directly must therefore handle the empty case, while
 * pollingIntervalSec() and the feature queries already do.
 */
#pragma once

#include "model/feedback_reason_code.h"
#include "model/json_reader.h"

#include <QStringList>

#include <optional>

namespace model {

// The remote launch configuration. Every tunable is optional; where it is used, its built-in value
// stands in (see the accessors with a fallback).
struct LaunchConfiguration {
    // The two plain fields are those the reader insists on; without them decoding fails.
    struct iOS {
        std::optional<QString> currentVersion;
        QString minVersion;
        QStringList denylist; // "<version>.<build>"
    };

    struct TBTFeedBack {
        QList<FeedbackReasonCode> reasonCodes;
    };

    // A value with all settings empty still means that guidance is on.
    struct TurnByTurn {
        std::optional<double> zoom;
        std::optional<double> tilt;
        std::optional<double> zoomInitial;
        std::optional<double> tiltInitial;
        std::optional<double> destinationCompleteMeters;
        std::optional<double> reroutingDeviationMeters;
        std::optional<double> announcementDistanceMeters;
        std::optional<double> stepCompleteRangeMeters;
        std::optional<TBTFeedBack> feedback;
        std::optional<double> positionRecordingIntervalSec;
        std::optional<double> positionRecordingBatchIntervalSec;

        // Not applied during decoding. zoom, zoomInitial and tiltInitial have no constant here.
        static constexpr double defaultTilt = 45;
        static constexpr double defaultDestinationCompleteMeters = 30;
        static constexpr double defaultReroutingDeviationMeters = 30;
        static constexpr double defaultAnnouncementDistanceMeters = 10;
        static constexpr double defaultStepCompleteRangeMeters = 10;
        static constexpr double defaultPositionRecordingIntervalSec = 15;
        static constexpr double defaultPositionRecordingBatchIntervalSec = 60;
    };

    // Switches without settings of their own.
    struct Parking {};
    struct FavouriteFeature {};
    struct OffersAndDiscounts {};

    // A switch is on when its key holds anything but null.
    struct Feature {
        std::optional<TurnByTurn> turnByTurn;
        std::optional<Parking> parking;
        std::optional<FavouriteFeature> favourites;
        std::optional<OffersAndDiscounts> offersAndDiscounts;
    };

    iOS ios;
    std::optional<double> defaultZoomLevel;
    std::optional<qint64> minimumPollingIntervalSec; // a whole number
    std::optional<double> searchPaddingPercent;
    std::optional<double> requeryPaddingTolerancePercent;
    std::optional<double> gpsUpdateIntervalSec;
    std::optional<double> gpsUpdateDistanceMeters;
    std::optional<QString> id;
    std::optional<Feature> features;

    // Built-in counterpart of defaultZoomLevel, which holds the configured value.
    static constexpr double fallbackZoomLevel = 14;
    // pollingIntervalSec() uses this both when nothing is configured and as the lower bound, so
    // changing it moves both.
    static constexpr qint64 minimumPollingFloorSec = 30;
    static constexpr double defaultSearchPaddingPercent = 0.7;
    static constexpr double defaultRequeryPaddingTolerancePercent = 0.7;
    static constexpr double defaultGpsUpdateDistanceMeters = 5;

    // Throws DecodingError; model::decode() wraps the call and returns the error in a Decoded
    // instead.
    static LaunchConfiguration fromJson(json::Element value);

    // The departure polling interval: the configured value, never below 30 s.
    qint64 pollingIntervalSec() const;

    // The queries test features first, as reading through an empty optional is undefined. They ask
    // only whether the inner optional is set, so "parking": false counts as enabled.
    bool isTurnByTurnEnabled() const { return features && features->turnByTurn; }
    bool isParkingEnabled() const { return features && features->parking; }
    bool isFavouritesEnabled() const { return features && features->favourites; }
    bool isOffersAndDiscountsEnabled() const { return features && features->offersAndDiscounts; }
};

} // namespace model
