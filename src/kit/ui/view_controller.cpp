/*
 * Finds the screen on which something new can be presented. A window carries its root screen in a
 * dynamic property, and each screen points to the one it presents; the walk follows those links to
 * the top.
 */
#include "kit/ui/view_controller.h"

#include <QGuiApplication>
#include <QVariant>
#include <QWindow>

namespace kit {

namespace {
constexpr const char* rootProperty = "_lumra_rootViewController";
}

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
}

void ViewController::setPresentedViewController(ViewController* controller)
{
    if (m_presented == controller)
        return;
    m_presented = controller;
    Q_EMIT presentedViewControllerChanged();
}

ViewController* ViewController::rootViewController(const QWindow* window)
{
    if (!window)
        return nullptr;
    // A window without the property yields a null pointer, and so does one whose root screen has
    // been destroyed, because the property holds a QPointer.
    return window->property(rootProperty).value<QPointer<ViewController>>().data();
}

void ViewController::setRootViewController(QWindow* window, ViewController* controller)
{
    if (window)
        window->setProperty(rootProperty, QVariant::fromValue(QPointer<ViewController>(controller)));
}

ViewController* ViewController::viewControllerForPresentation(const QList<QWindow*>& windows)
{
    if (windows.isEmpty())
        return nullptr;
    ViewController* top = rootViewController(windows.first());
    // A screen that presents itself would never end the walk.
    for (int depth = 0; top && top->presentedViewController() && depth < 64; ++depth)
        top = top->presentedViewController();
    // After 64 steps the screen reached by then is returned, so a screen presenting itself yields
    // itself.
    return top;
}

} // namespace kit
