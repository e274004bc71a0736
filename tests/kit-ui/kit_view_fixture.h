#pragma once

#include "kit/ui/kit_theme.h"
#include "support/qml_harness.h"

#include <QQmlEngine>
#include <QtPlugin>
#include <gtest/gtest.h>

// A view test: a harness whose engine finds Lumra.Kit, in the light appearance at the start.
class KitViewTest : public ::testing::Test {
protected:
    KitViewTest() { harness.engine().addImportPath(QStringLiteral("qrc:/")); }
    ~KitViewTest() override { kit::KitTheme::sharedInstance().setIsDark(false); }

    static QUrl component(const QString& name) { return QUrl(QStringLiteral("qrc:/Lumra/Kit/%1.qml").arg(name)); }

    testsupport::QmlHarness harness;
};
