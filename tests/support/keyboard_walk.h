#pragma once

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <functional>

namespace testsupport {

// The objectName of what has the keyboard's focus; empty when nothing has it.
inline QString focusedName(QQuickWindow* window)
{
    QQuickItem* item = window ? window->activeFocusItem() : nullptr;
    return item ? item->objectName() : QString();
}

// Presses Tab (Shift+Tab backwards) until the named control has the focus, as a person walks to it;
// false when `limit` presses do not reach it.
inline bool tabTo(QQuickWindow* window, const QString& name, const std::function<void()>& settle,
                  bool backwards = false, int limit = 40)
{
    for (int press = 0; press < limit && focusedName(window) != name; ++press) {
        QTest::keyClick(window, backwards ? Qt::Key_Backtab : Qt::Key_Tab);
        settle();
    }
    return focusedName(window) == name;
}

// The actions a screen reader is offered on the item, as the accessibility bus lists them.
inline QStringList accessibleActions(QQuickItem* item)
{
    QAccessibleInterface* node = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    return node && node->actionInterface() ? node->actionInterface()->actionNames() : QStringList{};
}

// What a button offers a screen reader: one press, and the focus. A radio button or a box adds its
// toggle.
inline QStringList buttonActions()
{
    return {QAccessibleActionInterface::pressAction(), QAccessibleActionInterface::setFocusAction()};
}
inline QStringList choiceActions()
{
    return {QAccessibleActionInterface::toggleAction(), QAccessibleActionInterface::pressAction(),
            QAccessibleActionInterface::setFocusAction()};
}

} // namespace testsupport
