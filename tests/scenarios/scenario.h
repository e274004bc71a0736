#pragma once

#include "bus_driver.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QPointer>
#include <QQuickWindow>
#include <QString>
#include <QVariant>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QQuickItem;
class QRegularExpression;

namespace testsupport {
class DrawnScene;
}

namespace scenarios {

class FocusRest;

// A node on the accessibility bus as a screen reader's user finds it: by its role as the bus names it
// ("push button", "entry"; empty for any) and its whole name, or a regular expression for the name; in
// any case, as a person says a name the same in any case.
struct BusNode {
    QString role;
    QString name;
    bool pattern = false;

    static BusNode named(const QString& role, const QString& name) { return {role, name, false}; }
    static BusNode matching(const QString& role, const QString& expression)
    {
        return {role, expression, true};
    }
    QString describe() const;
};

// The steps of one scenario over the app's window, as a person takes them: find a control by its
// objectName, tap it, type into it, swipe across it, and wait for what the screen shows. Each step is
// numbered and leaves a screenshot, <build>/scenarios/<scenario>/<nn>-<step>.png. A step that fails
// reports itself, what it looked for and its screenshot, and the steps after it do nothing: every step
// answers whether the scenario still holds.
class Scenario {
public:
    using Timeout = std::chrono::milliseconds;
    // Only how long a failing step takes to say so: a machine busy with other work (a sanitizer build, a
    // second CI run) brings the backend's answers and the cards' slides late, but it brings them.
    static constexpr Timeout defaultTimeout{60000};

    // The window is asked for at every step: the app makes it once its engine has loaded.
    Scenario(const QString& name, std::function<QQuickWindow*()> window);
    ~Scenario();
    Scenario(const Scenario&) = delete;
    Scenario& operator=(const Scenario&) = delete;

    // Waits until the control exists, is visible with a size, stays where it is and shows (inside the
    // window and the part of its list that shows) with nothing drawn over its middle. The steps with a
    // finger wait for the same, for a control that is enabled and not inert and for the screen to settle
    // (no animation, transition or list still moving), and put the finger on the middle of what shows.
    bool see(const QString& step, const QString& objectName, Timeout timeout = defaultTimeout);
    // A press and a release at the control's centre.
    bool tap(const QString& step, const QString& objectName, Timeout timeout = defaultTimeout);
    // A press held still past the platform's press-and-hold time, then a release.
    bool longPress(const QString& step, const QString& objectName, Timeout timeout = defaultTimeout);
    // A tap at the window point that `point` gives once it gives one; what is that point in words.
    bool tapAt(const QString& step, const QString& what, const std::function<std::optional<QPointF>()>& point,
               Timeout timeout = defaultTimeout);
    // Taps the control, then types the text key by key.
    bool type(const QString& step, const QString& objectName, const QString& text,
              Timeout timeout = defaultTimeout);
    // Drags a finger from the control's centre dx points across, and lets go.
    bool swipe(const QString& step, const QString& objectName, double dx, Timeout timeout = defaultTimeout);
    // Drags a finger slowly from the control's centre by `by` and holds it still before letting go, so
    // that what it moves settles where the finger left it (a wheel on the item under the finger).
    bool drag(const QString& step, const QString& objectName, QPointF by, Timeout timeout = defaultTimeout);
    // Two fingers about the control's centre, spread apart (a factor above 1) or drawn together, held still
    // before they lift: a map zooms by that factor.
    bool pinch(const QString& step, const QString& objectName, double factor,
               Timeout timeout = defaultTimeout);
    // The same about a window point on the control (what is to be zoomed in on), or its centre for none.
    bool pinchAt(const QString& step, const QString& objectName, std::optional<QPointF> about, double factor,
                 Timeout timeout = defaultTimeout);
    // What a screen reader finds on the screen now, through the accessibility bus: the step fails on a
    // control without a name or named by an identifier, a text nobody reads out, a node showing under a
    // view that covers it, or a chip without its checked state. Only on the real window; elsewhere it
    // takes no step.
    bool hear(const QString& step);
    // A node showing on the accessibility bus that reads the text (in its name, description, text or
    // value, any case and spacing), as a screen reader reads it out. Only on the real window.
    bool hear(const QString& step, const QString& text, Timeout timeout = defaultTimeout);

    // Through the accessibility bus, as a screen reader's user takes them, once the node shows there:
    // performs its action of that name ("Press", "Toggle", "Increase", "Decrease"), replaces the text of
    // the editable field of that name and waits until it reads the text, or steps a wheel. Only on the
    // real window; elsewhere these steps fail.
    bool busAct(const QString& step, const BusNode& node, const QString& action,
                Timeout timeout = defaultTimeout);
    bool busPress(const QString& step, const BusNode& node, Timeout timeout = defaultTimeout);
    bool busType(const QString& step, const QString& fieldName, const QString& text,
                 Timeout timeout = defaultTimeout);
    bool busIncrease(const QString& step, const BusNode& node, int times, Timeout timeout = defaultTimeout);
    bool busDecrease(const QString& step, const BusNode& node, int times, Timeout timeout = defaultTimeout);
    // The node as the bus reads it once the condition on it holds (role, name, description, text, value,
    // states, actions; see bus_driver.py); what is the condition in words.
    bool busRead(const QString& step, const BusNode& node, const QString& what,
                 const std::function<bool(const QJsonObject&)>& condition, Timeout timeout = defaultTimeout);

    // Through the X server (XTest, as a keyboard and a mouse send them), so that a window that stops
    // taking input fails the step. Keys are X key names: "Tab", "shift+Tab", "Return", "space",
    // "Escape", "Down". With a focus name, the step waits until the item with the keyboard's focus is
    // named so in any case (its accessible name, or of the nearest named item around it). Only on the
    // real window.
    bool key(const QString& step, const QString& keys, const QString& focusName = {},
             Timeout timeout = defaultTimeout);
    // Presses the key again and again, at most `presses` times, until the focus lands on the item of
    // that accessible name; every item focus stops at on the way must show, with nothing over it.
    bool keyTo(const QString& step, const QString& keys, const QString& focusName, int presses = 40);
    // The same until the focus lands on an item whose whole accessible name matches.
    bool keyTo(const QString& step, const QString& keys, const QRegularExpression& focusName,
               int presses = 40);
    // Types the text key by key into what has the focus.
    bool typeKeys(const QString& step, const QString& text);
    // A tap of the pointer at the control's centre, as a mouse gives it.
    bool xTap(const QString& step, const QString& objectName, Timeout timeout = defaultTimeout);
    // The node as the bus reads it now, without a step; none when it is not there.
    std::optional<QJsonObject> busNode(const BusNode& node);
    // The node that holds the keyboard's focus as the bus tells it once the condition on it holds; what
    // is the condition in words. Only on the real window.
    bool busFocus(const QString& step, const QString& what,
                  const std::function<bool(const QJsonObject&)>& condition, Timeout timeout = defaultTimeout);
    // The node that holds the focus now, without a step; none when no node holds it.
    std::optional<QJsonObject> busFocusedNode();
    // Sends taps and typing of the finger steps (tap, type) through the X server, as a mouse and a
    // keyboard give them, on the real window.
    void setInputThroughX(bool throughX) { m_inputThroughX = throughX && onRealWindow(); }
    // The accessibility bus as the steps reach it, in place of the driver: the harness's own tests give
    // a stand-in, which the bus steps and every step's focus check then ask on any window.
    void askTheBusThrough(std::unique_ptr<BusDriver> bus);
    // The clock, in milliseconds, that times how long the focus rests; the harness's own tests give one
    // that each turn of the loop moves on by as much as they choose (a machine that stalls in one turn).
    void timeTheFocusBy(std::function<qint64()> clock) { m_focusClock = std::move(clock); }

    // The accessible name of the item with the keyboard's focus, or of the nearest named item around it.
    QString focusName() const;

    // Turns the event loop until the condition on the screen holds on a settled screen (no animation,
    // transition or list still moving); what is the condition in words.
    bool waitUntil(const QString& step, const QString& what, const std::function<bool()>& condition,
                   Timeout timeout = defaultTimeout);

    bool passed() const { return !m_failed; }
    // Whether the scenarios run on a real window (the xcb platform on an X display, Qt's default scene
    // graph) rather than offscreen with the software renderer. There every control a step finds must
    // also be drawn, and screen readers reach the app.
    static bool onRealWindow();
    QString folder() const { return m_folder; }

    // What the screen shows now: the first visible control with that objectName (else the first hidden
    // one; null when none), and its properties.
    QQuickItem* item(const QString& objectName) const;
    QVariant property(const QString& objectName, const char* name) const;
    // Every visible control whose whole objectName matches, from left to right, or from the top.
    QList<QQuickItem*> itemsFromLeft(const QRegularExpression& objectName) const;
    QList<QQuickItem*> itemsFromTop(const QRegularExpression& objectName) const;
    // Every visible control whose whole objectName matches that a finger can take now: shown with
    // nothing over its middle, enabled and not inert; from the top, then from the left.
    QList<QQuickItem*> tappable(const QRegularExpression& objectName) const;
    // An item's name, copied out of it, for a step that waits: the name a step holds was freed with its
    // row when a list rebuilt its rows during the wait (an address sanitizer's report, once).
    static QString nameOf(const QQuickItem& item);
    QQuickWindow* window() const { return m_window(); }

private:
    struct Found {
        QQuickItem* control = nullptr;
        // Where a finger goes: the middle of what shows of it.
        QPointF at;
        // Why the last look did not take it, in words; empty when nothing but its absence held it up.
        QString why;
    };
    Found waitForControl(const QString& objectName, Timeout timeout, bool toTap);
    static QString whyNotTappable(const QQuickItem& control, const testsupport::DrawnScene& scene);
    static QString lookedFor(const QString& objectName, const QString& toDo, Timeout timeout,
                             const Found& found);
    // On the real window: whether what holds the control (its card, sheet or screen) is drawn where the
    // control lies. Off it, every control counts as drawn.
    bool isDrawn(QQuickItem* control);
    // Whether it is drawn once what passes over it for a moment (the splash fading out over the first
    // screen, a sheet sliding away) has gone: a control a busy machine still covers is not yet a fault.
    bool drawnSoon(QQuickItem* control);
    bool finish(const QString& step, bool ok, const QString& lookedFor);
    // What every settled step must leave, as a keyboard or screen reader's user meets it: the focus on a
    // control that shows and has a name (on nothing only where no control could take it), and nothing
    // showing on the accessibility tree, enabled, under a view that covers it or outside the window.
    // Empty when it holds; else what breaks it, in words.
    QString focusOrCoverFault() const;
    // The same, judged once the focus has come to rest after what the step set moving; on the real
    // window the focused node is read back through the accessibility bus too. Empty when it holds; else
    // what breaks it and where the focus went.
    QString settledFocusOrCoverFault();

    // The focused node as this process has it: what tells it from another (the item, its name and its
    // way down the accessibility tree from the application, one child index a level), and that way.
    struct FocusedNode {
        QString identity;
        QString name;
        // Empty where no node stands for the focused item (or nothing has the focus).
        QJsonArray way;
        // Whether the node is the focused item's own, not one around it.
        bool ownNode = false;
    };
    FocusedNode focusedNode() const;

    // What the wait for the focus to rest found: whether the look held once the focus rested, else the
    // fault that stood (or that it never rested), with where the focus went on the way.
    struct FocusVerdict {
        bool holds = false;
        // Whether the focus rested long enough for a look at all before the wait ended.
        bool judged = false;
        QString fault;
        QString way;
        QString rest;
    };
    // Turns the event loop until the focus rests and the judge, asked at every turn from then on, finds
    // the look holds (an empty text); a fault is one the judge still finds once the focus has rested
    // faultStandsMs on a still screen. The judge gives none while it has no verdict yet (it may restart the
    // rest); the wait ends after atMostMs on its clock whatever the focus does.
    FocusVerdict awaitFocus(const std::function<std::optional<QString>(FocusRest&)>& judge,
                            qint64 faultStandsMs, qint64 atMostMs);
    qint64 focusClock() const;

    // What the bus reads of the node of the item with the keyboard's focus: empty when it shows, holds the
    // focus and has a name (or no node stands for the item); else what is wrong. None when the bus could
    // give no sure answer: the node changed while each question was asked.
    std::optional<QString> busFocusFault();
    // Asks the bus about the focused node. An answer is sure only where the focused node was the same
    // before the question and after it (the bus reads the tree while the loop turns and the app moves
    // on): else it is asked again, a few times at most. None when no answer was sure.
    std::optional<BusDriver::Answer>
    askAboutTheFocus(const std::function<QJsonObject(const FocusedNode&)>& question,
                     FocusedNode* about = nullptr);
    // Whether the steps reach the accessibility bus: on the real window, or through a stand-in.
    bool reachesTheBus() const;
    QString screenshot(const QString& step);

    bool busStep(const QString& step, const QString& what, Timeout timeout,
                 const std::function<bool(QString* why)>& attempt);
    BusDriver& bus();
    bool sendToX(const QStringList& arguments, QString* error);
    // A click at the window point, in this process or through the X server.
    bool click(QPointF at, QString* error);
    bool xOnly(const QString& step, const QString& what);
    bool busOnly(const QString& step, const QString& what);

    std::unique_ptr<BusDriver> m_bus;
    bool m_standInBus = false;
    std::function<qint64()> m_focusClock;
    QElapsedTimer m_sinceMade;
    // How the step under way reaches the app (a tap on a control, the keys, a bus action), for its faults.
    QString m_way;
    bool m_inputThroughX = false;
    // Where the last click through X left the pointer.
    std::optional<QPoint> m_pointer;
    QString m_name;
    QString m_folder;
    std::function<QQuickWindow*()> m_window;
    int m_steps = 0;
    bool m_failed = false;
};

} // namespace scenarios
