/*
 * Hands out the opener set through setShared(), or else a desktop opener made on first use.
 */
#include "kit/ui/url_opener.h"

#include "kit/ui/desktop_url_opener.h"

namespace kit {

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

} // namespace kit
