/*
 * Gives parking view checks a common base that loads QML text into an offscreen window, sends
 * clicks and switches the theme. Loading, clicking and switching end in settle(), which runs the
 * device's scheduler until it is idle, so a caller can check results straight away. The theme
 * outlives a single check, so the destructor sets it back to light.
 */
#pragma once

#include "kit/ui/kit_theme.h"
#include "parking_fixture.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QCoreApplication>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace parking_test {

// An offscreen view of the parking module on the virtual main loop, light or dark.
class ParkingViewTest : public ::testing::Test {
protected:
    ParkingViewTest() = default;
    // Derived classes delete the root themselves before this runs, so root() has to be null once
    // its object is gone.
    ~ParkingViewTest() override
    {
        delete harness.root();
        settle();
        testsupport::appTheme().setIsDark(false);
    }

    // A failed load is reported with the QML errors and also returned, so that the caller can stop
    // before it touches a missing root.
    bool loadQml(const QByteArray& qml, const QVariantMap& properties = {}, QSize window = {390, 300})
    {
        const bool loaded = harness.loadData(qml, properties);
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        if (loaded) {
            harness.window()->resize(window);
            qobject_cast<QQuickItem*>(harness.root())->setSize(QSizeF(window));
            harness.window()->setColor(testsupport::appTheme()
                                           .colors()
                                           ->value(QStringLiteral("appSystemBackground"))
                                           .value<QColor>());
        }
        settle();
        return loaded;
    }
    void settle()
    {
        harness.settle([this] { device.scheduler.runUntilIdle(); });
    }
    bool visible(const QString& name) const { return harness.isVisible(name); }
    // A click at a point of the named item, in its own coordinates.
    bool clickAt(const QString& name, QPointF at)
    {
        // False means the item is missing or hidden. A disabled item is still clicked and gives
        // true.
        QQuickItem* item = harness.find(name);
        if (!item || !item->isVisible())
            return false;
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, item->mapToScene(at).toPoint());
        settle();
        return true;
    }
    void setDark(bool dark)
    {
        testsupport::appTheme().setIsDark(dark);
        // There may be no window before the first load; loadQml() sets the background itself.
        if (harness.window())
            harness.window()->setColor(testsupport::appTheme()
                                           .colors()
                                           ->value(QStringLiteral("appSystemBackground"))
                                           .value<QColor>());
        settle();
    }
    static QString scheme(bool dark) { return dark ? QStringLiteral("dark") : QStringLiteral("light"); }

    // Declared before the harness so that it is destroyed after it, as settling runs this device's
    // scheduler.
    Device device{QDateTime(QDate(2026, 12, 9), QTime(10, 0), QTimeZone(11 * 3600)), QTimeZone(11 * 3600)};
    testsupport::QmlHarness harness;
};

} // namespace parking_test
