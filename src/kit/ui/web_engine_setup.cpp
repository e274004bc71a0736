#include "kit/ui/web_engine_setup.h"

#include <QByteArray>
#include <QtWebEngineQuick/qtwebenginequickglobal.h>

#include <unistd.h>

namespace kit {

void WebEngineSetup::initialize()
{
    if (::geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox")) {
            flags.append(flags.isEmpty() ? "--no-sandbox" : " --no-sandbox");
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        }
    }
    QtWebEngineQuick::initialize();
}

} // namespace kit
