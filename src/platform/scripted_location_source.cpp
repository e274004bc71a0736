/*
 * Stands in for the device's location service under a test's control. Requests and start or stop
 * calls are recorded and, for the latter, kept as flags, but none of them causes a callback.
 * Callbacks come only from setAuthorizationStatus() and the deliver methods, which run the
 * delegate before they return.
 */
#include "platform/scripted_location_source.h"

namespace platform {

ScriptedLocationSource::ScriptedLocationSource(LocationAuthorizationStatus status)
    : m_status(status)
{
}

// Asking leaves the status as it is; the test grants or denies with setAuthorizationStatus().
void ScriptedLocationSource::requestAlwaysAuthorization()
{
    m_calls.append({QStringLiteral("requestAlwaysAuthorization"), {}});
}

void ScriptedLocationSource::requestWhenInUseAuthorization()
{
    m_calls.append({QStringLiteral("requestWhenInUseAuthorization"), {}});
}

void ScriptedLocationSource::requestTemporaryFullAccuracyAuthorization(const QString& purposeKey)
{
    m_calls.append({QStringLiteral("requestTemporaryFullAccuracyAuthorization"), {purposeKey}});
}

void ScriptedLocationSource::startUpdatingLocation()
{
    // A plain flag, not a count: after two starts, one stop ends the updates.
    m_updatingLocation = true;
    m_calls.append({QStringLiteral("startUpdatingLocation"), {}});
}

void ScriptedLocationSource::stopUpdatingLocation()
{
    m_updatingLocation = false;
    m_calls.append({QStringLiteral("stopUpdatingLocation"), {}});
}

void ScriptedLocationSource::startUpdatingHeading()
{
    m_updatingHeading = true;
    m_calls.append({QStringLiteral("startUpdatingHeading"), {}});
}

void ScriptedLocationSource::stopUpdatingHeading()
{
    m_updatingHeading = false;
    m_calls.append({QStringLiteral("stopUpdatingHeading"), {}});
}

void ScriptedLocationSource::setAuthorizationStatus(LocationAuthorizationStatus status)
{
    // Set before the delegate hears of it, so authorizationStatus() read inside the callback gives
    // the new value. The delegate is told even if the status is the same as before.
    m_status = status;
    if (delegate())
        delegate()->didChangeAuthorization(status);
}

void ScriptedLocationSource::deliverLocations(const QList<DeviceLocation>& locations)
{
    // The updating flag is not consulted, so locations arrive even before a start or after a stop.
    // Without a delegate they are dropped, not kept for a later one.
    if (delegate())
        delegate()->didUpdateLocations(locations);
}

void ScriptedLocationSource::deliverHeading(const DeviceHeading& heading)
{
    if (delegate())
        delegate()->didUpdateHeading(heading);
}

void ScriptedLocationSource::deliverError(const LocationError& error)
{
    // Leaves the status and both updating flags unchanged; a test that wants a denial as well must
    // set the status itself.
    if (delegate())
        delegate()->didFailWithError(error);
}

} // namespace platform
