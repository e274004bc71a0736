#include "support/qml_harness.h"

#include <QFileInfo>
#include <QImage>
#include <QObject>
#include <QQuickWindow>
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

#include "qml_harness_test.moc"
