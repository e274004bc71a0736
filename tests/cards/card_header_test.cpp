/*
 * Loads small QML scenes with a card header or a map back button and checks their geometry,
 * colours, accessible names and taps. Positions are compared in scene coordinates, so the expected
 * numbers build on where each scene places the item: the header starts at 60 and the back button's
 * slot at 20. Taps are counted by a property on the scene's root, which the button's action
 * raises. Expected colours are looked up after the theme is switched, so they follow light and
 * dark.
 */
#include "card_view_fixture.h"

#include "kit/ui/rounded_corner.h"

#include <QQuickItem>

namespace cardstest {
namespace {

class CardHeaderTest : public CardViewTest {
protected:
    // A header over a grey backdrop, with a title as its content; closes counts the close taps.
    bool loadHeader(bool draggable, bool closable)
    {
        // A closeAction of null is how the scene asks for no close button; otherwise the action
        // raises the root's count, which tests read back as a property.
        const QByteArray qml = "import QtQuick\nimport Lumra.Kit\nimport Lumra.Cards\n"
                               "Rectangle { id: root; width: 390; height: 200; color: '#8a8f9c'\n"
                               "  property int closes: 0\n"
                               "  CardHeaderView { y: 60; isDraggable: " +
                               QByteArray(draggable ? "true" : "false") +
                               "\n    closeAction: " + QByteArray(closable ? "() => root.closes++" : "null") +
                               "\n    Text { objectName: 'header-title'; width: parent.width; height: 44;"
                               " text: 'Central Station'; horizontalAlignment: Text.AlignHCenter;"
                               " font: Theme.font(20, 'bold'); color: Theme.colors.appTextColor } } }";
        // A failed expectation in a helper does not stop its caller, so the result is also
        // returned for the test to assert on.
        const bool loaded = harness.loadData(qml);
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    bool visible(const QString& objectName) const
    {
        // An item that is absent counts as not visible, the same as one that is hidden, so a false
        // result does not tell the two apart.
        QQuickItem* found = item(objectName);
        return found && found->isVisible();
    }
};

TEST_F(CardHeaderTest, TheTopRowHoldsTheGrabBarAndTheCloseButtonWhenAskedAndKeepsFourPointsOtherwise)
{
    struct Case {
        bool draggable;
        bool closable;
        qreal rowHeight; // the grab bar is 16 + 5 high; the close button row 16 + 20 + 4
    };
    // With both parts asked for, the row is 40 high and not 61: they share the row, and the taller
    // one sets its height.
    const Case cases[] = {{false, false, 4}, {true, false, 21}, {false, true, 40}, {true, true, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "draggable " << c.draggable << ", closable " << c.closable);
        ASSERT_TRUE(loadHeader(c.draggable, c.closable));
        EXPECT_EQ(visible("card-header-grab-bar"), c.draggable);
        EXPECT_EQ(visible("card-close-button"), c.closable);
        EXPECT_EQ(sceneRect("card-header-top-row").height(), c.rowHeight);
        // The content follows the row after the stack's spacing, and the background holds both.
        EXPECT_EQ(sceneRect("header-title").top(), 60 + c.rowHeight + 8);
        EXPECT_EQ(sceneRect("card-header-background"), sceneRect("card-header"));
        EXPECT_EQ(sceneRect("card-header").height(), c.rowHeight + 8 + 44);
        if (c.draggable) {
            EXPECT_EQ(sceneRect("grab-bar-image"), QRectF((390 - 36) / 2.0, 60 + 16, 36, 5));
        }
        if (c.closable) {
            EXPECT_EQ(sceneRect("card-close-button"), QRectF(390 - 16 - 20, 60 + 16, 20, 20));
        }
    }
    // The scene left by the loop is its last case, so both pictures show the grab bar and the
    // close button together.
    harness.saveScreenshot("card-header-light");
    setDark(true);
    harness.saveScreenshot("card-header-dark");
}

TEST_F(CardHeaderTest, TheCloseButtonRunsItsActionOnEveryTapAndTheButtonsAreAnnouncedButNotTheGrabBar)
{
    ASSERT_TRUE(loadHeader(true, true));
    EXPECT_TRUE(harness.click("card-close-button"));
    EXPECT_EQ(harness.root()->property("closes").toInt(), 1);
    EXPECT_TRUE(harness.click("card-close-button"));
    EXPECT_EQ(harness.root()->property("closes").toInt(), 2);
    EXPECT_EQ(accessibleName("card-close-button"), "Close");
    EXPECT_TRUE(accessibleIgnored("card-header-grab-bar"));
    // A tap on the header outside the button does nothing.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, QPoint(100, 70));
    // The point (100, 70) is inside the top row, which spans 60 to 100, but well left of the
    // button, which starts at 354, so the count stays at 2.
    EXPECT_EQ(harness.root()->property("closes").toInt(), 2);
}

TEST_F(CardHeaderTest, TheHeaderHasRoundedTopCornersInTheHeaderColourAndDrawsOverTheCardBody)
{
    ASSERT_TRUE(loadHeader(false, false));
    QQuickItem* background = item("card-header-background");
    ASSERT_TRUE(background);
    EXPECT_EQ(background->property("radius").toReal(), 10);
    EXPECT_EQ(background->property("corners").toInt(),
              int(kit::RoundedCorner::TopLeft | kit::RoundedCorner::TopRight));
    // Siblings have a z of 0 unless set, so 1 draws the header over a card body that is declared
    // after it.
    EXPECT_EQ(item("card-header")->z(), 1);
    for (const bool dark : {false, true}) {
        setDark(dark);
        EXPECT_EQ(background->property("color").value<QColor>(), themeColor("HeaderCarBG"));
    }
    // The loop ends in dark, so the picture and the colours it is compared with are both dark.
    const QImage shot = harness.window()->grabWindow();
    // This header spans 60 to 116 (4 + 8 + 44 high), so the point is inside it, left of the
    // centred title. Image pixels are read with scene coordinates, which match only at one pixel
    // per point.
    EXPECT_EQ(shot.pixelColor(20, 110), themeColor("HeaderCarBG"));
    // The corner itself lets the backdrop through.
    EXPECT_NE(shot.pixelColor(0, 60), themeColor("HeaderCarBG"));
}

TEST_F(CardHeaderTest, TheBackButtonIsACircleLeftOfTheMapWithItsChevronAndRunsItsActionOnEveryTap)
{
    const QByteArray qml = "import QtQuick\nimport Lumra.Cards\n"
                           "Rectangle { id: root; width: 200; height: 100; color: '#8a8f9c'\n"
                           "  property int backs: 0\n"
                           "  MapCardBackButton { y: 20; action: () => root.backs++ } }";
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    // 16 points in from the edge, 2 points above its slot; the chevron sits left of the circle's centre.
    EXPECT_EQ(sceneRect("map-card-back-button-label"), QRectF(16, 18, 43, 40));
    // The 40-point circle is centred in the 43-point label, which puts it 1.5 points in: 16 + 1.5
    // = 17.5.
    EXPECT_EQ(sceneRect("map-card-back-button-circle"), QRectF(17.5, 18, 40, 40));
    EXPECT_LT(sceneRect("map-card-back-button-chevron").center().x(),
              sceneRect("map-card-back-button-circle").center().x());
    EXPECT_EQ(accessibleName("map-card-back-button"), "Back");
    EXPECT_TRUE(harness.click("map-card-back-button-label"));
    EXPECT_TRUE(harness.click("map-card-back-button-label"));
    EXPECT_EQ(harness.root()->property("backs").toInt(), 2);
    for (const bool dark : {false, true}) {
        // The theme is switched on the loaded scene without a reload, so the colours must be live
        // bindings and not values read once at the start.
        setDark(dark);
        EXPECT_EQ(harness.property("map-card-back-button-circle", "color").value<QColor>(),
                  themeColor("appSystemBackground"));
        EXPECT_EQ(harness.property("map-card-back-button-chevron", "color").value<QColor>(),
                  themeColor("appTextColor"));
        harness.saveScreenshot(dark ? "map-card-back-button-dark" : "map-card-back-button-light");
    }
}

} // namespace
} // namespace cardstest
