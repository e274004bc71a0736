#include "kit/ui/first_responder.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QQuickItem>
#include <QQuickWindow>

namespace kit {

FirstResponder::FirstResponder(QObject* parent)
    : QObject(parent)
{
}

void FirstResponder::resign()
{
    QList<QWindow*> windows = QGuiApplication::topLevelWindows();
    if (QWindow* focused = QGuiApplication::focusWindow())
        windows.prepend(focused);
    for (QWindow* window : windows) {
        auto* quickWindow = qobject_cast<QQuickWindow*>(window);
        QQuickItem* item = quickWindow ? quickWindow->activeFocusItem() : nullptr;
        // The window's own content item holds focus for the window; it is nobody's editing.
        if (item && item != quickWindow->contentItem()) {
            QGuiApplication::inputMethod()->commit();
            item->setFocus(false);
            QGuiApplication::inputMethod()->hide();
            return;
        }
    }
}

} // namespace kit
