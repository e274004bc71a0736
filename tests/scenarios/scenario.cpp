#include "scenario.h"
#include "accessibility_audit.h"
#include "bus_driver.h"
#include "focus_rest.h"
#include "map/map_marker_list.h"
#include "screen_reader.h"

#include "support/drawn_scene.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QKeyEvent>
#include <QProcess>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <optional>

namespace scenarios {

namespace {

// The focus counts as at rest once it has stayed put this long over this many turns of the loop: a
// focus handed over a turn later (a deferred call, a loader's finished item) has moved by then.
constexpr qint64 focusRestsMs = 100;
constexpr int focusRestsTurns = 3;
// A fault in where the focus rests stands once it has rested this long on a still screen: what a loaded
// machine makes late (a card that takes the focus, then slides in) has come by then.
constexpr qint64 faultStandsMs = 5000;
// However long the focus keeps moving, a step's check of it ends.
constexpr qint64 focusWaitAtMostMs = 60000;

// A control a finger can take: enabled and not shown inert (a departed row, dimmed).
bool takesFingers(const QQuickItem& control)
{
    return control.isEnabled() && !control.property("inert").toBool();
}

QPointF centreOf(const QQuickItem& item)
{
    return item.mapToScene(QPointF(item.width() / 2, item.height() / 2));
}

QString seconds(Scenario::Timeout timeout)
{
    return QString::number(double(timeout.count()) / 1000) + QStringLiteral(" s");
}

// The share of the area whose pixels differ between two frames of the window.
double changedShare(const QImage& a, const QImage& b, const QRectF& area)
{
    const qreal ratio = a.devicePixelRatio();
    const QRect pixels = QRectF(area.topLeft() * ratio, area.size() * ratio)
                             .toAlignedRect()
                             .intersected(a.rect())
                             .intersected(b.rect());
    if (pixels.isEmpty() || a.format() != b.format())
        return 0;
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    qint64 changed = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        const auto* one = reinterpret_cast<const QRgb*>(first.constScanLine(y));
        const auto* two = reinterpret_cast<const QRgb*>(second.constScanLine(y));
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QRgb p = one[x];
            const QRgb q = two[x];
            if (std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
                    std::abs(qBlue(p) - qBlue(q)) >
                24)
                ++changed;
        }
    }
    return double(changed) / double(qint64(pixels.width()) * pixels.height());
}

bool holdsTheMap(const QQuickItem* item)
{
    if (item->inherits("mapkit::MapItem"))
        return true;
    const QList<QQuickItem*> children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [](const QQuickItem* child) { return holdsTheMap(child); });
}

using testsupport::DrawnScene;

bool shows(const DrawnScene::Drawn* drawn)
{
    return drawn && drawn->rect.width() >= 1 && drawn->rect.height() >= 1;
}

// The first control the keyboard's focus could go to: one Tab stops at, enabled, shown with nothing
// over it; null when the screen holds none (a splash).
const QQuickItem* firstTabStop(const QQuickWindow& window, const DrawnScene& scene)
{
    const QQuickItem* found = nullptr;
    testsupport::walkItems(window.contentItem(), true, [&](QQuickItem* item) {
        if (!item->activeFocusOnTab() || !item->isEnabled())
            return false;
        const DrawnScene::Drawn* drawn = scene.find(item);
        if (!shows(drawn) || scene.covers(*drawn))
            return false;
        found = item;
        return true;
    });
    return found;
}

// Whether a Flickable round the item could scroll it into the window.
bool scrollsIn(const QQuickItem* item)
{
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem()) {
        if (up->inherits("QQuickFlickable"))
            return true;
    }
    return false;
}

// The nodes of the accessibility tree under the node, depth first, as a screen reader walks them.
void walkNodes(QAccessibleInterface* node, int depth, int& left,
               const std::function<void(QAccessibleInterface*)>& visit)
{
    if (!node || depth > 64 || left-- <= 0)
        return;
    visit(node);
    const int count = node->childCount();
    for (int i = 0; i < count; ++i)
        walkNodes(node->child(i), depth + 1, left, visit);
}

// The nodes the accessibility tree shows as usable (showing, enabled) that a person cannot see there:
// under a view that covers them, not drawn where they lie, or a Tab stop outside the window that no
// list could scroll in.
QStringList hiddenUsableNodes(const QQuickWindow& window, const DrawnScene& scene)
{
    QStringList found;
    QAccessibleInterface* root = QAccessible::queryAccessibleInterface(const_cast<QQuickWindow*>(&window));
    const QRectF viewport(QPointF(0, 0), QSizeF(window.size()));
    int left = 5000;
    walkNodes(root, 0, left, [&](QAccessibleInterface* node) {
        auto* item = qobject_cast<QQuickItem*>(node->object());
        if (!item || item == window.contentItem() || item->window() != &window)
            return;
        const QAccessible::State state = node->state();
        if (state.invisible || state.disabled)
            return;
        const QRectF at = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QString name = node->text(QAccessible::Name).simplified();
        const QString what = (name.isEmpty() ? QStringLiteral("a node")
                                             : QLatin1Char('"') + name.left(50) + QLatin1Char('"')) +
                             QStringLiteral(" at (%1, %2) [").arg(qRound(at.x())).arg(qRound(at.y())) +
                             DrawnScene::describe(item) + QLatin1Char(']');
        if (!at.intersects(viewport)) {
            if (item->activeFocusOnTab() && !scrollsIn(item))
                found.append(what + QStringLiteral(", which Tab reaches, outside the window"));
            return;
        }
        const DrawnScene::Drawn* drawn = scene.find(item);
        if (!drawn)
            found.append(what + QStringLiteral(", not drawn"));
        else if (const DrawnScene::Drawn* cover = scene.coverOf(*drawn))
            found.append(what + QStringLiteral(" under ") + DrawnScene::describe(cover->item));
    });
    return found;
}

// An icon that a shown focus ring crosses, the ring drawn through it rather than round it or clear of
// it: the icon reads as cut in two and the ring as going round only part of the control.
QString iconARingCrosses(const DrawnScene& scene)
{
    QList<const DrawnScene::Drawn*> rings;
    QList<const DrawnScene::Drawn*> icons;
    for (const DrawnScene::Drawn& drawn : scene.items()) {
        const char* type = drawn.item->metaObject()->className();
        if (std::strncmp(type, "FocusRing", 9) == 0)
            rings.append(&drawn);
        else if (drawn.item->inherits("QQuickImage") || drawn.item->inherits("TintedImage"))
            icons.append(&drawn);
    }
    for (const DrawnScene::Drawn* ring : rings) {
        for (const DrawnScene::Drawn* icon : icons) {
            const QRectF both = ring->rect.intersected(icon->rect);
            // Touching at an edge, or under something that covers it, is not crossing.
            if (both.width() < 2 || both.height() < 2 || ring->rect.contains(icon->rect) ||
                icon->rect.contains(ring->rect) || scene.coverOf(*icon))
                continue;
            return DrawnScene::describe(icon->item) +
                   QStringLiteral(" at (%1, %2), which the ring of [")
                       .arg(qRound(icon->rect.x()))
                       .arg(qRound(icon->rect.y())) +
                   DrawnScene::describe(ring->item->parentItem()) + QStringLiteral("] crosses");
        }
    }
    return {};
}

// Whether Tab could have taken the focus to the item: it, or the control or list it lies in, is a Tab
// stop (a list's rows are reached by its arrows once Tab is on it).
bool reachedByTab(const QQuickItem* item, const QQuickItem* top)
{
    for (; item && item != top; item = item->parentItem()) {
        if (item->activeFocusOnTab())
            return true;
    }
    return false;
}

} // namespace

Scenario::Scenario(const QString& name, std::function<QQuickWindow*()> window)
    : m_name(name)
    , m_folder(QStringLiteral(LUMRA_SCENARIO_DIR) +
               (onRealWindow() ? QStringLiteral("-real-window/") : QStringLiteral("/")) + name)
    , m_window(std::move(window))
{
    m_sinceMade.start();
    // Screenshots of an earlier run would pass for this one's.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
}

Scenario::~Scenario() = default;

QString BusNode::describe() const
{
    const QString what = role.isEmpty() ? QStringLiteral("a node") : QStringLiteral("a ") + role;
    return what + (pattern ? QStringLiteral(" whose name matches /") + name + QLatin1Char('/')
                           : QStringLiteral(" named \"") + name + QLatin1Char('"'));
}

bool Scenario::onRealWindow()
{
    return qEnvironmentVariableIsSet("LUMRA_SCENARIO_REAL_WINDOW");
}

bool Scenario::isDrawn(QQuickItem* control)
{
    QQuickWindow* shown = window();
    if (!onRealWindow() || !shown)
        return true;
    // The highest item around the control that is not the map or the screen under it: a card, a sheet,
    // a banner, or the whole screen where there is no map.
    QQuickItem* holder = control;
    for (QQuickItem* up = control->parentItem(); up && up != shown->contentItem(); up = up->parentItem()) {
        if (holdsTheMap(up))
            break;
        holder = up;
    }
    if (holdsTheMap(holder))
        return true;
    const QRectF area = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()))
                            .intersected(QRectF(QPointF(0, 0), QSizeF(shown->size())));
    const QImage drawn = shown->grabWindow();
    const qreal opacity = holder->opacity();
    holder->setOpacity(0);
    const QImage without = shown->grabWindow();
    holder->setOpacity(opacity);
    QCoreApplication::processEvents();
    // A drawn card hides what lies under it; one whose drawing failed leaves it showing.
    return changedShare(drawn, without, area) >= 0.02;
}

bool Scenario::drawnSoon(QQuickItem* control)
{
    constexpr int passingOverMs = 5000;
    QPointer<QQuickItem> held = control;
    return QTest::qWaitFor([&] { return held && isDrawn(held); }, passingOverMs);
}

QQuickItem* Scenario::item(const QString& objectName) const
{
    QQuickWindow* shown = window();
    if (!shown)
        return nullptr;
    // Cards keep hidden faces with controls of the same name: the one on screen is the one meant. A view
    // let go of but not yet deleted has left the window and is passed over.
    QQuickItem* visible = nullptr;
    testsupport::walkItems(shown->contentItem(), true, [&](QQuickItem* item) {
        if (item->objectName() != objectName || item->window() != shown)
            return false;
        visible = item;
        return true;
    });
    if (visible)
        return visible;
    return testsupport::findItem(shown->contentItem(), objectName, false);
}

QVariant Scenario::property(const QString& objectName, const char* name) const
{
    QQuickItem* found = item(objectName);
    return found ? found->property(name) : QVariant();
}

QList<QQuickItem*> Scenario::itemsFromLeft(const QRegularExpression& objectName) const
{
    QList<QQuickItem*> found;
    QQuickWindow* shown = window();
    if (!shown)
        return found;
    const QRegularExpression whole(QRegularExpression::anchoredPattern(objectName.pattern()));
    testsupport::walkItems(shown->contentItem(), true, [&](QQuickItem* item) {
        if (whole.match(item->objectName()).hasMatch())
            found.append(item);
        return false;
    });
    std::sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).x() < b->mapToScene(QPointF()).x();
    });
    return found;
}

QList<QQuickItem*> Scenario::itemsFromTop(const QRegularExpression& objectName) const
{
    QList<QQuickItem*> found = itemsFromLeft(objectName);
    std::stable_sort(found.begin(), found.end(), [](QQuickItem* a, QQuickItem* b) {
        return a->mapToScene(QPointF()).y() < b->mapToScene(QPointF()).y();
    });
    return found;
}

QList<QQuickItem*> Scenario::tappable(const QRegularExpression& objectName) const
{
    QList<QQuickItem*> found;
    QQuickWindow* shown = window();
    if (!shown)
        return found;
    const testsupport::DrawnScene scene(*shown);
    for (QQuickItem* control : itemsFromTop(objectName)) {
        if (whyNotTappable(*control, scene).isEmpty())
            found.append(control);
    }
    return found;
}

QString Scenario::nameOf(const QQuickItem& item)
{
    const QString name = item.objectName();
    return QString(name.constData(), name.size());
}

QString Scenario::whyNotTappable(const QQuickItem& control, const testsupport::DrawnScene& scene)
{
    const testsupport::DrawnScene::Drawn* drawn = scene.find(&control);
    if (!drawn || drawn->rect.width() < 1 || drawn->rect.height() < 1) {
        const QRectF at = control.mapRectToScene(QRectF(0, 0, control.width(), control.height()));
        return QStringLiteral(
                   "it is not drawn inside the window or the part of its list that shows; it is at "
                   "%1,%2 %3x%4")
            .arg(at.x())
            .arg(at.y())
            .arg(at.width())
            .arg(at.height());
    }
    if (const testsupport::DrawnScene::Drawn* cover = scene.coverOf(*drawn))
        return QStringLiteral("it is covered by ") + testsupport::DrawnScene::describe(cover->item);
    if (!takesFingers(control))
        return QStringLiteral("it is disabled or inert");
    return {};
}

Scenario::Found Scenario::waitForControl(const QString& objectName, Timeout timeout, bool toTap)
{
    // A control that is still moving in (a page, a sliding sheet) is not where a finger goes yet; one
    // whose animation has not taken its first step yet looks still for a frame or two.
    constexpr qint64 stillForMs = 100;
    Found found;
    QPointer<QQuickItem> control;
    std::optional<QPointF> lastCentre;
    double lastOpacity = -1;
    QElapsedTimer stillSince;
    const bool ready = QTest::qWaitFor(
        [&] {
            control = item(objectName);
            QQuickWindow* shown = window();
            if (!control || !shown || !control->isVisible() || control->width() <= 0 ||
                control->height() <= 0) {
                found.why.clear();
                lastCentre.reset();
                return false;
            }
            // Still means in place and no longer fading in or out, as a panel that appears in place does.
            const QPointF centre = centreOf(*control);
            double opacity = 1;
            for (const QQuickItem* at = control; at; at = at->parentItem())
                opacity *= at->opacity();
            if (!lastCentre || *lastCentre != centre || lastOpacity != opacity)
                stillSince.start();
            lastCentre = centre;
            lastOpacity = opacity;
            if (stillSince.elapsed() < stillForMs)
                return false;
            // A finger waits for the screen to settle; an eye sees a splash while it plays, though not a
            // row half made.
            found.why = toTap ? testsupport::stillMoving(*shown) : testsupport::stillBeingMade(*shown);
            if (!found.why.isEmpty()) {
                found.why += QStringLiteral(" never stopped");
                return false;
            }
            // What a person sees of it, and where a finger goes: the middle of what shows.
            const testsupport::DrawnScene scene(*shown);
            found.why = whyNotTappable(*control, scene);
            // A disabled control is still seen.
            if (!toTap && found.why == QLatin1String("it is disabled or inert"))
                found.why.clear();
            if (!found.why.isEmpty())
                return false;
            found.at = scene.find(control)->rect.center();
            return true;
        },
        int(timeout.count()));
    found.control = ready ? control.data() : nullptr;
    return found;
}

QString Scenario::lookedFor(const QString& objectName, const QString& toDo, Timeout timeout,
                            const Found& found)
{
    QString words = QStringLiteral("a visible control \"") + objectName + QStringLiteral("\" ") + toDo +
                    QStringLiteral("within ") + seconds(timeout);
    if (!found.why.isEmpty())
        words += QStringLiteral(" (") + found.why + QLatin1Char(')');
    return words;
}

bool Scenario::see(const QString& step, const QString& objectName, Timeout timeout)
{
    if (m_failed)
        return false;
    m_way = QStringLiteral("looking for \"") + objectName + QLatin1Char('"');
    const Found found = waitForControl(objectName, timeout, false);
    if (found.control && !drawnSoon(found.control))
        return finish(step, false,
                      QStringLiteral("the control \"") + objectName +
                          QStringLiteral("\" drawn on the window, but what holds it is not drawn there"));
    return finish(step, found.control != nullptr, lookedFor(objectName, {}, timeout, found));
}

bool Scenario::tap(const QString& step, const QString& objectName, Timeout timeout)
{
    if (m_failed)
        return false;
    m_way = QStringLiteral("a tap on \"") + objectName + QLatin1Char('"');
    const Found found = waitForControl(objectName, timeout, true);
    if (found.control && !drawnSoon(found.control))
        return finish(
            step, false,
            QStringLiteral("the control \"") + objectName +
                QStringLiteral("\" drawn on the window to tap, but what holds it is not drawn there"));
    QString error;
    if (found.control && !click(found.at, &error))
        return finish(step, false, error);
    return finish(step, found.control != nullptr,
                  lookedFor(objectName, QStringLiteral("to tap "), timeout, found));
}

bool Scenario::longPress(const QString& step, const QString& objectName, Timeout timeout)
{
    if (m_failed)
        return false;
    m_way = QStringLiteral("a long press on \"") + objectName + QLatin1Char('"');
    const Found found = waitForControl(objectName, timeout, true);
    if (found.control && !drawnSoon(found.control))
        return finish(step, false,
                      QStringLiteral("the control \"") + objectName +
                          QStringLiteral("\" drawn on the window to press, but what holds it is not drawn "
                                         "there"));
    if (found.control) {
        // Held a little past the platform's press-and-hold time, the finger still.
        const int hold = QGuiApplication::styleHints()->mousePressAndHoldInterval() + 300;
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, found.at.toPoint());
        QTest::qWait(hold);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, found.at.toPoint(), 16);
    }
    return finish(step, found.control != nullptr,
                  lookedFor(objectName, QStringLiteral("to press and hold "), timeout, found));
}

bool Scenario::tapAt(const QString& step, const QString& what,
                     const std::function<std::optional<QPointF>()>& point, Timeout timeout)
{
    if (m_failed)
        return false;
    m_way = QStringLiteral("a tap on ") + what;
    std::optional<QPointF> at;
    QString moving;
    const bool found = QTest::qWaitFor(
        [&] {
            QQuickWindow* shown = window();
            moving = shown ? testsupport::stillMoving(*shown) : QString();
            at = moving.isEmpty() ? point() : std::nullopt;
            return at.has_value();
        },
        int(timeout.count()));
    QString error;
    if (found && !click(*at, &error))
        return finish(step, false, error);
    return finish(step, found,
                  what + QStringLiteral(" to tap within ") + seconds(timeout) +
                      (moving.isEmpty() ? QString()
                                        : QStringLiteral(" (") + moving + QStringLiteral(" never stopped)")));
}

bool Scenario::type(const QString& step, const QString& objectName, const QString& text, Timeout timeout)
{
    if (m_failed)
        return false;
    m_way = QStringLiteral("typing \"") + text + QStringLiteral("\" into \"") + objectName + QLatin1Char('"');
    QElapsedTimer clock;
    clock.start();
    Found found = waitForControl(objectName, timeout, true);
    bool focused = false;
    // A tap that a busy machine delivers while the screen still settles may not reach the field: it
    // is tapped again, wherever it then is, until the step's time is up.
    while (found.control && !focused) {
        const QPointer<QQuickItem> control = found.control;
        QQuickWindow* shown = window();
        shown->requestActivate();
        (void)QTest::qWaitForWindowActive(shown, 2000);
        QString error;
        if (!click(found.at, &error))
            return finish(step, false, error);
        focused = QTest::qWaitFor([&] { return control && control->hasActiveFocus(); }, 2000);
        const Timeout left = timeout - Timeout(clock.elapsed());
        if (!focused && left > Timeout(0))
            found = waitForControl(objectName, left, true);
        else
            break;
    }
    if (focused && m_inputThroughX) {
        QString error;
        if (!sendToX({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"),
                      QStringLiteral("--"), text},
                     &error))
            return finish(step, false, error);
        // The keys reach the field as the loop turns.
        const QPointer<QQuickItem> control = found.control;
        (void)QTest::qWaitFor([&] { return control && control->property("text").toString().endsWith(text); },
                              5000);
    } else if (focused) {
        QQuickWindow* shown = window();
        for (const QChar ch : text) {
            const int key = ch == u' '                                    ? int(Qt::Key_Space)
                            : ch.isLetterOrNumber() && ch.unicode() < 128 ? int(ch.toUpper().unicode())
                                                                          : int(Qt::Key_unknown);
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
            QCoreApplication::sendEvent(shown, &press);
            QCoreApplication::sendEvent(shown, &release);
        }
    }
    return finish(step, focused,
                  lookedFor(objectName, QStringLiteral("that takes the keys after a tap, "), timeout, found));
}

bool Scenario::swipe(const QString& step, const QString& objectName, double dx, Timeout timeout)
{
    if (m_failed)
        return false;
    m_way = QStringLiteral("a swipe across \"") + objectName + QLatin1Char('"');
    const Found found = waitForControl(objectName, timeout, true);
    if (found.control) {
        const QPointF from = found.at;
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(window(), (from + QPointF(dx * i / 5, 0)).toPoint());
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, (from + QPointF(dx, 0)).toPoint());
    }
    return finish(step, found.control != nullptr,
                  lookedFor(objectName, QStringLiteral("to swipe "), timeout, found));
}

bool Scenario::drag(const QString& step, const QString& objectName, QPointF by, Timeout timeout)
{
    if (m_failed)
        return false;
    m_way = QStringLiteral("a drag of \"") + objectName + QLatin1Char('"');
    const Found found = waitForControl(objectName, timeout, true);
    if (found.control) {
        const QPointF from = found.at;
        QTest::mousePress(window(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
        // The events carry the time they take (QTest's own stamps run a millisecond apart, which reads
        // as a fast flick to a wheel or a list).
        constexpr int moves = 20;
        constexpr int frame = 16;
        for (int i = 1; i <= moves; ++i) {
            QTest::qWait(frame);
            QTest::mouseMove(window(), (from + by * i / moves).toPoint(), frame);
        }
        // Still long enough that nothing flicks on after the release.
        QTest::qWait(250);
        QTest::mouseMove(window(), (from + by).toPoint(), 250);
        QTest::mouseRelease(window(), Qt::LeftButton, Qt::NoModifier, (from + by).toPoint(), 16);
    }
    return finish(step, found.control != nullptr,
                  lookedFor(objectName, QStringLiteral("to drag "), timeout, found));
}

bool Scenario::pinch(const QString& step, const QString& objectName, double factor, Timeout timeout)
{
    return pinchAt(step, objectName, std::nullopt, factor, timeout);
}

bool Scenario::pinchAt(const QString& step, const QString& objectName, std::optional<QPointF> about,
                       double factor, Timeout timeout)
{
    if (m_failed)
        return false;
    m_way = QStringLiteral("a pinch of \"") + objectName + QLatin1Char('"');
    Found found = waitForControl(objectName, timeout, true);
    const QPointF start(40, 0);
    if (found.control && about) {
        // Both fingers on the control.
        const QRectF on =
            found.control->mapRectToScene(QRectF(0, 0, found.control->width(), found.control->height()));
        if (!on.contains(*about - start) || !on.contains(*about + start)) {
            found.why = QStringLiteral("the point to pinch about, (%1, %2), lies too near its edge")
                            .arg(about->x())
                            .arg(about->y());
            found.control = nullptr;
        }
    }
    if (found.control) {
        static QPointingDevice* const fingers = QTest::createTouchDevice();
        const QPointF centre = about.value_or(found.at);
        QTest::touchEvent(window(), fingers)
            .press(0, (centre - start).toPoint())
            .press(1, (centre + start).toPoint());
        constexpr int moves = 20;
        QPointF spread = start;
        for (int i = 1; i <= moves; ++i) {
            spread = start * (1 + (factor - 1) * i / moves);
            QTest::touchEvent(window(), fingers)
                .move(0, (centre - spread).toPoint())
                .move(1, (centre + spread).toPoint());
            QTest::qWait(16);
        }
        QTest::qWait(250);
        QTest::touchEvent(window(), fingers)
            .release(0, (centre - spread).toPoint())
            .release(1, (centre + spread).toPoint());
    }
    return finish(step, found.control != nullptr,
                  lookedFor(objectName, QStringLiteral("to pinch "), timeout, found));
}

bool Scenario::waitUntil(const QString& step, const QString& what, const std::function<bool()>& condition,
                         Timeout timeout)
{
    if (m_failed)
        return false;
    m_way = QStringLiteral("waiting for ") + what;
    // A person judges a screen once it stands still: a card still sliding in is not yet shown.
    QString moving;
    const bool held = QTest::qWaitFor(
        [&] {
            moving.clear();
            if (!condition())
                return false;
            if (QQuickWindow* shown = window())
                moving = testsupport::stillMoving(*shown);
            return moving.isEmpty();
        },
        int(timeout.count()));
    return finish(step, held,
                  what + QStringLiteral(", within ") + seconds(timeout) +
                      (moving.isEmpty()
                           ? QString()
                           : QStringLiteral(" (it held, but ") + moving + QStringLiteral(" never stopped)")));
}

bool Scenario::hear(const QString& step)
{
    if (m_failed)
        return false;
    if (!onRealWindow())
        return true;
    m_way = QStringLiteral("listening to the screen");
    QQuickWindow* shown = window();
    if (!shown)
        return finish(step, false, QStringLiteral("a window to listen to"));
    // What a screen reader reads is judged on the settled screen, and what the last step changed has
    // reached the tree.
    QString moving;
    if (!QTest::qWaitFor(
            [&] {
                moving = testsupport::stillMoving(*shown);
                return moving.isEmpty();
            },
            int(defaultTimeout.count())))
        return finish(step, false,
                      QStringLiteral("a settled screen to listen to, within ") + seconds(defaultTimeout) +
                          QStringLiteral(" (") + moving + QStringLiteral(" never stopped)"));
    QCoreApplication::processEvents();
    QString error;
    QList<ScreenReader::Node> nodes;
    QList<ScreenReader::Finding> findings;
    // The bus is read a beat after the window is: what the map has just moved may differ between the
    // two. A fault is one that a second and third reading still find.
    for (int reading = 0; reading < 3; ++reading) {
        if (reading > 0)
            QTest::qWait(300);
        nodes = ScreenReader::listen(*shown, &error);
        if (nodes.isEmpty())
            return finish(step, false,
                          QStringLiteral("the app on the accessibility bus (") + error + QLatin1Char(')'));
        findings = ScreenReader::check(nodes, *shown);
        if (findings.isEmpty())
            break;
    }
    // The counts of every screen heard, for the record.
    std::cout << "[ screen reader ] " << m_name.toStdString() << " / " << step.toStdString() << ": "
              << nodes.size() << " nodes; " << ScreenReader::counts(findings).toStdString() << std::endl;
    if (findings.isEmpty())
        return finish(step, true, {});
    QString lines;
    for (const ScreenReader::Finding& finding : findings)
        lines += QStringLiteral("\n    ") + ScreenReader::faultName(finding.fault) + QStringLiteral(": ") +
                 finding.what;
    return finish(step, false,
                  QStringLiteral("a screen a screen reader reads whole; it found ") +
                      ScreenReader::counts(findings) + QLatin1Char(':') + lines);
}

bool Scenario::click(QPointF at, QString* error)
{
    if (!m_inputThroughX) {
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at.toPoint());
        return true;
    }
    const QPoint screen = window()->mapToGlobal(at.toPoint());
    // A synced move to where the pointer already is waits for a motion that never comes.
    const QStringList press{QStringLiteral("click"), QStringLiteral("1")};
    const QStringList move{QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(screen.x()),
                           QString::number(screen.y())};
    if (!sendToX(m_pointer == screen ? press : move + press, error))
        return false;
    m_pointer = screen;
    // The X server's events reach the window as the loop turns.
    QTest::qWait(50);
    return true;
}

BusDriver& Scenario::bus()
{
    if (!m_bus)
        m_bus = std::make_unique<BusDriver>();
    return *m_bus;
}

bool Scenario::reachesTheBus() const
{
    return onRealWindow() || m_standInBus;
}

void Scenario::askTheBusThrough(std::unique_ptr<BusDriver> bus)
{
    m_bus = std::move(bus);
    m_standInBus = m_bus != nullptr;
}

bool Scenario::busOnly(const QString& step, const QString& what)
{
    if (m_standInBus && window())
        return true;
    return xOnly(step, what);
}

bool Scenario::xOnly(const QString& step, const QString& what)
{
    if (onRealWindow() && window())
        return true;
    return finish(step, false,
                  what +
                      QStringLiteral(": only on the real window (tests/scenarios/on-real-window), with its "
                                     "X server and accessibility bus"));
}

bool Scenario::busStep(const QString& step, const QString& what, Timeout timeout,
                       const std::function<bool(QString* why)>& attempt)
{
    if (m_failed)
        return false;
    if (!busOnly(step, what))
        return false;
    m_way = QStringLiteral("asking the bus for ") + what;
    // A card still sliding in is on the bus once it has settled: the bus is asked again until then.
    QElapsedTimer clock;
    clock.start();
    QString why;
    bool done = false;
    while (!(done = attempt(&why)) && clock.elapsed() < timeout.count())
        QTest::qWait(200);
    return finish(step, done,
                  what + QStringLiteral(", within ") + seconds(timeout) +
                      (why.isEmpty() ? QString() : QStringLiteral(" (") + why + QLatin1Char(')')));
}

namespace {

QJsonObject busRequest(const QString& op, const BusNode& node)
{
    return BusDriver::request(op, node.role, node.name, node.pattern);
}

} // namespace

bool Scenario::hear(const QString& step, const QString& text, Timeout timeout)
{
    return busStep(step, QStringLiteral("a node showing on the bus that reads \"") + text + QLatin1Char('"'),
                   timeout, [&](QString* why) {
                       QJsonObject request{{QStringLiteral("op"), QStringLiteral("hear")},
                                           {QStringLiteral("text"), text}};
                       const BusDriver::Answer answer = bus().ask(request);
                       *why = answer.error;
                       if (answer.ok)
                           std::cout << "[ heard ] " << m_name.toStdString() << ": "
                                     << BusDriver::describe(answer.node).toStdString() << std::endl;
                       return answer.ok;
                   });
}

bool Scenario::busAct(const QString& step, const BusNode& node, const QString& action, Timeout timeout)
{
    return busStep(step,
                   node.describe() + QStringLiteral(" to take its action \"") + action + QLatin1Char('"'),
                   timeout, [&](QString* why) {
                       QJsonObject request = busRequest(QStringLiteral("act"), node);
                       request.insert(QStringLiteral("action"), action);
                       const BusDriver::Answer answer = bus().ask(request);
                       *why = answer.error;
                       return answer.ok;
                   });
}

bool Scenario::busPress(const QString& step, const BusNode& node, Timeout timeout)
{
    return busAct(step, node, QStringLiteral("Press"), timeout);
}

bool Scenario::busType(const QString& step, const QString& fieldName, const QString& text, Timeout timeout)
{
    const BusNode field = BusNode::named({}, fieldName);
    bool set = false;
    return busStep(step,
                   QStringLiteral("an editable field named \"") + fieldName +
                       QStringLiteral("\" that takes the text \"") + text +
                       QStringLiteral("\" through its editable-text interface and then reads it"),
                   timeout, [&](QString* why) {
                       if (!set) {
                           QJsonObject request = busRequest(QStringLiteral("set_text"), field);
                           request.insert(QStringLiteral("text"), text);
                           request.insert(QStringLiteral("editable"), true);
                           const BusDriver::Answer answer = bus().ask(request);
                           *why = answer.error;
                           set = answer.ok;
                           if (!set)
                               return false;
                       }
                       QJsonObject request = busRequest(QStringLiteral("read"), field);
                       request.insert(QStringLiteral("editable"), true);
                       const BusDriver::Answer answer = bus().ask(request);
                       const QString reads = answer.node.value(QLatin1String("text")).toString();
                       *why = answer.ok ? QStringLiteral("it reads \"") + reads + QLatin1Char('"')
                                        : answer.error;
                       return answer.ok && reads == text;
                   });
}

bool Scenario::busIncrease(const QString& step, const BusNode& node, int times, Timeout timeout)
{
    for (int i = 1; i <= times; ++i) {
        if (!busAct(step + QStringLiteral(" (%1 of %2)").arg(i).arg(times), node, QStringLiteral("Increase"),
                    timeout))
            return false;
    }
    return !m_failed;
}

bool Scenario::busDecrease(const QString& step, const BusNode& node, int times, Timeout timeout)
{
    for (int i = 1; i <= times; ++i) {
        if (!busAct(step + QStringLiteral(" (%1 of %2)").arg(i).arg(times), node, QStringLiteral("Decrease"),
                    timeout))
            return false;
    }
    return !m_failed;
}

bool Scenario::busRead(const QString& step, const BusNode& node, const QString& what,
                       const std::function<bool(const QJsonObject&)>& condition, Timeout timeout)
{
    return busStep(step, node.describe() + QStringLiteral(" on the bus, ") + what, timeout,
                   [&](QString* why) {
                       const BusDriver::Answer answer = bus().ask(busRequest(QStringLiteral("read"), node));
                       if (!answer.ok) {
                           *why = answer.error;
                           return false;
                       }
                       *why = QStringLiteral("it reads: ") + BusDriver::describe(answer.node);
                       return condition(answer.node);
                   });
}

std::optional<QJsonObject> Scenario::busNode(const BusNode& node)
{
    if (!reachesTheBus())
        return std::nullopt;
    const BusDriver::Answer answer = bus().ask(busRequest(QStringLiteral("read"), node));
    return answer.ok ? std::optional<QJsonObject>(answer.node) : std::nullopt;
}

bool Scenario::busFocus(const QString& step, const QString& what,
                        const std::function<bool(const QJsonObject&)>& condition, Timeout timeout)
{
    return busStep(
        step, QStringLiteral("the node with the focus on the bus, ") + what, timeout, [&](QString* why) {
            const std::optional<BusDriver::Answer> answer = askAboutTheFocus([](const FocusedNode&) {
                return QJsonObject{{QStringLiteral("op"), QStringLiteral("focused")}};
            });
            if (!answer) {
                *why = QStringLiteral("the focused node changed while the bus was asked about it");
                return false;
            }
            if (!answer->ok) {
                *why = answer->error;
                return false;
            }
            *why = QStringLiteral("it is: ") + BusDriver::describe(answer->node);
            return condition(answer->node);
        });
}

std::optional<QJsonObject> Scenario::busFocusedNode()
{
    if (!reachesTheBus())
        return std::nullopt;
    const std::optional<BusDriver::Answer> answer = askAboutTheFocus([](const FocusedNode&) {
        return QJsonObject{{QStringLiteral("op"), QStringLiteral("focused")}};
    });
    return answer && answer->ok ? std::optional<QJsonObject>(answer->node) : std::nullopt;
}

std::optional<BusDriver::Answer>
Scenario::askAboutTheFocus(const std::function<QJsonObject(const FocusedNode&)>& question, FocusedNode* about)
{
    constexpr int questions = 3;
    for (int asked = 0; asked < questions; ++asked) {
        const FocusedNode before = focusedNode();
        BusDriver::Answer answer = bus().ask(question(before));
        // Asking turns the event loop: the answer is about the node focused before only if that one
        // still is, by the same name at the same place.
        if (focusedNode().identity != before.identity)
            continue;
        if (about)
            *about = before;
        return answer;
    }
    return std::nullopt;
}

QString Scenario::focusName() const
{
    QQuickWindow* shown = window();
    if (!shown)
        return {};
    for (QQuickItem* item = shown->activeFocusItem(); item && item != shown->contentItem();
         item = item->parentItem()) {
        if (QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(item)) {
            if (const QString name = iface->text(QAccessible::Name).trimmed(); !name.isEmpty())
                return name;
        }
        // Where no screen reader has asked (offscreen), a button of Qt Quick Controls has no node yet:
        // its text is the name the bus gives it.
        if (item->inherits("QQuickAbstractButton")) {
            if (const QString text = item->property("text").toString().trimmed(); !text.isEmpty())
                return text;
        }
    }
    return {};
}

bool Scenario::sendToX(const QStringList& arguments, QString* error)
{
    QQuickWindow* shown = window();
    // Keys go to the window the X server gives the focus.
    shown->requestActivate();
    (void)QTest::qWaitForWindowActive(shown, 2000);
    QProcess xdotool;
    xdotool.start(QStringLiteral("xdotool"), arguments);
    if (!xdotool.waitForFinished(10000) || xdotool.exitStatus() != QProcess::NormalExit ||
        xdotool.exitCode() != 0) {
        *error = QStringLiteral("xdotool ") + arguments.join(QLatin1Char(' ')) + QStringLiteral(" failed: ") +
                 xdotool.errorString() + QLatin1Char(' ') + QString::fromUtf8(xdotool.readAllStandardError());
        return false;
    }
    return true;
}

bool Scenario::key(const QString& step, const QString& keys, const QString& focusName, Timeout timeout)
{
    if (m_failed || !xOnly(step, QStringLiteral("the keys ") + keys))
        return false;
    m_way = QStringLiteral("the keys ") + keys;
    QString error;
    // A control the keys press is one Tab reaches: a person has no other way to it.
    static const QRegularExpression presses(QStringLiteral("(^|\\s)(Return|KP_Enter|space)(\\s|$)"));
    if (presses.match(keys).hasMatch()) {
        QQuickWindow* shown = window();
        const QQuickItem* pressed = shown->activeFocusItem();
        if (pressed && pressed != shown->contentItem() && !reachedByTab(pressed, shown->contentItem()))
            return finish(step, false,
                          QStringLiteral("a control to press by ") + keys +
                              QStringLiteral(" that Tab reaches; the focus is on \"") + this->focusName() +
                              QStringLiteral("\" [") + DrawnScene::describe(pressed) +
                              QStringLiteral("], which no Tab stop holds"));
    }
    if (!sendToX(QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("40")} +
                     keys.split(QLatin1Char(' '), Qt::SkipEmptyParts),
                 &error))
        return finish(step, false, error);
    if (focusName.isEmpty()) {
        QTest::qWait(100);
        return finish(step, true, {});
    }
    // A person says a name the same in any case: "SKIP" is "Skip". Where the focus then rests is the
    // step's focus check.
    const bool there = QTest::qWaitFor(
        [&] { return this->focusName().compare(focusName, Qt::CaseInsensitive) == 0; }, int(timeout.count()));
    return finish(step, there,
                  QStringLiteral("the focus on \"") + focusName + QStringLiteral("\" after the keys ") +
                      keys + QStringLiteral(", within ") + seconds(timeout) +
                      QStringLiteral(" (it is on \"") + this->focusName() + QStringLiteral("\")"));
}

bool Scenario::keyTo(const QString& step, const QString& keys, const QString& focusName, int presses)
{
    return keyTo(step, keys, QRegularExpression(QRegularExpression::escape(focusName)), presses);
}

bool Scenario::keyTo(const QString& step, const QString& keys, const QRegularExpression& focusName,
                     int presses)
{
    const QRegularExpression whole(QRegularExpression::anchoredPattern(focusName.pattern()),
                                   focusName.patternOptions() | QRegularExpression::CaseInsensitiveOption);
    const QString target = focusName.pattern();
    const auto isTarget = [&whole](const QString& name) { return whole.match(name).hasMatch(); };
    if (m_failed || !xOnly(step, QStringLiteral("the keys ") + keys))
        return false;
    m_way = QStringLiteral("the keys ") + keys;
    QStringList path;
    QString problem;
    bool reached = isTarget(this->focusName());
    // Where each press leaves the focus is judged as the eye sees it, once the focus rests and what the
    // key set moving (a card rising for the focus, a row fading) has stopped; a place that does not show
    // is a fault once the focus has rested there 5 s.
    const auto placeFault = [&]() -> QString {
        QQuickWindow* shown = window();
        QQuickItem* focused = shown->activeFocusItem();
        if (!focused || focused == shown->contentItem())
            return {};
        const testsupport::DrawnScene scene(*shown);
        const testsupport::DrawnScene::Drawn* drawn = scene.find(focused);
        if (!drawn || drawn->rect.width() < 1 || drawn->rect.height() < 1)
            return QStringLiteral("the focus went to \"") + this->focusName() +
                   QStringLiteral("\", which does not show");
        if (const testsupport::DrawnScene::Drawn* cover = scene.coverOf(*drawn))
            return QStringLiteral("the focus went to \"") + this->focusName() +
                   QStringLiteral("\", covered by ") + testsupport::DrawnScene::describe(cover->item);
        return {};
    };
    for (int i = 0; i < presses && !reached && problem.isEmpty(); ++i) {
        m_way = QStringLiteral("the keys ") + keys + QStringLiteral(", pressed %1 times").arg(i + 1);
        const QString before = focusedNode().identity;
        if (!sendToX(QStringList{QStringLiteral("key")} + keys.split(QLatin1Char(' '), Qt::SkipEmptyParts),
                     &problem))
            break;
        // The key has reached the app once the focus moves; one that stays put may be the only stop.
        constexpr qint64 keyMovesTheFocusWithinMs = 1500;
        constexpr qint64 pressAtMostMs = 10000;
        const FocusVerdict press = awaitFocus(
            [&](FocusRest& rest) -> std::optional<QString> {
                if (focusedNode().identity == before && rest.stillMs() < keyMovesTheFocusWithinMs)
                    return std::nullopt;
                return placeFault();
            },
            faultStandsMs, pressAtMostMs);
        const QString name = this->focusName();
        path.append(name.isEmpty() ? QStringLiteral("(nothing named)") : name);
        if (press.judged && !press.holds)
            problem = press.fault + QStringLiteral(" (on the way from the last press: ") + press.way +
                      QStringLiteral("; at rest ") + press.rest + QLatin1Char(')');
        reached = isTarget(name);
    }
    std::cout << "[ keys ] " << m_name.toStdString() << " / " << step.toStdString() << ": "
              << keys.toStdString() << " x" << path.size() << ": "
              << path.join(QStringLiteral(" > ")).toStdString() << std::endl;
    return finish(step, reached && problem.isEmpty(),
                  QStringLiteral("the focus on \"") + target +
                      QStringLiteral("\" within %1 presses of ").arg(presses) + keys +
                      QStringLiteral("; it went: ") + path.join(QStringLiteral(" > ")) +
                      (problem.isEmpty() ? QString() : QStringLiteral("; ") + problem));
}

bool Scenario::typeKeys(const QString& step, const QString& text)
{
    if (m_failed || !xOnly(step, QStringLiteral("typing")))
        return false;
    m_way = QStringLiteral("typing \"") + text + QStringLiteral("\" on the keyboard");
    QString error;
    const bool sent = sendToX(
        {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"), text},
        &error);
    // What was typed is in the field the focus is on.
    const bool typed = sent && QTest::qWaitFor(
                                   [&] {
                                       QQuickItem* focused = window()->activeFocusItem();
                                       return focused && focused->property("text").toString().contains(text);
                                   },
                                   int(defaultTimeout.count()));
    return finish(step, typed,
                  sent ? QStringLiteral("the focused field to read \"") + text +
                             QStringLiteral("\" after typing it")
                       : error);
}

bool Scenario::xTap(const QString& step, const QString& objectName, Timeout timeout)
{
    if (m_failed || !xOnly(step, QStringLiteral("a tap through the X server")))
        return false;
    m_way = QStringLiteral("a tap through the X server on \"") + objectName + QLatin1Char('"');
    const Found found = waitForControl(objectName, timeout, true);
    QString error;
    bool sent = false;
    if (found.control) {
        const bool throughX = m_inputThroughX;
        m_inputThroughX = true;
        sent = click(found.at, &error);
        m_inputThroughX = throughX;
    }
    return finish(step, sent,
                  error.isEmpty()
                      ? lookedFor(objectName, QStringLiteral("to tap through the X server "), timeout, found)
                      : error);
}

bool Scenario::finish(const QString& step, bool ok, const QString& lookedFor)
{
    ++m_steps;
    if (onRealWindow())
        std::cout << "[ step ] " << m_name.toStdString() << " " << m_steps << ": " << step.toStdString()
                  << (ok ? "" : " (failed)") << std::endl;
    // What the step left on the screen is drawn before it is saved, and saved and judged once the rows
    // its lists make between frames are whole: one half made lies at its list's start with no name yet.
    const QQuickWindow* shown = window();
    bool whole = true;
    if (ok) {
        QCoreApplication::processEvents();
        whole =
            !shown || QTest::qWaitFor([&] { return testsupport::stillBeingMade(*shown).isEmpty(); }, 5000);
    }
    const QString path = screenshot(step);
    if (!ok) {
        m_failed = true;
        ADD_FAILURE() << "scenario \"" << m_name.toStdString() << "\", step " << m_steps << " \""
                      << step.toStdString() << "\" failed: it looked for " << lookedFor.toStdString()
                      << "\n  screenshot: " << path.toStdString();
        return false;
    }
    if (!whole) {
        m_failed = true;
        ADD_FAILURE() << "scenario \"" << m_name.toStdString() << "\", step " << m_steps << " \""
                      << step.toStdString() << "\" failed: on the screen it shows, "
                      << testsupport::stillBeingMade(*shown).toStdString() << " never stopped within 5 s"
                      << "\n  screenshot: " << path.toStdString();
        return false;
    }
    // Every screen a step shows is one a person uses: each control on it that takes a tap is named.
    const QList<AccessibilityAudit::Control> unlabelled =
        shown ? AccessibilityAudit::unlabelled(*shown) : QList<AccessibilityAudit::Control>();
    if (!unlabelled.isEmpty()) {
        m_failed = true;
        QString controls;
        for (const AccessibilityAudit::Control& control : unlabelled)
            controls += QStringLiteral("\n    ") + control.describe();
        ADD_FAILURE() << "scenario \"" << m_name.toStdString() << "\", step " << m_steps << " \""
                      << step.toStdString()
                      << "\" failed: the screen it shows has controls to tap with no name a person would say "
                         "(an Accessible.name that is not an identifier):"
                      << controls.toStdString() << "\n  screenshot: " << path.toStdString();
        return false;
    }
    if (const QString fault = settledFocusOrCoverFault(); !fault.isEmpty()) {
        m_failed = true;
        ADD_FAILURE() << "scenario \"" << m_name.toStdString() << "\", step " << m_steps << " \""
                      << step.toStdString() << "\" failed: what it left after " << m_way.toStdString()
                      << " breaks what every step keeps for a keyboard's or screen reader's user: "
                      << fault.toStdString()
                      << "\n  screenshot: " << screenshot(step + QStringLiteral(" focus")).toStdString();
        return false;
    }
    return true;
}

QString Scenario::focusOrCoverFault() const
{
    QQuickWindow* shown = window();
    if (!shown || !shown->isVisible() || !shown->contentItem())
        return {};
    const DrawnScene scene(*shown);
    QQuickItem* focused = shown->activeFocusItem();
    if (!focused || focused == shown->contentItem()) {
        // Nowhere is the place for the focus only on a screen with nothing to focus (a splash).
        if (const QQuickItem* could = firstTabStop(*shown, scene)) {
            QString name;
            if (QAccessibleInterface* iface =
                    QAccessible::queryAccessibleInterface(const_cast<QQuickItem*>(could)))
                name = iface->text(QAccessible::Name);
            return QStringLiteral("the focus is on nothing, though \"") + name + QStringLiteral("\" [") +
                   DrawnScene::describe(could) + QStringLiteral("] could take it");
        }
    } else {
        const DrawnScene::Drawn* drawn = scene.find(focused);
        if (!shows(drawn))
            return QStringLiteral("the focus is on \"") + focusName() + QStringLiteral("\" [") +
                   DrawnScene::describe(focused) + QStringLiteral("], which does not show");
        if (const DrawnScene::Drawn* cover = scene.coverOf(*drawn))
            return QStringLiteral("the focus is on \"") + focusName() + QStringLiteral("\" [") +
                   DrawnScene::describe(focused) + QStringLiteral("], under ") +
                   DrawnScene::describe(cover->item);
        // A screen with nothing to focus (a splash) may leave it on its own nameless scope.
        if (focusName().isEmpty() && firstTabStop(*shown, scene))
            return QStringLiteral("the focus is on [") + DrawnScene::describe(focused) +
                   QStringLiteral("], which has no name");
        if (const QString crossed = iconARingCrosses(scene); !crossed.isEmpty())
            return QStringLiteral("the focus ring goes through an icon: ") + crossed;
    }
    // A screen reader's user reaches what the tree shows as usable: all of it must be where the eye
    // sees it, nothing of it under a view that covers it. The map keeps its markers' covers only while
    // one is on: a benchmark's run, which has none, is not judged by it.
    if (const QStringList hidden =
            map::MapMarkerList::screenReaderOn() ? hiddenUsableNodes(*shown, scene) : QStringList();
        !hidden.isEmpty())
        return QStringLiteral("%1 usable node(s) a screen reader reaches do not show: ").arg(hidden.size()) +
               hidden.mid(0, 3).join(QStringLiteral("; ")) +
               (hidden.size() > 3 ? QStringLiteral("; ...") : QString());
    return {};
}

qint64 Scenario::focusClock() const
{
    return m_focusClock ? m_focusClock() : m_sinceMade.elapsed();
}

Scenario::FocusedNode Scenario::focusedNode() const
{
    FocusedNode found;
    QQuickWindow* shown = window();
    QQuickItem* focused = shown ? shown->activeFocusItem() : nullptr;
    if (!focused || focused == shown->contentItem()) {
        found.identity = QStringLiteral("nothing");
        return found;
    }
    found.name = focusName();
    found.identity = QString::number(quintptr(focused), 16) + QLatin1Char('|') + found.name;
    // The node that stands for the focused item, and its way down from the application: a screen reader
    // is told of it by the focus event and reads it alone.
    QAccessibleInterface* node = nullptr;
    for (QQuickItem* item = focused; item && !node; item = item->parentItem())
        node = QAccessible::queryAccessibleInterface(item);
    if (!node)
        return found;
    QJsonArray way;
    for (QAccessibleInterface* at = node; at;) {
        QAccessibleInterface* parent = at->parent();
        if (!parent)
            break;
        const int index = parent->indexOfChild(at);
        if (index < 0)
            return found;
        way.prepend(index);
        if (parent->role() == QAccessible::Application)
            break;
        at = parent;
    }
    found.way = way;
    found.ownNode = node->object() == focused;
    const QString nodeName = node->text(QAccessible::Name);
    for (const QJsonValue index : way)
        found.identity += QLatin1Char('/') + QString::number(index.toInt());
    found.identity += QLatin1Char('|') + nodeName;
    return found;
}

Scenario::FocusVerdict Scenario::awaitFocus(const std::function<std::optional<QString>(FocusRest&)>& judge,
                                            qint64 faultStandsAfterMs, qint64 atMostMs)
{
    FocusRest rest;
    FocusVerdict verdict;
    const qint64 start = focusClock();
    for (;;) {
        // One turn of the loop, then a look at where it left the focus.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        const qint64 now = focusClock();
        QQuickWindow* shown = window();
        const FocusedNode focused = focusedNode();
        rest.look(now, focused.identity,
                  focused.name.isEmpty()
                      ? (focused.identity == QLatin1String("nothing") ? QStringLiteral("(nothing)")
                                                                      : QStringLiteral("(nothing named)"))
                      : focused.name,
                  !shown || testsupport::stillMoving(*shown).isEmpty());
        if (rest.restedFor(focusRestsMs, focusRestsTurns)) {
            if (const std::optional<QString> found = judge(rest)) {
                verdict.judged = true;
                verdict.fault = *found;
                verdict.holds = found->isEmpty();
                if (verdict.holds || rest.quietMs() >= faultStandsAfterMs)
                    break;
            }
        }
        if (now - start >= atMostMs) {
            verdict.holds = false;
            break;
        }
        QTest::qSleep(10);
    }
    verdict.way = rest.way();
    verdict.rest = rest.restInWords();
    return verdict;
}

QString Scenario::settledFocusOrCoverFault()
{
    QQuickWindow* shown = window();
    if (!shown)
        return {};
    // The keyboard's focus is the active window's: a window the X server has not given it yet holds none.
    if (!shown->isActive() && shown->isVisible()) {
        shown->requestActivate();
        (void)QTest::qWaitForWindowActive(shown, 2000);
    }
    // What the step set moving (a card sliding in, a fence taking the focus a turn later) is judged once
    // the focus has come to rest; a fault stands once it has rested 5 s on a still screen. A loaded
    // machine may make the card late, so that it only starts to slide in as that time runs out; no fault
    // is called while it moves, and a turn the machine stalls in counts for little.
    const FocusVerdict verdict = awaitFocus(
        [this](FocusRest& rest) -> std::optional<QString> {
            const QString looked = focusedNode().identity;
            QString fault = focusOrCoverFault();
            if (fault.isEmpty() && reachesTheBus()) {
                const std::optional<QString> onTheBus = busFocusFault();
                // The questions turn the loop: a focus that moved meanwhile has not rested, and the bus
                // is asked again once it has.
                if (!onTheBus || focusedNode().identity != looked) {
                    rest.restart();
                    return std::nullopt;
                }
                fault = *onTheBus;
            }
            return fault;
        },
        faultStandsMs, focusWaitAtMostMs);
    if (verdict.holds)
        return {};
    const QString fault =
        verdict.judged
            ? verdict.fault
            : QStringLiteral("the focus never came to rest within %1 s").arg(focusWaitAtMostMs / 1000);
    return fault + QStringLiteral(" (the focus went: ") + verdict.way + QStringLiteral("; at rest ") +
           verdict.rest + QLatin1Char(')');
}

std::optional<QString> Scenario::busFocusFault()
{
    if (focusedNode().way.isEmpty())
        return QString();
    FocusedNode asked;
    const std::optional<BusDriver::Answer> answer = askAboutTheFocus(
        [](const FocusedNode& focused) {
            return QJsonObject{{QStringLiteral("op"), QStringLiteral("at")},
                               {QStringLiteral("indices"), focused.way}};
        },
        &asked);
    if (!answer)
        return std::nullopt;
    // No node stands for the focused item any more: the question was about none.
    if (asked.way.isEmpty())
        return QString();
    if (!answer->ok)
        return QStringLiteral("the focused node on the bus: ") + answer->error;
    const QJsonArray states = answer->node.value(QLatin1String("states")).toArray();
    const QString reads = BusDriver::describe(answer->node);
    if (!states.contains(QStringLiteral("showing")))
        return QStringLiteral("the focused node on the bus does not show: ") + reads;
    // An item with no node of its own (a field's inner text input) is read through the node around it.
    if (asked.ownNode && !states.contains(QStringLiteral("focused")))
        return QStringLiteral("the node of the focused item is not focused on the bus: ") + reads;
    if (answer->node.value(QLatin1String("name")).toString().trimmed().isEmpty() && asked.name.isEmpty())
        return QStringLiteral("the focused node on the bus has no name: ") + reads;
    return QString();
}

QString Scenario::screenshot(const QString& step)
{
    QString slug = step.toLower();
    static const QRegularExpression notWord(QStringLiteral("[^a-z0-9]+"));
    slug.replace(notWord, QStringLiteral("-"));
    while (slug.endsWith(QLatin1Char('-')))
        slug.chop(1);
    while (slug.startsWith(QLatin1Char('-')))
        slug.remove(0, 1);
    const QString path =
        m_folder + QStringLiteral("/%1-%2.png").arg(m_steps, 2, 10, QLatin1Char('0')).arg(slug);
    QQuickWindow* shown = window();
    if (!shown || !shown->grabWindow().save(path))
        return QStringLiteral("(none: ") + (shown ? QStringLiteral("the window could not be grabbed)")
                                                  : QStringLiteral("no window yet)"));
    return path;
}

} // namespace scenarios
