#include "kit/ui/device_facilities.h"

#include "kit/fatal_error.h"

namespace kit {

DeviceFacilities::DeviceFacilities(platform::UrlOpener& urlOpener, platform::HapticFeedback& haptics,
                                   ScreenStateReporter& screenStates, QObject* parent)
    : QObject(parent)
    , m_urlOpener(urlOpener)
    , m_haptics(haptics)
    , m_screenStates(screenStates)
{
}

DeviceFacilities& DeviceFacilities::of(const char* user, const char* facility)
{
    DeviceFacilities* facilities = installed();
    if (!facilities)
        fatalError(QStringLiteral("%1 has no %2: no kit::DeviceFacilities installed")
                       .arg(QLatin1String(user), QLatin1String(facility)));
    return *facilities;
}

platform::UrlOpener& DeviceFacilities::urlOpener(const char* user)
{
    return of(user, "URL opener").m_urlOpener;
}

platform::HapticFeedback& DeviceFacilities::haptics(const char* user)
{
    return of(user, "haptic feedback").m_haptics;
}

ScreenStateReporter& DeviceFacilities::screenStates(const char* user)
{
    return of(user, "screen-state reporter").m_screenStates;
}

} // namespace kit
