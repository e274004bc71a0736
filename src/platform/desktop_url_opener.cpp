/*
 * Hands an address to the desktop only when its scheme is on a fixed list, and gives the result to
 * the completion before openUrl returns.
 */
#include "platform/desktop_url_opener.h"

#include "platform/console.h"

#include <QDesktopServices>

namespace platform {

QStringList DesktopUrlOpener::openableSchemes()
{
    return {"http", "https", "mailto", "tel", "file"};
}

bool DesktopUrlOpener::canOpenUrl(const QUrl& url) const
{
    // An address without a scheme, such as "index.html", is refused, since its empty scheme is not
    // in the list.
    return url.isValid() && openableSchemes().contains(url.scheme().toLower());
}

void DesktopUrlOpener::openUrl(const QUrl& url, Completion completion)
{
    if (url == QUrl(QLatin1String(appSettingsUrlString)))
        Console::print("DesktopUrlOpener: this desktop has no settings page for the app; location access is "
                       "given in the system's privacy settings");
    const bool opened = canOpenUrl(url) && QDesktopServices::openUrl(url);
    if (completion)
        completion(opened);
}

} // namespace platform
