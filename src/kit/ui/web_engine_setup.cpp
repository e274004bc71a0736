#include "kit/ui/web_engine_setup.h"

#include <QByteArray>
#include <QCoreApplication>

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
    // All the engine needs before the application exists: one OpenGL context its views can share,
    // which the application then makes. Starting the engine here (QtWebEngineQuick::initialize) would
    // load and set up Chromium at every start, for a sheet most runs never open.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

} // namespace kit
