#pragma once

#include "platform/url_opener.h"

#include <QStringList>

namespace platform {

// Opens addresses through the desktop's handlers. The desktop has no way to ask whether a scheme has
// a handler, so the schemes it answers yes for are a fixed list (web, mail, telephone, files). The
// desktop has no settings page of the app's own either: asking for it writes a console line instead.
class DesktopUrlOpener : public UrlOpener {
public:
    bool canOpenUrl(const QUrl& url) const override;
    void openUrl(const QUrl& url, Completion completion = {}) override;

    static QStringList openableSchemes();
};

} // namespace platform
