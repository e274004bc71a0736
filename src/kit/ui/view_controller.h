#pragma once

#include <QObject>
#include <QPointer>

class QWindow;

namespace kit {

// A screen that can lay another screen over itself: a window's root screen and each modal screen it
// presents. Whoever presents a screen records it here, so that alerts can be put on top of everything.
class ViewController : public QObject {
    Q_OBJECT
    Q_PROPERTY(kit::ViewController* presentedViewController READ presentedViewController NOTIFY
                   presentedViewControllerChanged)

public:
    explicit ViewController(QObject* parent = nullptr);

    ViewController* presentedViewController() const { return m_presented; }
    // The screen now laid over this one; nullptr once it is dismissed.
    void setPresentedViewController(ViewController* controller);

    // The root screen of a window (not owned).
    static ViewController* rootViewController(const QWindow* window);
    static void setRootViewController(QWindow* window, ViewController* controller);

    // The screen on top of the first of the windows: its root screen, then what each presents in turn.
    // nullptr without windows or without a root screen.
    static ViewController* viewControllerForPresentation(const QList<QWindow*>& windows);

Q_SIGNALS:
    void presentedViewControllerChanged();

private:
    QPointer<ViewController> m_presented;
};

} // namespace kit
