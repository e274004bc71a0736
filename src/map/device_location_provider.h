#pragma once

#include "mapkit/location_provider.h"
#include "platform/location_stream.h"
#include "rx/cancellable.h"

#include <memory>
#include <optional>

namespace map {

// Feeds the map's position marker from the app's one position stream. Only positions reach the map
// (latitude and longitude alone), with the stream's last failure after each absent position; headings
// and authorisation changes do not. Once the stream is gone the provider does nothing.
class DeviceLocationProvider final : public mapkit::LocationProvider {
public:
    enum class AccuracyAuthorization { fullAccuracy, reducedAccuracy };
    enum class DeviceOrientation { portrait, portraitUpsideDown, landscapeLeft, landscapeRight };

    explicit DeviceLocationProvider(std::weak_ptr<platform::LocationStream> positions);
    ~DeviceLocationProvider() override;

    // mapkit::LocationProvider. The delegate is not owned; the map clears it before it goes.
    void setDelegate(mapkit::LocationProviderDelegate* delegate) override { m_delegate = delegate; }
    // Kept only: no platform manager's settings change.
    mapkit::LocationOptions options() const override { return m_locationProviderOptions; }
    void setOptions(const mapkit::LocationOptions& options) override { m_locationProviderOptions = options; }
    // Follows the stream; the current position (or its absence) arrives at once.
    void startUpdatingLocation() override;
    void stopUpdatingLocation() override;

    platform::LocationAuthorizationStatus authorizationStatus() const;
    AccuracyAuthorization accuracyAuthorization() const { return m_accuracyAuthorization; }
    std::optional<platform::DeviceHeading> heading() const { return m_heading; }
    DeviceOrientation headingOrientation() const { return m_headingOrientation; }
    void setHeadingOrientation(DeviceOrientation orientation) { m_headingOrientation = orientation; }

    // Clears the recorded failure, then asks for permission while in use.
    void requestWhenInUseAuthorization();
    void requestTemporaryFullAccuracyAuthorization(const QString& purposeKey);
    void startUpdatingHeading();
    void stopUpdatingHeading();
    // Not offered by this provider: each only writes a console line.
    void requestAlwaysAuthorization();
    void dismissHeadingCalibrationDisplay();

    bool isUpdatingLocation() const { return m_locationUpdateCancellable.has_value(); }

private:
    void deliver(const std::optional<platform::DeviceLocation>& location);

    mapkit::LocationOptions m_locationProviderOptions;
    AccuracyAuthorization m_accuracyAuthorization = AccuracyAuthorization::fullAccuracy;
    std::optional<platform::DeviceHeading> m_heading;
    mapkit::LocationProviderDelegate* m_delegate = nullptr;
    DeviceOrientation m_headingOrientation = DeviceOrientation::portrait;
    std::weak_ptr<platform::LocationStream> m_positions;
    std::optional<rx::Cancellable> m_locationUpdateCancellable;
};

} // namespace map
