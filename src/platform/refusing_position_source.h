#pragma once

#include <QGeoPositionInfo>
#include <QGeoPositionInfoSource>

namespace platform {

// Test double: a Qt position source that refuses access whenever it is asked for positions, as the
// desktop's location service does for an app the user has not let in, until grant() hands over a fix.
class RefusingPositionSource final : public QGeoPositionInfoSource {
public:
    RefusingPositionSource();

    QGeoPositionInfo lastKnownPosition(bool fromSatellitePositioningMethodsOnly = false) const override;
    PositioningMethods supportedPositioningMethods() const override { return AllPositioningMethods; }
    int minimumUpdateInterval() const override { return 0; }
    Error error() const override { return m_error; }
    // Refuses access inside the call, as a source may.
    void startUpdates() override;
    void stopUpdates() override {}
    void requestUpdate(int timeout = 0) override;

    // Access given back: the fix goes out.
    void grant(const QGeoPositionInfo& fix);

private:
    Error m_error = NoError;
};

} // namespace platform
