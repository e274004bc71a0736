#include "platform/desktop_url_opener.h"

#include <QDesktopServices>

namespace platform {

QStringList DesktopUrlOpener::openableSchemes()
{
    return {"http", "https", "mailto", "tel", "file"};
}

bool DesktopUrlOpener::canOpenUrl(const QUrl& url) const
{
    return url.isValid() && openableSchemes().contains(url.scheme().toLower());
}

void DesktopUrlOpener::openUrl(const QUrl& url, Completion completion)
{
    const bool opened = canOpenUrl(url) && QDesktopServices::openUrl(url);
    if (completion)
        completion(opened);
}

} // namespace platform
