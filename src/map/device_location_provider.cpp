/*
 * Passes positions from a weakly held stream to the map's delegate, and permission and heading
 * requests on to the stream's source. startUpdatingLocation subscribes deliver to the stream, and
 * stopUpdatingLocation or destruction ends that. The stream is locked anew for each use, so one
 * that has gone makes these calls do nothing.
 */
#include "map/device_location_provider.h"

#include "platform/console.h"

namespace map {

namespace {

QString describe(const platform::LocationError& error)
{
    // The platform's own message wins; the fixed texts below serve only when it is empty.
    if (!error.message.isEmpty())
        return error.message;
    switch (error.code) {
    case platform::LocationError::Code::LocationUnknown:
        return QStringLiteral("The location is unknown.");
    case platform::LocationError::Code::Denied:
        return QStringLiteral("Access to the location was denied.");
    case platform::LocationError::Code::HeadingFailure:
        return QStringLiteral("The heading could not be determined.");
    }
    // Reached only by a code outside the three cases, which gives a null string.
    return {};
}

} // namespace

DeviceLocationProvider::DeviceLocationProvider(std::weak_ptr<platform::LocationStream> positions)
    : m_positions(std::move(positions))
{
}

DeviceLocationProvider::~DeviceLocationProvider() = default;

void DeviceLocationProvider::startUpdatingLocation()
{
    // An earlier subscription ends first, so a second start does not deliver twice, and
    // isUpdatingLocation() turns false when the stream has gone.
    m_locationUpdateCancellable.reset();
    const auto positions = m_positions.lock();
    if (!positions)
        return;
    // The subscription goes with the provider, so the provider itself is never called after it.
    m_locationUpdateCancellable = positions->position().publisher().sink(
        [this](const std::optional<platform::DeviceLocation>& location) { deliver(location); });
}

void DeviceLocationProvider::stopUpdatingLocation()
{
    m_locationUpdateCancellable.reset();
}

void DeviceLocationProvider::deliver(const std::optional<platform::DeviceLocation>& location)
{
    if (location) {
        if (m_delegate) {
            mapkit::Location l;
            l.coordinate = {location->latitude, location->longitude};
            m_delegate->locationProviderDidUpdate({l});
        }
        return;
    }
    // The empty list goes out before any failure, so the delegate hears first that the position is
    // lost.
    if (m_delegate)
        m_delegate->locationProviderDidUpdate({});
    const auto positions = m_positions.lock();
    // m_delegate is read afresh, so a delegate cleared during the update call above is not called.
    if (positions && positions->lastError() && m_delegate)
        m_delegate->locationProviderDidFail(describe(*positions->lastError()));
}

platform::LocationAuthorizationStatus DeviceLocationProvider::authorizationStatus() const
{
    const auto positions = m_positions.lock();
    // With no stream to ask, the answer is the status that holds before the user has decided.
    if (!positions)
        return platform::LocationAuthorizationStatus::NotDetermined;
    return positions->source().authorizationStatus();
}

void DeviceLocationProvider::requestWhenInUseAuthorization()
{
    const auto positions = m_positions.lock();
    if (!positions)
        return;
    // Cleared before asking, so an absent position delivered afterwards does not report the old
    // failure again.
    positions->clearLastError();
    positions->source().requestWhenInUseAuthorization();
}

void DeviceLocationProvider::requestTemporaryFullAccuracyAuthorization(const QString& purposeKey)
{
    if (const auto positions = m_positions.lock())
        positions->source().requestTemporaryFullAccuracyAuthorization(purposeKey);
}

void DeviceLocationProvider::startUpdatingHeading()
{
    if (const auto positions = m_positions.lock())
        positions->source().startUpdatingHeading();
}

void DeviceLocationProvider::stopUpdatingHeading()
{
    if (const auto positions = m_positions.lock())
        positions->source().stopUpdatingHeading();
}

void DeviceLocationProvider::requestAlwaysAuthorization()
{
    platform::Console::print("DeviceLocationProvider: requestAlwaysAuthorization is not supported");
}

void DeviceLocationProvider::dismissHeadingCalibrationDisplay()
{
    platform::Console::print("DeviceLocationProvider: dismissHeadingCalibrationDisplay is not supported");
}

} // namespace map
