#pragma once

#include <QString>

#include <optional>

namespace platform {

// What the app may know of the device it runs on.
class DeviceInfo {
public:
    virtual ~DeviceInfo() = default;

    // The identifier this app keeps for the device, as upper-case hyphenated UUID text; nothing when
    // the device gives none.
    virtual std::optional<QString> vendorIdentifier() const = 0;
    // The device model's name, as sent in the "deviceModel" header.
    virtual QString modelName() const = 0;
    virtual bool isAdvertisingTrackingEnabled() const = 0;
    // The advertising identifier as UUID text; all zeros when tracking is off.
    virtual QString advertisingIdentifier() const = 0;
};

// Test double: fields the test sets.
class FixedDeviceInfo final : public DeviceInfo {
public:
    std::optional<QString> vendorId = QStringLiteral("00000000-0000-4000-8000-000000000001");
    QString model = QStringLiteral("Test Device");
    bool advertisingTrackingEnabled = false;
    QString advertisingId = QStringLiteral("00000000-0000-0000-0000-000000000000");

    std::optional<QString> vendorIdentifier() const override { return vendorId; }
    QString modelName() const override { return model; }
    bool isAdvertisingTrackingEnabled() const override { return advertisingTrackingEnabled; }
    QString advertisingIdentifier() const override { return advertisingId; }
};

} // namespace platform
