#pragma once

#include "platform/device_info.h"

namespace platform {

class UserDefaults;

// The device on Linux. The vendor identifier is made once, on first use, and kept in the user
// defaults; the model name is the firmware's product name, or "Linux" when there is none. There is no
// advertising identifier on this platform, so tracking reads as off.
class SystemDeviceInfo final : public DeviceInfo {
public:
    static inline const QString vendorIdentifierKey = QStringLiteral("deviceVendorIdentifier");
    static inline const QString fallbackModelName = QStringLiteral("Linux");

    explicit SystemDeviceInfo(UserDefaults& defaults, QString productNamePath = QStringLiteral(
                                                          "/sys/devices/virtual/dmi/id/product_name"));

    std::optional<QString> vendorIdentifier() const override;
    QString modelName() const override;
    bool isAdvertisingTrackingEnabled() const override { return false; }
    QString advertisingIdentifier() const override;

private:
    UserDefaults& m_defaults;
    QString m_productNamePath;
};

} // namespace platform
