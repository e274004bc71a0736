#pragma once

#include "kit/ui/kit_theme.h"
#include "rx/virtual_scheduler.h"
#include "support/qml_harness.h"
#include "support/qml_singletons.h"

#include <QColor>
#include <QQmlEngine>
#include <QTest>
#include <QtPlugin>
#include <gtest/gtest.h>

#include <functional>

// A view test: a harness whose engine finds Lumra.Kit, in the light appearance at the start, with a
// virtual main loop that the test turns.
class KitViewTest : public ::testing::Test {
protected:
    KitViewTest() = default;
    ~KitViewTest() override { testsupport::appTheme().setIsDark(false); }

    static QUrl component(const QString& name)
    {
        return QUrl(QStringLiteral("qrc:/Lumra/Kit/%1.qml").arg(name));
    }

    static void setDark(bool dark) { testsupport::appTheme().setIsDark(dark); }
    // A named colour of the catalogue as the current appearance shows it.
    static QColor themeColor(const QString& name)
    {
        return testsupport::appTheme().colors()->value(name).value<QColor>();
    }
    QColor colorOf(const QString& item, const char* property = "color") const
    {
        return harness.property(item, property).value<QColor>();
    }

    // For what only the views' own animations move (a slide-in, a sweep): turns the event loop and the
    // animations' clock until the condition holds.
    bool waitFor(const std::function<bool()>& condition) { return harness.waitFor(condition); }

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler mainScheduler{scheduler};
    testsupport::QmlHarness harness;
};
