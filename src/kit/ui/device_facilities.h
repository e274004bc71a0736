#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace platform {
class HapticFeedback;
class UrlOpener;
} // namespace platform

namespace kit {

class ScreenStateReporter;

// The device's facilities for the kit's objects that QML makes (the mail composer, the web-page sheet,
// pull to refresh). The composition root makes them; the C++ object that owns a screen hands them down
// to its views, which pass them on as the required property `facilities`.
class DeviceFacilities : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the composition root and handed down")

public:
    // Each must outlive the facilities.
    DeviceFacilities(platform::UrlOpener& urlOpener, platform::HapticFeedback& haptics,
                     ScreenStateReporter& screenStates, QObject* parent = nullptr);

    platform::UrlOpener& urlOpener() const { return m_urlOpener; }
    platform::HapticFeedback& haptics() const { return m_haptics; }
    ScreenStateReporter& screenStates() const { return m_screenStates; }

private:
    platform::UrlOpener& m_urlOpener;
    platform::HapticFeedback& m_haptics;
    ScreenStateReporter& m_screenStates;
};

// The facilities handed to an object of type `user`; none handed is a fatal error naming the user.
DeviceFacilities& handedFacilities(DeviceFacilities* handed, const char* user);

} // namespace kit
