#pragma once

#include "mapkit/location_provider.h"
#include "rx/cancellable.h"

#include <QImage>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace mapkit {

// The two-dimensional position marker, drawn in the layer "puck". There is no accuracy ring.
struct PuckOptions {
    bool enabled = false;
    QImage image; // empty: the built-in dot
    double scale = 1;
};

// The map's side of positions: the installed provider, the latest position, the consumers that want
// every position, and the marker. The provider runs while the marker shows or a consumer listens.
class LocationManager final : public LocationProviderDelegate {
public:
    LocationManager();
    ~LocationManager() override;

    void overrideLocationProvider(std::shared_ptr<LocationProvider> provider);
    LocationProvider* provider() const { return m_provider.get(); }

    LocationOptions options() const { return m_options; }
    void setOptions(const LocationOptions& options);

    const PuckOptions& puck() const { return m_puck; }
    void setPuck(const PuckOptions& puck);

    std::optional<Location> latestLocation() const { return m_latest; }
    const QString& lastError() const { return m_lastError; }

    // The consumer is called with every new position until the handle is cancelled.
    rx::Cancellable addLocationConsumer(std::function<void(const Location&)> consumer);

    void locationProviderDidUpdate(const QList<Location>& locations) override;
    void locationProviderDidFail(const QString& error) override;

    // The map redraws the marker through this.
    void setChangeHandler(std::function<void()> handler) { m_changed = std::move(handler); }

private:
    void updateRunning();

    std::shared_ptr<LocationProvider> m_provider;
    bool m_running = false;
    LocationOptions m_options;
    PuckOptions m_puck;
    std::optional<Location> m_latest;
    QString m_lastError;
    std::map<int, std::function<void(const Location&)>> m_consumers;
    int m_nextConsumer = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    std::function<void()> m_changed;
};

} // namespace mapkit
