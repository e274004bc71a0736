#include "support/leak_check.h"
#include "support/sanitizers.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTest>

namespace testsupport {

void releaseUnusedTextures(QQuickWindow& window)
{
    window.releaseResources();
    (void)window.grabWindow();
}

void settleForLeakCheck()
{
    if constexpr (!underAddressSanitizer())
        return;
    // What was handed to deleteLater after the last event loop ran, the scene graph's contexts among it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The textures of images whose windows are gone wait for a frame in any window.
    {
        QQuickWindow last;
        last.resize(1, 1);
        last.show();
        if (QTest::qWaitForWindowExposed(&last))
            releaseUnusedTextures(last);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
