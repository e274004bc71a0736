#pragma once

#include <QByteArray>
#include <QPointer>
#include <QQuickWindow>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include "support/qml_warning_guard.h"
#include <functional>
#include <memory>

class QObject;
class QQmlComponent;
class QQmlEngine;
class QQuickItem;

namespace testsupport {

// Loads a QML component offscreen for a view test: with initial properties (a store goes in as a
// QObject* property), finds items by objectName, clicks and types like a user, reads texts and sizes,
// and saves screenshots into the build tree. Any warning QML reports while it lives fails the test.
class QmlHarness {
public:
    // Items that are not windows are shown in a phone-sized window unless they have a size of their own.
    static constexpr QSize defaultWindowSize{390, 844};

    QmlHarness();
    // Runs for each harness's engine as it is made, in the order added: a module's test default puts its
    // singletons' objects in the engine there.
    static void addEngineSetup(std::function<void(QQmlEngine&)> setup);
    // What the app's screens hand down to the views they show, for a view a test loads on its own: a
    // load gives `value` to a root that has a property of that name and type and was not given one.
    // Not owned; null takes it back. Returns what was handed before.
    static QObject* handOver(const QString& name, QObject* value);
    ~QmlHarness();
    QmlHarness(const QmlHarness&) = delete;
    QmlHarness& operator=(const QmlHarness&) = delete;

    QQmlEngine& engine();
    // What QML reported so far; a test that provokes a warning on purpose checks and clears it here.
    QmlWarningGuard& warnings() { return m_warnings; }

    // Creates the component and shows it; false (with errors()) when it cannot be created.
    bool load(const QUrl& url, const QVariantMap& initialProperties = {});
    bool loadData(const QByteArray& qml, const QVariantMap& initialProperties = {});
    QString errors() const { return m_errors; }

    QObject* root() const { return m_root; }
    QQuickWindow* window() const { return m_window; }

    // The first item with that objectName, searched through visual and object children; nullptr if none.
    QQuickItem* find(const QString& objectName) const;
    // Whether the named item exists and is visible.
    bool isVisible(const QString& objectName) const;
    // Turns Qt's event loop, deferred deletions and the test's own main loop (runMainLoop) a few
    // times, then settles the animations: a person looks once the screen stands still.
    void settle(const std::function<void()>& runMainLoop);

    // Animation time. While a harness shows a window, the process's QML animations (animations,
    // behaviours, transitions, flicks, the controls' own) move on the test's clock alone, never on real
    // time: what a test reads is the same on a busy machine as on an idle one. Until the test moves the
    // clock, an animation that has started stays at its start.
    // Moves every running animation on by ms.
    void advanceAnimations(int ms);
    // Moves animation time on, a frame at a time, until no animation that ends is running (what loops
    // for ever, a spinner, is left running), turning the event loop and runMainLoop between frames for
    // what an animation's end starts, and draws a frame, so that what changed is laid out (positioners,
    // for one) however late the screen would draw it. False when something still moves after a minute
    // of animation time.
    bool settleAnimations(const std::function<void()>& runMainLoop = {});
    // Turns the event loop and moves animation time on a frame at a time until the condition holds:
    // for what an animation or a flick brings about. Gives up once timeoutMs of real time and, while an
    // animation runs, as much animation time have passed.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 5000);
    // A left click at the item's centre; false when the item is missing or not visible.
    bool click(const QString& objectName);
    // Gives the item focus and types the text key by key.
    bool typeText(const QString& objectName, const QString& text);
    // The item's "text" property (empty when missing).
    QString text(const QString& objectName) const;
    QSizeF size(const QString& objectName) const;
    QVariant property(const QString& objectName, const char* name) const;

    // The controls a person can reach that the window's edge (or a clipping parent) cuts off, or whose
    // centre another control drawn over them covers; one line each, empty when the layout is sound. What a
    // scrolling view holds may run past its edge along the way it scrolls; what is scrolled wholly
    // out of sight is not looked at.
    QStringList layoutFaults() const;
    // Resizes the window (and a root item without a window of its own) to that size.
    void resize(const QSize& size);

    // Saves the window as <build dir>/screenshots/<name>.png; returns the path, or empty on failure.
    QString saveScreenshot(const QString& name);
    static QString screenshotDir();

private:
    bool finishLoad(QQmlComponent& component, const QVariantMap& initialProperties);
    // Deletes the root and the window the harness made for it.
    void unload();

    // First, so that it also hears what the views say while they are torn down.
    QmlWarningGuard m_warnings;
    std::unique_ptr<QQmlEngine> m_engine;
    QPointer<QObject> m_root;
    QPointer<QQuickWindow> m_window;
    bool m_ownsWindow = false;
    bool m_holdsAnimationClock = false;
    QString m_errors;
};

// Hands `value` to the views a test loads, in place of what was handed before, while it lives.
class ScopedHandOver {
public:
    ScopedHandOver(const QString& name, QObject& value)
        : m_name(name)
        , m_previous(QmlHarness::handOver(name, &value))
    {
    }
    ~ScopedHandOver() { QmlHarness::handOver(m_name, m_previous); }
    ScopedHandOver(const ScopedHandOver&) = delete;
    ScopedHandOver& operator=(const ScopedHandOver&) = delete;

private:
    QString m_name;
    QPointer<QObject> m_previous;
};

} // namespace testsupport
