/*
 * Stores references to services that live elsewhere, and turns a possibly null pointer into a
 * reference, reporting the user by name through fatalError() before the pointer would be
 * dereferenced.
 */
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

DeviceFacilities& handedFacilities(DeviceFacilities* handed, const char* user)
{
    if (!handed)
        fatalError(QStringLiteral("%1 was handed no kit::DeviceFacilities").arg(QLatin1String(user)));
    return *handed;
}

} // namespace kit
