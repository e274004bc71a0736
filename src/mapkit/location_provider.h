#pragma once

#include "mapkit/map_types.h"

#include <QList>
#include <QString>
#include <optional>

namespace mapkit {

struct Location {
    LatLng coordinate;
    std::optional<double> altitude;
    std::optional<double> course; // degrees clockwise from north
    std::optional<double> horizontalAccuracy;
    friend bool operator==(const Location&, const Location&) = default;
};

struct LocationOptions {
    double desiredAccuracy = 0; // metres; 0 is the best the device offers
    double distanceFilter = 0;
    QString activityType;
    friend bool operator==(const LocationOptions&, const LocationOptions&) = default;
};

class LocationProviderDelegate {
public:
    virtual ~LocationProviderDelegate() = default;
    // An empty list says that no position is known now.
    virtual void locationProviderDidUpdate(const QList<Location>& locations) = 0;
    virtual void locationProviderDidFail(const QString& error) = 0;
};

// Where the map takes positions from. The map installs itself as delegate and starts the provider
// while it shows the position marker or has location consumers.
class LocationProvider {
public:
    virtual ~LocationProvider() = default;
    virtual void setDelegate(LocationProviderDelegate* delegate) = 0;
    virtual LocationOptions options() const = 0;
    virtual void setOptions(const LocationOptions& options) = 0;
    virtual void startUpdatingLocation() = 0;
    virtual void stopUpdatingLocation() = 0;
};

} // namespace mapkit
