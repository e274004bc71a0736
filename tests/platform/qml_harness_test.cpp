#include "support/qml_harness.h"

#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace {

class ProbeStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(int presses READ presses NOTIFY pressesChanged)
public:
    int presses() const { return m_presses; }
    Q_INVOKABLE void press()
    {
        ++m_presses;
        emit pressesChanged();
    }
signals:
    void pressesChanged();

private:
    int m_presses = 0;
};

} // namespace

TEST(QmlHarness, LoadsAViewWithAStoreClicksTypesReadsAndSavesAScreenshot)
{
    ProbeStore store;
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.load(QUrl("qrc:/lumra/tests/qml/HarnessProbe.qml"),
                             {{"title", "Hello"}, {"store", QVariant::fromValue<QObject*>(&store)}}))
        << harness.errors().toStdString();

    EXPECT_EQ(harness.text("title"), "Hello");
    EXPECT_EQ(harness.size("button"), QSizeF(100, 32));
    EXPECT_EQ(harness.find("missing"), nullptr);

    ASSERT_TRUE(harness.click("button"));
    EXPECT_EQ(store.presses(), 1);
    EXPECT_EQ(harness.text("count"), "1");

    ASSERT_TRUE(harness.typeText("input", "Flinders St"));
    EXPECT_EQ(harness.text("input"), "Flinders St");

    const QString path = harness.saveScreenshot("qml_harness_probe");
    ASSERT_FALSE(path.isEmpty());
    const QImage shot(path);
    EXPECT_EQ(shot.size(), QSize(200, 120));
}

TEST(QmlHarness, InlineComponentsAndLoadErrors)
{
    testsupport::QmlHarness harness;
    ASSERT_TRUE(
        harness.loadData("import QtQuick\nItem { Text { objectName: \"label\"; text: \"inline\" } }"));
    EXPECT_EQ(harness.text("label"), "inline");
    EXPECT_EQ(harness.window()->size(), testsupport::QmlHarness::defaultWindowSize);

    testsupport::QmlHarness broken;
    EXPECT_FALSE(broken.loadData("import QtQuick\nItem { nonsense: 1 }"));
    EXPECT_FALSE(broken.errors().isEmpty());
}

// A view that throws or warns still draws something, so the test's own checks would pass over it: the
// harness fails the test with what QML said, and only with that.
TEST(QmlHarness, FailsTheTestOnEveryWarningQmlReports)
{
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::QmlHarness harness;
            ASSERT_TRUE(harness.loadData("import QtQuick\nItem { property var row: null\n"
                                         "Text { text: parent.row.name } }"));
        },
        "TypeError: Cannot read property 'name' of null");
    EXPECT_NONFATAL_FAILURE(
        {
            testsupport::QmlHarness harness;
            ASSERT_TRUE(harness.loadData("import QtQuick\nColumn { Rectangle { anchors.fill: parent } }"));
        },
        "Column will not function");

    {
        testsupport::QmlHarness quiet;
        ASSERT_TRUE(quiet.loadData("import QtQuick\nItem { Component.onCompleted: console.log(\"fine\") }"));
        qWarning("a warning of the test's own, not of QML");
        EXPECT_TRUE(quiet.warnings().messages().isEmpty());
    }

    testsupport::QmlHarness provoked;
    ASSERT_TRUE(
        provoked.loadData("import QtQuick\nItem { Component.onCompleted: console.warn(\"on purpose\") }"));
    ASSERT_EQ(provoked.warnings().messages().size(), 1);
    EXPECT_TRUE(provoked.warnings().messages().first().contains("on purpose"));
    provoked.warnings().clear();
}

// Only controls count: a control partly past the window's edge is cut off, one drawn over another's
// centre covers it; what a scrolling view holds may run past its edge the way it scrolls, and what lies
// wholly outside the window is not looked at.
TEST(QmlHarness, FindsControlsCutOffByTheWindowOrCoveredByAnother)
{
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(R"(
import QtQuick
Item {
    width: 300; height: 200
    component Button: Rectangle {
        width: 60; height: 40
        Accessible.role: Accessible.Button
        Accessible.name: objectName
    }
    Button { objectName: "whole"; x: 10; y: 10 }
    Button { objectName: "past the edge"; x: 270; y: 10 }
    Button { objectName: "under"; x: 10; y: 100 }
    Button { objectName: "over"; x: 30; y: 110 }
    Button { objectName: "out of sight"; x: 400; y: 10 }
    Rectangle { width: 300; height: 60; y: 140; color: "grey"; Accessible.ignored: true; MouseArea { anchors.fill: parent } }
    Flickable {
        y: 150; width: 300; height: 50
        contentWidth: 500; flickableDirection: Flickable.HorizontalFlick; clip: true
        Row { Repeater { model: 6; Button { objectName: "chip " + index } } }
    }
    Text { x: 280; y: 60; text: "a label is no control" }
}
)")) << harness.errors().toStdString();
    const QStringList faults = harness.layoutFaults();
    ASSERT_EQ(faults.size(), 2) << faults.join('\n').toStdString();
    EXPECT_TRUE(faults[0].startsWith("\"past the edge\"")) << faults[0].toStdString();
    EXPECT_TRUE(faults[0].contains("cut off"));
    EXPECT_TRUE(faults[1].startsWith("\"over\"")) << faults[1].toStdString();
    EXPECT_TRUE(faults[1].contains("covers \"under\""));

    harness.resize(QSize(200, 200));
    EXPECT_EQ(harness.window()->size(), QSize(200, 200));
}

// The view tests read what the screen shows the same on a busy machine as on an idle one: animations
// move on the test's clock alone, an animation that starts again starts from its beginning, settling
// runs what ends (and what its end starts) to the end past a spinner that never does, and lays out what
// moved; waiting moves the clock on until what the test waits for holds.
TEST(QmlHarness, AnimationsMoveOnTheTestsClockAndSettleToWhereTheyRest)
{
    testsupport::QmlHarness harness;
    ASSERT_TRUE(harness.loadData(R"(
import QtQuick
Item {
    id: root
    width: 300; height: 100
    property real reveal: 0
    property bool spins: true
    Behavior on reveal { NumberAnimation { duration: 200 } }
    Rectangle {
        objectName: "spinner"; width: 10; height: 10
        RotationAnimation on rotation { from: 0; to: 360; duration: 1000; loops: Animation.Infinite; running: root.spins }
    }
    Row {
        y: 20
        Rectangle { objectName: "grows"; width: 100 + 100 * root.reveal; height: 10 }
        Rectangle { objectName: "after"; width: 10; height: 10 }
    }
    Rectangle {
        id: follows
        objectName: "follows"; y: 40; width: 10; height: 10
        opacity: 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
    }
    // The reveal's end starts a fade of its own.
    onRevealChanged: if (reveal === 1) follows.opacity = 1
}
)")) << harness.errors().toStdString();
    QObject* root = harness.root();
    const auto reveal = [&] { return root->property("reveal").toReal(); };

    root->setProperty("reveal", 1);
    // Real time passes and the event loop turns; the reveal stays at its start.
    QTest::qWait(250);
    EXPECT_EQ(reveal(), 0);

    harness.advanceAnimations(100);
    EXPECT_GT(reveal(), 0);
    EXPECT_LT(reveal(), 1);
    EXPECT_TRUE(harness.settleAnimations());
    EXPECT_EQ(reveal(), 1);
    EXPECT_EQ(harness.property("follows", "opacity").toReal(), 1);
    EXPECT_EQ(harness.find("after")->x(), 200) << "laid out where the grown one ends";

    // Once nothing runs, the next animation starts from its beginning.
    root->setProperty("spins", false);
    EXPECT_TRUE(harness.settleAnimations());
    root->setProperty("reveal", 0);
    harness.advanceAnimations(100);
    EXPECT_GT(reveal(), 0);
    EXPECT_LT(reveal(), 1);

    EXPECT_TRUE(harness.waitFor([&] { return reveal() == 0; }));
}

#include "qml_harness_test.moc"
