#pragma once

#include "kit/ui/kit_theme.h"
#include "rx/virtual_scheduler.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QAbstractAnimation>
#include <QColor>
#include <QCoreApplication>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace cardstest {

// A view test of the card containers: a harness whose engine finds Lumra.Cards and the modules it
// imports, in the light appearance at the start, with the main loop on virtual time.
class CardViewTest : public ::testing::Test {
protected:
    CardViewTest() = default;
    ~CardViewTest() override { testsupport::appTheme().setIsDark(false); }

    static void setDark(bool dark) { testsupport::appTheme().setIsDark(dark); }
    static QColor themeColor(const QString& name)
    {
        return testsupport::appTheme().colors()->value(name).value<QColor>();
    }

    QQuickItem* item(const QString& objectName) const { return harness.find(objectName); }
    // The item's rectangle in the window.
    QRectF sceneRect(const QString& objectName) const
    {
        QQuickItem* found = harness.find(objectName);
        return found ? found->mapRectToScene(QRectF(0, 0, found->width(), found->height())) : QRectF();
    }
    QString accessibleName(const QString& objectName) const
    {
        QQuickItem* found = harness.find(objectName);
        return found ? QQmlProperty(found, QStringLiteral("Accessible.name"), qmlContext(found))
                           .read()
                           .toString()
                     : QString();
    }
    bool accessibleIgnored(const QString& objectName) const
    {
        QQuickItem* found = harness.find(objectName);
        return found &&
               QQmlProperty(found, QStringLiteral("Accessible.ignored"), qmlContext(found)).read().toBool();
    }
    // Turns the event loop and the animations' clock until the condition holds: for layout passes and
    // what the cards' own animations move.
    bool waitFor(const std::function<bool()>& condition) { return harness.waitFor(condition); }

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler mainScheduler{scheduler};
    testsupport::QmlHarness harness;
};

} // namespace cardstest
