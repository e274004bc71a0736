#pragma once

#include "kit/ui/installed_singleton.h"

#include <QObject>

namespace platform {
class HapticFeedback;
class UrlOpener;
} // namespace platform

namespace kit {

class ScreenStateReporter;

// The device's facilities for the kit's objects that QML makes (the mail composer, the web-page sheet,
// pull to refresh), which no C++ owner hands anything: the composition root makes the facilities and
// installs them here.
class DeviceFacilities : public QObject, public InstalledSingleton<DeviceFacilities> {
    Q_OBJECT

public:
    // Each must outlive the facilities.
    DeviceFacilities(platform::UrlOpener& urlOpener, platform::HapticFeedback& haptics,
                     ScreenStateReporter& screenStates, QObject* parent = nullptr);

    // The installed facility, for an object of type `user`; none installed is a fatal error naming the
    // user and the facility it wanted.
    static platform::UrlOpener& urlOpener(const char* user);
    static platform::HapticFeedback& haptics(const char* user);
    static ScreenStateReporter& screenStates(const char* user);

private:
    static DeviceFacilities& of(const char* user, const char* facility);

    platform::UrlOpener& m_urlOpener;
    platform::HapticFeedback& m_haptics;
    ScreenStateReporter& m_screenStates;
};

} // namespace kit
