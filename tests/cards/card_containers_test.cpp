/*
 * Loads small QML scenes into a test window and checks where the card containers place their
 * content. Items are found by object name, and their scene rectangles are compared with figures
 * worked out for a window of 390 by 844. A click and grabbed pixels show that the area around a
 * card stays open to what lies beneath.
 */
#include "card_view_fixture.h"

#include "kit/ui/rounded_corner.h"

#include <QQuickItem>

namespace cardstest {
namespace {

using CardContainersTest = CardViewTest;

TEST_F(CardContainersTest, AContainerPinsItsContentToTheBottomEdgeOrTheTopAndLetsTheMapBeneathTakeTaps)
{
    for (const bool bottom : {true, false}) {
        SCOPED_TRACE(bottom ? "bottom" : "top");
        const QByteArray qml =
            "import QtQuick\nimport Lumra.Cards\n"
            "Rectangle { id: root; width: 390; height: 844; color: '#8a8f9c'\n"
            "  property int mapTaps: 0\n"
            "  MouseArea { anchors.fill: parent; onClicked: root.mapTaps++ }\n"
            "  CardContainingView { alignBottom: " +
            QByteArray(bottom ? "true" : "false") +
            "\n    Rectangle { objectName: 'card'; width: 300; height: 200; color: 'white' } } }";
        ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
        EXPECT_EQ(sceneRect("card-containing-view"), QRectF(0, 0, 390, 844));
        // Centred across: (390 - 300) / 2 = 45. At the bottom the card starts at 844 - 200 = 644.
        EXPECT_EQ(sceneRect("card"), QRectF(45, bottom ? 844 - 200 : 0, 300, 200));
        // The clear layer does not hide the map: a tap beside the card reaches it.
        QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(200, 420));
        EXPECT_EQ(harness.root()->property("mapTaps").toInt(), 1);
        const QImage shot = harness.window()->grabWindow();
        EXPECT_EQ(shot.pixelColor(200, 420), QColor("#8a8f9c"));
        EXPECT_EQ(shot.pixelColor(200, bottom ? 843 : 0), QColor(Qt::white));
    }
}

TEST_F(CardContainersTest, ADockedCardIsAsWideAsTheScreenAtTheBottomWithItsTopPaddingAboveTheRoundedContent)
{
    // The content sets a height but no width, so the 390 measured below comes from the container.
    const QByteArray qml =
        "import QtQuick\nimport Lumra.Kit\nimport Lumra.Cards\n"
        "Rectangle { width: 390; height: 844; color: '#8a8f9c'\n"
        "  DockedCardView { topPadding: 24\n"
        "    Rectangle { objectName: 'place'; height: 180; color: Theme.colors.appSystemBackground\n"
        "      Text { x: 20; y: 24; text: 'Harbour Bridge'; font: Theme.font(20, 'bold');"
        " color: Theme.colors.appTextColor } } } }";
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    EXPECT_EQ(sceneRect("place"), QRectF(0, 844 - 180, 390, 180));
    // The padding adds to the frame: it starts at 640 and is 204 high, ending at 844.
    EXPECT_EQ(sceneRect("docked-card-frame"), QRectF(0, 844 - 180 - 24, 390, 180 + 24));
    QQuickItem* clip = item("docked-card-clip");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->property("radius").toReal(), 20);
    EXPECT_EQ(clip->property("corners").toInt(),
              int(kit::RoundedCorner::TopLeft | kit::RoundedCorner::TopRight));
    // The content keeps its own height when it grows.
    item("place")->setHeight(220);
    // The bottom edge stays put while the top moves from 664 to 624.
    EXPECT_TRUE(waitFor([&] { return sceneRect("place") == QRectF(0, 844 - 220, 390, 220); }));
    harness.saveScreenshot("docked-card-light");
    setDark(true);
    harness.saveScreenshot("docked-card-dark");
}

} // namespace
} // namespace cardstest
