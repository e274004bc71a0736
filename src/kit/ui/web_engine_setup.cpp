#include "kit/ui/web_engine_setup.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QThread>

#include <memory>
#include <unistd.h>

QT_BEGIN_NAMESPACE
// Qt's own setter of the context every OpenGL window shares with (the application sets it with
// Qt::AA_ShareOpenGLContexts); public in QtGui's export list, declared in no public header.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);
QT_END_NAMESPACE

namespace kit {

namespace {

struct Pending {
    std::unique_ptr<QThread> worker;
    QOpenGLContext* context = nullptr;
    bool installed = false;
};

Pending& pending()
{
    static Pending p;
    return p;
}

// Also where the process ends before its first window: a worker still making the context is waited
// for, as a thread destroyed while it runs takes the process down.
void releaseSharedContext()
{
    Pending& p = pending();
    if (p.worker) {
        p.worker->wait();
        p.worker.reset();
    }
    if (p.installed && QOpenGLContext::globalShareContext() == p.context)
        qt_gl_set_global_share_context(nullptr);
    delete p.context;
    p.context = nullptr;
}

} // namespace

void WebEngineSetup::initialize(SharedContext sharedContext)
{
    if (::geteuid() == 0) {
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        if (!flags.contains("--no-sandbox")) {
            flags.append(flags.isEmpty() ? "--no-sandbox" : " --no-sandbox");
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags);
        }
    }
    // Starting the engine here (QtWebEngineQuick::initialize) would load and set up Chromium at every
    // start, for a sheet most runs never open.
    if (sharedContext == SharedContext::withApplication)
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void WebEngineSetup::startSharedContext(std::function<void()> afterwards)
{
    Pending& p = pending();
    if (p.worker || p.installed || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    // Made as the application would make it: the default format, on the primary screen. Creating it
    // loads the GL driver (with llvmpipe, LLVM), the largest single cost of a start.
    QThread* mainThread = QCoreApplication::instance()->thread();
    p.worker.reset(QThread::create([mainThread, afterwards = std::move(afterwards)] {
        auto context = std::make_unique<QOpenGLContext>();
        context->setFormat(QSurfaceFormat::defaultFormat());
        // Kept where it could not be made too, as the application keeps its own: the web engine
        // then draws without OpenGL, where finding none at all it would make one itself and fail.
        (void)context->create();
        context->moveToThread(mainThread);
        pending().context = context.release();
        if (afterwards)
            afterwards();
    }));
    p.worker->start();
    qAddPostRoutine(releaseSharedContext);
}

void WebEngineSetup::installSharedContext()
{
    Pending& p = pending();
    if (p.installed || !p.worker)
        return;
    p.worker->wait();
    p.worker.reset();
    p.installed = true;
    // Not Qt::AA_ShareOpenGLContexts as well: set now, it only warns. The web engine looks for the
    // context itself.
    qt_gl_set_global_share_context(p.context);
}

} // namespace kit
