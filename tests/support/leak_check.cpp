#include "support/leak_check.h"
#include "support/sanitizers.h"

#include <QCoreApplication>
#include <QQuickWindow>
#include <QTest>

namespace testsupport {

void settleForLeakCheck()
{
    if constexpr (!underAddressSanitizer())
        return;
    // What was handed to deleteLater after the last event loop ran, the scene graph's contexts among it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The scene graph keeps the textures of images whose windows are gone until a window releases its
    // resources and draws again.
    {
        QQuickWindow last;
        last.resize(1, 1);
        last.show();
        if (QTest::qWaitForWindowExposed(&last)) {
            last.releaseResources();
            (void)last.grabWindow();
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace testsupport
