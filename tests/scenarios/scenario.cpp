#include "scenario.h"
#include "accessibility_audit.h"
#include "screen_reader.h"

#include "support/drawn_scene.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSet>
#include <QStyleHints>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>

namespace scenarios {

namespace {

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

} // namespace

Scenario::Scenario(const QString& name, std::function<QQuickWindow*()> window)
    : m_name(name)
    , m_folder(QStringLiteral(LUMRA_SCENARIO_DIR) +
               (onRealWindow() ? QStringLiteral("-real-window/") : QStringLiteral("/")) + name)
    , m_window(std::move(window))
{
    // Screenshots of an earlier run would pass for this one's.
    QDir(m_folder).removeRecursively();
    QDir().mkpath(m_folder);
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

QQuickItem* Scenario::item(const QString& objectName) const
{
    QQuickWindow* shown = window();
    if (!shown)
        return nullptr;
    // Cards keep hidden faces with controls of the same name: the one on screen is the one meant.
    if (QQuickItem* visible = testsupport::findItem(shown->contentItem(), objectName, true))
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

QString Scenario::whyNotTappable(const QQuickItem& control, const testsupport::DrawnScene& scene)
{
    const testsupport::DrawnScene::Drawn* drawn = scene.find(&control);
    if (!drawn || drawn->rect.width() < 1 || drawn->rect.height() < 1)
        return QStringLiteral("it is not drawn inside the window or the part of its list that shows");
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
            // A finger waits for the screen to settle; an eye sees a splash while it plays.
            found.why = toTap ? testsupport::stillMoving(*shown) : QString();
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
    const Found found = waitForControl(objectName, timeout, false);
    if (found.control && !isDrawn(found.control))
        return finish(step, false,
                      QStringLiteral("the control \"") + objectName +
                          QStringLiteral("\" drawn on the window, but what holds it is not drawn there"));
    return finish(step, found.control != nullptr, lookedFor(objectName, {}, timeout, found));
}

bool Scenario::tap(const QString& step, const QString& objectName, Timeout timeout)
{
    if (m_failed)
        return false;
    const Found found = waitForControl(objectName, timeout, true);
    if (found.control && !isDrawn(found.control))
        return finish(
            step, false,
            QStringLiteral("the control \"") + objectName +
                QStringLiteral("\" drawn on the window to tap, but what holds it is not drawn there"));
    if (found.control)
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, found.at.toPoint());
    return finish(step, found.control != nullptr,
                  lookedFor(objectName, QStringLiteral("to tap "), timeout, found));
}

bool Scenario::longPress(const QString& step, const QString& objectName, Timeout timeout)
{
    if (m_failed)
        return false;
    const Found found = waitForControl(objectName, timeout, true);
    if (found.control && !isDrawn(found.control))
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
    if (found)
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, at->toPoint());
    return finish(step, found,
                  what + QStringLiteral(" to tap within ") + seconds(timeout) +
                      (moving.isEmpty() ? QString()
                                        : QStringLiteral(" (") + moving + QStringLiteral(" never stopped)")));
}

bool Scenario::type(const QString& step, const QString& objectName, const QString& text, Timeout timeout)
{
    if (m_failed)
        return false;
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
        QTest::mouseClick(shown, Qt::LeftButton, Qt::NoModifier, found.at.toPoint());
        focused = QTest::qWaitFor([&] { return control && control->hasActiveFocus(); }, 2000);
        const Timeout left = timeout - Timeout(clock.elapsed());
        if (!focused && left > Timeout(0))
            found = waitForControl(objectName, left, true);
        else
            break;
    }
    if (focused) {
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
    const QList<ScreenReader::Node> nodes = ScreenReader::listen(*shown, &error);
    if (nodes.isEmpty())
        return finish(step, false,
                      QStringLiteral("the app on the accessibility bus (") + error + QLatin1Char(')'));
    const QList<ScreenReader::Finding> findings = ScreenReader::check(nodes, *shown);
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

bool Scenario::finish(const QString& step, bool ok, const QString& lookedFor)
{
    ++m_steps;
    // What the step left on the screen is drawn before it is saved.
    if (ok)
        QCoreApplication::processEvents();
    const QString path = screenshot(step);
    if (!ok) {
        m_failed = true;
        ADD_FAILURE() << "scenario \"" << m_name.toStdString() << "\", step " << m_steps << " \""
                      << step.toStdString() << "\" failed: it looked for " << lookedFor.toStdString()
                      << "\n  screenshot: " << path.toStdString();
        return false;
    }
    // Every screen a step shows is one a person uses: each control on it that takes a tap is named.
    const QQuickWindow* shown = window();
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
    }
    return unlabelled.isEmpty();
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
