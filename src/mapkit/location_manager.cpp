/*
 * Passes positions from the installed provider to the map and to the consumers, and runs the
 * provider only while someone needs it. Changes of the provider, the marker or the consumers end
 * in updateRunning, which compares what is wanted with m_running and starts or stops on a
 * difference.
 */
#include "mapkit/location_manager.h"

#include <vector>

namespace mapkit {

LocationManager::LocationManager() = default;

LocationManager::~LocationManager()
{
    *m_alive = false;
    if (m_provider) {
        // The delegate is cleared before the stop, so that an update sent while stopping does not
        // come back here.
        m_provider->setDelegate(nullptr);
        if (m_running)
            m_provider->stopUpdatingLocation();
    }
}

void LocationManager::overrideLocationProvider(std::shared_ptr<LocationProvider> provider)
{
    if (m_provider) {
        m_provider->setDelegate(nullptr);
        if (m_running)
            m_provider->stopUpdatingLocation();
    }
    // The new provider has not been started: with the flag left true, updateRunning would see no
    // difference and leave it idle.
    m_running = false;
    m_provider = std::move(provider);
    if (m_provider) {
        m_provider->setDelegate(this);
        m_provider->setOptions(m_options);
    }
    updateRunning();
}

void LocationManager::setOptions(const LocationOptions& options)
{
    m_options = options;
    if (m_provider)
        m_provider->setOptions(options);
}

void LocationManager::setPuck(const PuckOptions& puck)
{
    m_puck = puck;
    updateRunning();
    if (m_changed)
        m_changed();
}

rx::Cancellable LocationManager::addLocationConsumer(std::function<void(const Location&)> consumer)
{
    const int key = m_nextConsumer++;
    m_consumers.emplace(key, std::move(consumer));
    updateRunning();
    std::weak_ptr<bool> alive = m_alive;
    // The handle may outlive the manager, so it checks the weak pointer first. Keys are not
    // reused, so a late cancel cannot remove another consumer.
    return rx::Cancellable([this, alive, key] {
        if (alive.expired())
            return;
        m_consumers.erase(key);
        updateRunning();
    });
}

void LocationManager::updateRunning()
{
    const bool wanted = m_provider && (m_puck.enabled || !m_consumers.empty());
    if (wanted == m_running)
        return;
    m_running = wanted;
    if (wanted)
        m_provider->startUpdatingLocation();
    else if (m_provider)
        m_provider->stopUpdatingLocation();
}

void LocationManager::locationProviderDidUpdate(const QList<Location>& locations)
{
    if (locations.isEmpty())
        return; // no position now; the last known one stays the latest
    m_latest = locations.last();
    if (m_changed)
        m_changed();
    // A consumer may cancel itself or others while being told.
    std::vector<int> keys;
    for (const auto& [key, fn] : m_consumers)
        keys.push_back(key);
    std::weak_ptr<bool> alive = m_alive;
    const Location location = *m_latest;
    for (int key : keys) {
        if (alive.expired())
            return;
        auto it = m_consumers.find(key);
        if (it != m_consumers.end()) {
            // The copy keeps the function alive while it runs, even if it cancels itself and its
            // entry is erased.
            auto fn = it->second;
            fn(location);
        }
    }
}

void LocationManager::locationProviderDidFail(const QString& error)
{
    m_lastError = error;
}

} // namespace mapkit
