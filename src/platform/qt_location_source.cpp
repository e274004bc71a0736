/*
 * Turns the signals of a Qt position source into location, heading, error and authorization
 * callbacks on a delegate. The start and stop methods record what the delegate wants, and
 * updateRunning() derives from those two flags whether the one shared source runs. Each fix or
 * error is converted at once into plain values, then posted to the main scheduler with a weak
 * token that tells whether this object still exists. The flags and the delegate are looked at
 * again when the posted call runs, since either may have changed by then. With no source, the
 * object still answers, as restricted.
 */
#include "platform/qt_location_source.h"

#include "platform/console.h"
#include "rx/scheduler.h"

#include <QFile>
#include <QGeoPositionInfo>
#include <QNmeaPositionInfoSource>

#include <cmath>

namespace platform {

namespace {

// Metres of position error per unit of horizontal dilution; turns an NMEA log's dilution into an
// accuracy radius.
constexpr double kUserEquivalentRangeError = 5.0;

// Qt may leave an attribute out or give it as NaN; both yield the fallback, so NaN never reaches
// comparisons such as course < 0, where it would pass for a real course.
double attributeOr(const QGeoPositionInfo& info, QGeoPositionInfo::Attribute attribute, double fallback)
{
    if (!info.hasAttribute(attribute))
        return fallback;
    const double value = info.attribute(attribute);
    return std::isnan(value) ? fallback : value;
}

} // namespace

QtLocationSource::QtLocationSource(std::unique_ptr<QGeoPositionInfoSource> source)
    : m_source(std::move(source))
{
    if (!m_source)
        return;
    // The source serves as its own context object, so these connections end with it. The lambdas
    // hold a bare pointer to this object, which is why the destructor cuts them first.
    QObject::connect(m_source.get(), &QGeoPositionInfoSource::positionUpdated, m_source.get(),
                     [this](const QGeoPositionInfo& info) { positionUpdated(info); });
    QObject::connect(m_source.get(), &QGeoPositionInfoSource::errorOccurred, m_source.get(),
                     [this](QGeoPositionInfoSource::Error error) { errorOccurred(error); });
}

QtLocationSource::~QtLocationSource()
{
    if (m_source) {
        // Disconnecting comes before stopping, so nothing the source emits while it stops can call
        // into an object being destroyed.
        QObject::disconnect(m_source.get(), nullptr, m_source.get(), nullptr);
        if (m_running)
            m_source->stopUpdates();
    }
}

std::unique_ptr<QtLocationSource> QtLocationSource::createDefault()
{
    const QString log = qEnvironmentVariable(nmeaLogVariable);
    if (!log.isEmpty()) {
        if (auto replay = createNmeaReplay(log)) {
            Console::print("QtLocationSource: replaying", log);
            return std::make_unique<QtLocationSource>(std::move(replay));
        }
        // An unreadable log is reported and then ignored: the machine's default source is used, as
        // if the variable were unset.
        Console::print("QtLocationSource: cannot read the NMEA log", log);
    }
    return std::make_unique<QtLocationSource>(
        std::unique_ptr<QGeoPositionInfoSource>(QGeoPositionInfoSource::createDefaultSource(nullptr)));
}

std::unique_ptr<QGeoPositionInfoSource> QtLocationSource::createNmeaReplay(const QString& path)
{
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    auto source = std::make_unique<QNmeaPositionInfoSource>(QNmeaPositionInfoSource::SimulationMode);
    source->setUserEquivalentRangeError(kUserEquivalentRangeError);
    // The source does not own its device, so the file becomes its child and is deleted with it.
    // Only then does the unique_ptr let go.
    file->setParent(source.get());
    source->setDevice(file.release());
    return source;
}

DeviceLocation QtLocationSource::toDeviceLocation(const QGeoPositionInfo& info)
{
    DeviceLocation location;
    const QGeoCoordinate coordinate = info.coordinate();
    location.latitude = coordinate.latitude();
    location.longitude = coordinate.longitude();
    if (coordinate.type() == QGeoCoordinate::Coordinate3D && !std::isnan(coordinate.altitude()))
        location.altitude = coordinate.altitude();
    // An accuracy is filled in only for a valid coordinate; otherwise the field keeps its default.
    // A valid fix that carries no accuracy gets 0.
    if (coordinate.isValid())
        location.horizontalAccuracy = attributeOr(info, QGeoPositionInfo::HorizontalAccuracy, 0);
    // Speed and course are never negative when known, so -1 marks them as absent.
    location.speed = attributeOr(info, QGeoPositionInfo::GroundSpeed, -1);
    location.course = attributeOr(info, QGeoPositionInfo::Direction, -1);
    location.timestamp = info.timestamp();
    return location;
}

// Derives both bearings from the course. Adding 360 before the remainder keeps the magnetic one
// within 0 to 360: course 10 with variation 15 gives 355, and course 350 with variation -20 gives
// 730, hence 10.
std::optional<DeviceHeading> QtLocationSource::toDeviceHeading(const QGeoPositionInfo& info)
{
    const double course = attributeOr(info, QGeoPositionInfo::Direction, -1);
    if (course < 0)
        return std::nullopt;
    DeviceHeading heading;
    heading.trueHeading = course;
    // East variation means magnetic north lies east of true north, so magnetic bearings are smaller.
    heading.magneticHeading =
        std::fmod(course - attributeOr(info, QGeoPositionInfo::MagneticVariation, 0) + 360.0, 360.0);
    heading.headingAccuracy = attributeOr(info, QGeoPositionInfo::DirectionAccuracy, 0);
    heading.timestamp = info.timestamp();
    return heading;
}

LocationAuthorizationStatus QtLocationSource::authorizationStatus() const
{
    if (!m_source)
        return LocationAuthorizationStatus::Restricted;
    // Computed from the flag on each call, so it already shows a change whose callback is still
    // queued.
    return m_accessDenied ? LocationAuthorizationStatus::Denied
                          : LocationAuthorizationStatus::AuthorizedAlways;
}

void QtLocationSource::requestAlwaysAuthorization()
{
    // Nothing to ask: the status is settled by the position source's own answer.
}

void QtLocationSource::requestWhenInUseAuthorization()
{
    // Nothing to ask: the status is settled by the position source's own answer.
}

void QtLocationSource::requestTemporaryFullAccuracyAuthorization(const QString&)
{
    // Fixes are always given at full accuracy here.
}

void QtLocationSource::startUpdatingLocation()
{
    // Set before the source is checked, because the posted failure below looks at it: a stop made
    // before that turn also drops the failure.
    m_updatingLocation = true;
    if (!m_source) {
        std::weak_ptr<bool> alive = aliveToken();
        rx::Scheduler::main().post([this, alive] {
            if (!alive.expired() && m_updatingLocation && delegate())
                delegate()->didFailWithError({LocationError::Code::LocationUnknown,
                                              QStringLiteral("No position source on this device")});
        });
        return;
    }
    updateRunning();
}

void QtLocationSource::stopUpdatingLocation()
{
    m_updatingLocation = false;
    updateRunning();
}

void QtLocationSource::startUpdatingHeading()
{
    m_updatingHeading = true;
    updateRunning();
}

void QtLocationSource::stopUpdatingHeading()
{
    m_updatingHeading = false;
    updateRunning();
}

// Brings the source in line with the two wanted flags. It is started on the first request and
// stopped when the last one ends: with both location and heading on, stopping location leaves it
// running for the heading.
void QtLocationSource::updateRunning()
{
    if (!m_source)
        return;
    const bool wanted = m_updatingLocation || m_updatingHeading;
    if (wanted == m_running)
        return;
    // Recorded before the call, since the source may emit from inside startUpdates() and a handler
    // that gets back here must see the new state.
    m_running = wanted;
    if (wanted)
        m_source->startUpdates();
    else
        m_source->stopUpdates();
}

void QtLocationSource::positionUpdated(const QGeoPositionInfo& info)
{
    // A fix means access was given back, so the status change goes out before the fix.
    setAccessDenied(false);
    // A source may report its first fix inside startUpdates(); the delegate always hears it later.
    const DeviceLocation location = toDeviceLocation(info);
    const std::optional<DeviceHeading> heading = toDeviceHeading(info);
    std::weak_ptr<bool> alive = aliveToken();
    // Location and heading are copied into the closure because the fix is a reference that need
    // not outlive the signal.
    rx::Scheduler::main().post([this, alive, location, heading] {
        if (alive.expired())
            return;
        // One fix can serve both requests, and each is checked by itself. The delegate is fetched
        // again for the heading, as it may have been replaced or heading updates stopped during
        // the first callback.
        if (m_updatingLocation && delegate())
            delegate()->didUpdateLocations({location});
        if (heading && m_updatingHeading && delegate())
            delegate()->didUpdateHeading(*heading);
    });
}

// Maps the source's error to a LocationError and posts it. Unlike a fix, an error is passed on
// even when updates have stopped meanwhile, as just the object and its delegate are checked.
void QtLocationSource::errorOccurred(QGeoPositionInfoSource::Error error)
{
    if (error == QGeoPositionInfoSource::NoError)
        return;
    LocationError failure;
    switch (error) {
    case QGeoPositionInfoSource::AccessError:
        failure = {LocationError::Code::Denied, QStringLiteral("Access to the position source was denied")};
        break;
    case QGeoPositionInfoSource::ClosedError:
        failure = {LocationError::Code::LocationUnknown, QStringLiteral("The position source was closed")};
        break;
    case QGeoPositionInfoSource::UpdateTimeoutError:
        failure = {LocationError::Code::LocationUnknown,
                   QStringLiteral("No position within the update timeout")};
        break;
    default:
        failure = {LocationError::Code::LocationUnknown, QStringLiteral("The position source failed")};
        break;
    }
    std::weak_ptr<bool> alive = aliveToken();
    rx::Scheduler::main().post([this, alive, failure] {
        if (!alive.expired() && delegate())
            delegate()->didFailWithError(failure);
    });
    // The failure is posted first and the status change after it. Other errors leave the status
    // alone.
    if (error == QGeoPositionInfoSource::AccessError)
        setAccessDenied(true);
}

// Posts a callback only on a real change, so the call made for every fix costs nothing while
// access holds. The status is captured now, so a denial quickly followed by a fix is reported as
// two changes, each with its own value.
void QtLocationSource::setAccessDenied(bool denied)
{
    if (denied == m_accessDenied)
        return;
    m_accessDenied = denied;
    const LocationAuthorizationStatus status = authorizationStatus();
    std::weak_ptr<bool> alive = aliveToken();
    rx::Scheduler::main().post([this, alive, status] {
        if (!alive.expired() && delegate())
            delegate()->didChangeAuthorization(status);
    });
}

} // namespace platform
