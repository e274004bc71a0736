#pragma once

#include <QPointF>
#include <QSizeF>
#include <optional>

namespace mapkit {

// A position on the earth in degrees.
struct LatLng {
    double latitude = 0;
    double longitude = 0;
    friend bool operator==(const LatLng&, const LatLng&) = default;
};

// South-west and north-east corners.
struct CoordinateBounds {
    LatLng southWest;
    LatLng northEast;
    friend bool operator==(const CoordinateBounds&, const CoordinateBounds&) = default;
};

// Space the camera keeps clear at each edge of the view, in points.
struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

// The camera as it is: every field set.
struct CameraState {
    LatLng center;
    EdgeInsets padding;
    double zoom = 0;
    double bearing = 0; // degrees clockwise from north, 0 <= bearing < 360
    double pitch = 0;   // degrees from looking straight down
    friend bool operator==(const CameraState&, const CameraState&) = default;
};

// A camera change: unset fields keep their current value.
struct CameraOptions {
    std::optional<LatLng> center;
    std::optional<EdgeInsets> padding;
    std::optional<double> zoom;
    std::optional<double> bearing;
    std::optional<double> pitch;
    friend bool operator==(const CameraOptions&, const CameraOptions&) = default;
};

enum class AnimationCurve { Linear, EaseInOut, EaseOut, EaseIn };

inline constexpr double kMinZoom = 0;
inline constexpr double kMaxZoom = 22;
inline constexpr double kMaxPitch = 60;
inline constexpr double kMaxLatitude = 85.051128779806604;
// Points per world at zoom 0.
inline constexpr double kTileSize = 512;

} // namespace mapkit
