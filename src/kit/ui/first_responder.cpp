#include "kit/ui/first_responder.h"
#include "kit/ui/focus_fence.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace kit {

namespace {

bool isTextField(const QQuickItem* item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

// The card, sheet or screen whose fence keeps Tab round the item; null where none does.
const QQuickItem* fencedArea(const QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        for (const QQuickItem* child : item->childItems()) {
            if (const auto* fence = qobject_cast<const FocusFence*>(child); fence && fence->fenced())
                return item;
        }
    }
    return nullptr;
}

bool within(const QQuickItem* item, const QQuickItem* root)
{
    for (; item; item = item->parentItem())
        if (item == root)
            return true;
    return false;
}

// The control after the field that a keyboard's user goes on to once editing ends, as Tab would take
// them: shown, enabled, no other field (that would start editing again), and in the same card.
QQuickItem* controlAfter(QQuickItem* field)
{
    const QQuickItem* area = fencedArea(field);
    QSet<QQuickItem*> seen{field};
    for (QQuickItem* next = field->nextItemInFocusChain(true); next && !seen.contains(next);
         next = next->nextItemInFocusChain(true)) {
        seen.insert(next);
        if (next->isVisible() && next->isEnabled() && next->activeFocusOnTab() && !isTextField(next) &&
            (!area || within(next, area)))
            return next;
    }
    return nullptr;
}

} // namespace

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
            // Editing ends, the keyboard's focus stays: a keyboard's user goes on from the field to
            // the control after it rather than from nothing. Looked for once editing has ended: a
            // control that shows only while the field is edited (its clear button) is no place to go.
            const QPointer<QQuickItem> field = item;
            item->setFocus(false);
            QGuiApplication::inputMethod()->hide();
            QQuickItem* after = field && field->window() == quickWindow ? controlAfter(field) : nullptr;
            QQuickItem* now = quickWindow->activeFocusItem();
            if (after && (!now || now == quickWindow->contentItem() || !now->activeFocusOnTab()))
                after->forceActiveFocus(Qt::TabFocusReason);
            return;
        }
    }
}

} // namespace kit
