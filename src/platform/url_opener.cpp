/*
 * Hands out the installed opener, which it does not own, or a desktop one built on first need.
 */
#include "platform/url_opener.h"

#include "platform/desktop_url_opener.h"

namespace platform {

namespace {
UrlOpener* g_installed = nullptr;
}

UrlOpener& UrlOpener::shared()
{
    if (g_installed)
        return *g_installed;
    static DesktopUrlOpener desktop;
    return desktop;
}

void UrlOpener::setShared(UrlOpener* opener)
{
    g_installed = opener;
}

} // namespace platform
