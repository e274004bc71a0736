/*
 * Tests the expandable card at two levels: its drag rules alone, then the QML view that turns
 * pointer events into those rules. The rule tests feed dragChanged translations measured from the
 * press, finish with dragEnded, and read padding, offset and outcome. The view tests load a card
 * into a 390 by 844 scene and tell two values apart: the rule object's topPadding, which takes the
 * resting value at release, and the view's shownTopPadding, which animates towards it. Animation
 * time is advanced by hand, so finishAnimations has to run before the shown position can be
 * compared with a rest.
 */
#include "card_view_fixture.h"

#include "cards/expandable_card_drag.h"

#include <QPointingDevice>
#include <QQuickItem>

#include <memory>
#include <vector>

namespace cardstest {
namespace {

using cards::ExpandableCardDrag;
using Outcome = cards::ExpandableCardDrag::Outcome;

// A card collapsed at 240 points, or expanded at 60 after a first long drag up.
void expand(ExpandableCardDrag& drag)
{
    // Starting from 240, a translation of -200 is beyond the 150 points needed to expand, so the
    // release settles at 60. The drag shows 40 on the way, since the finger may carry the card
    // above its expanded rest.
    drag.dragChanged(-200);
    ASSERT_EQ(drag.dragEnded(-200), Outcome::Settled);
    // Later translations are added to this starting padding, so the expanded cases count from 60,
    // not from 240.
    ASSERT_EQ(drag.startingTopPadding(), ExpandableCardDrag::expandedTopPadding);
}

TEST(ExpandableCardDragTest, ADragMovesTheCardWithTheFingerAndTheReleaseSettlesOrDismissesIt)
{
    // Each case describes one drag: the state before it, what must show while the finger is down,
    // and where the release leads. For a dismissal settledAt is not compared, because the card
    // does not settle.
    struct Case {
        const char* name;
        bool expanded;
        std::vector<qreal> moves; // translations from the press, the last one at the release
        // Padding and offset split the downward movement: padding grows up to the collapsed
        // position of 240, and only the remainder becomes yOffset. From 60, moving down 200 makes
        // 260, shown as padding 240 and offset 20.
        qreal topPaddingDuringDrag;
        qreal yOffsetDuringDrag;
        Outcome outcome;
        qreal settledAt;
    };
    // The cases sit in pairs on both sides of each limit. A move of exactly 150 springs back and
    // 151 changes the rest. An expanded card is dismissed only past an offset of 50: 60 + 230 =
    // 290 leaves 50 and collapses, while 231 leaves 51 and dismisses. A collapsed card needs more
    // than 150 down and a last move that goes down, so 190, 200, 195 settles although 195 is long
    // enough.
    const Case cases[] = {
        {"collapsed, up 100: springs back", false, {-50, -100}, 140, 0, Outcome::Settled, 240},
        {"collapsed, up exactly 150: springs back", false, {-150}, 90, 0, Outcome::Settled, 240},
        {"collapsed, up 151: expands", false, {-151}, 89, 0, Outcome::Settled, 60},
        {"collapsed, up 200: expands", false, {-100, -200}, 40, 0, Outcome::Settled, 60},
        {"collapsed, up beyond the top: stops at 0, expands",
         false,
         {-100, -300},
         0,
         0,
         Outcome::Settled,
         60},
        {"expanded, up a little: stays expanded", true, {-30}, 30, 0, Outcome::Settled, 60},
        {"expanded, down 100: stays expanded", true, {50, 100}, 160, 0, Outcome::Settled, 60},
        {"expanded, down exactly 150: stays expanded", true, {150}, 210, 0, Outcome::Settled, 60},
        {"expanded, down 151: collapses", true, {151}, 211, 0, Outcome::Settled, 240},
        {"expanded, down 200: collapses", true, {100, 200}, 240, 20, Outcome::Settled, 240},
        {"expanded, down to an offset of exactly 50: collapses", true, {230}, 240, 50, Outcome::Settled, 240},
        {"expanded, down to an offset of 51: dismisses", true, {231}, 240, 51, Outcome::Dismissed, 240},
        {"collapsed, fling down 200: dismisses", false, {100, 200}, 240, 200, Outcome::Dismissed, 240},
        {"collapsed, down exactly 150: springs back", false, {150}, 240, 150, Outcome::Settled, 240},
        {"collapsed, down 151: dismisses", false, {151}, 240, 151, Outcome::Dismissed, 240},
        {"collapsed, down 200 ending with a move up: springs back",
         false,
         {190, 200, 195},
         240,
         195,
         Outcome::Settled,
         240},
        {"collapsed, down 200 ending without moving: an equal move counts as up",
         false,
         {200, 200},
         240,
         200,
         Outcome::Settled,
         240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh object for each case keeps the starting padding and last direction of one drag
        // out of the next.
        ExpandableCardDrag drag;
        drag.setInitialTopPadding(240);
        // Expanding goes through a real drag, so these cases also show that a second drag starts
        // cleanly from the state the first one left.
        if (c.expanded)
            expand(drag);
        for (const qreal dy : c.moves)
            drag.dragChanged(dy);
        // The state is read before the release, because dragEnded replaces both values when the
        // card settles.
        EXPECT_EQ(drag.topPadding(), c.topPaddingDuringDrag);
        EXPECT_EQ(drag.yOffset(), c.yOffsetDuringDrag);
        EXPECT_FALSE(drag.settling());
        // The release repeats the last translation. It must not itself count as an equal move, or
        // the plain fling through 100 and 200 would be taken as ending upwards and would settle
        // instead of dismissing.
        EXPECT_EQ(drag.dragEnded(c.moves.back()), c.outcome);
        if (c.outcome == Outcome::Settled) {
            EXPECT_EQ(drag.startingTopPadding(), c.settledAt);
            EXPECT_EQ(drag.topPadding(), c.settledAt);
            EXPECT_EQ(drag.yOffset(), 0);
            // The flag is false while the finger holds the card and true once a release has sent
            // it to a rest. The list test below relies on this to tell whether the card took part
            // in a drag.
            EXPECT_TRUE(drag.settling());
        } else {
            // The card stays where the finger left it while its owner takes it away.
            EXPECT_EQ(drag.topPadding(), c.topPaddingDuringDrag);
            EXPECT_EQ(drag.yOffset(), c.yOffsetDuringDrag);
        }
    }
}

TEST(ExpandableCardDragTest, ACardThatMayNotBeDismissedSettlesAfterAFlingInsteadOfStayingDisplaced)
{
    ExpandableCardDrag drag;
    drag.setInitialTopPadding(240);
    drag.setCanDismissWithGesture(false);
    // The same 200 points down from the collapsed position dismiss the card in the table above, so
    // the different outcome here comes from the flag alone.
    drag.dragChanged(200);
    EXPECT_EQ(drag.dragEnded(200), Outcome::Settled);
    EXPECT_EQ(drag.topPadding(), 240);
    EXPECT_EQ(drag.yOffset(), 0);
}

TEST(ExpandableCardDragTest, ANewCollapsedPositionFromTheOwnerLeavesTheCardWhereItIsUntilTheNextDrag)
{
    ExpandableCardDrag drag;
    drag.setInitialTopPadding(240);
    expand(drag);
    // The card is expanded at this point, so only the place it will collapse to changes, from 240
    // to 300.
    drag.setInitialTopPadding(300);
    EXPECT_EQ(drag.topPadding(), 60);
    // The card moves from 60 to 260, which is still above 300. The release picks the new rest
    // because the drag is longer than 150, not because the card reached it.
    drag.dragChanged(200);
    EXPECT_EQ(drag.dragEnded(200), Outcome::Settled);
    EXPECT_EQ(drag.topPadding(), 300) << "a long drag down collapses it to the new position";
}

// The card over a backdrop, with a draggable header and a list of forty rows that can scroll.
class ExpandableCardViewTest : public CardViewTest {
protected:
    bool loadCard()
    {
        // Forty rows of 50 points make 2000 points of content, far more than the card's height, so
        // the departures list can scroll. The twelve routes with their spacing are wider than 390
        // and scroll sideways only. The card and its header both count into closes, and each row
        // counts its taps, so a test can see who received a gesture.
        const QByteArray qml =
            "import QtQuick\nimport Lumra.Kit\nimport Lumra.Cards\n"
            "Rectangle { id: root; width: 390; height: 844; color: '#8a8f9c'\n"
            "  property int closes: 0\n  property bool presented: true\n  property int rowTaps: 0\n"
            "  ExpandableCardView { objectName: 'card'; topPadding: 240\n"
            "    closeAction: () => root.closes++\n"
            "    onIsPresentedChanged: root.presented = isPresented\n"
            "    Rectangle { color: Theme.colors.listViewBackground\n"
            "      CardHeaderView { id: header; isDraggable: true; closeAction: () => root.closes++\n"
            "        Text { width: parent.width; height: 44; text: 'Central Station'; leftPadding: 16;"
            " font: Theme.font(20, 'bold'); color: Theme.colors.appTextColor }\n"
            "        ListView { objectName: 'routes'; width: parent.width; height: 40; orientation: "
            "ListView.Horizontal;"
            " spacing: 8; leftMargin: 16; model: 12\n"
            "          delegate: Rectangle { required property int index; width: 64; height: 32; radius: 16;"
            " color: '#3c6fd8'\n"
            "            Text { anchors.centerIn: parent; text: 'T' + (parent.index + 1); color: 'white' } } "
            "} }\n"
            "      ListView { objectName: 'departures'; y: header.height; width: parent.width;"
            " height: parent.height - header.height; clip: true; model: 40\n"
            "        delegate: Rectangle { required property int index; width: 390; height: 50;"
            " color: Theme.colors.appSystemBackground\n"
            "          Text { x: 16; anchors.verticalCenter: parent.verticalCenter; text: 'Departure ' + "
            "(parent.index + 1); font: Theme.font(16); color: Theme.colors.appTextColor }\n"
            "          MouseArea { anchors.fill: parent; onClicked: root.rowTaps++ } } } } } }";
        const bool loaded = harness.loadData(qml);
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    // Gives the rule object behind the loaded card, whose values change at once, whereas shownTop
    // reports what the animation currently displays.
    ExpandableCardDrag& rules() const
    {
        return *item("card")->property("dragRules").value<ExpandableCardDrag*>();
    }
    qreal shownTop() const { return item("card")->property("shownTopPadding").toReal(); }
    qreal listY() const { return harness.property("departures", "contentY").toReal(); }
    // A mouse drag in steps of about 10 points from the start, released at the end.
    void mouseDrag(QPoint from, QPoint by, bool release = true)
    {
        QTest::mousePress(harness.window(), Qt::LeftButton, {}, from);
        // A drag of 200 points becomes 20 moves. The lower bound of one avoids a division by zero
        // and still sends one move for drags under 10 points.
        const int steps = std::max(1, by.manhattanLength() / 10);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(harness.window(), from + by * i / steps);
        if (release)
            QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, from + by);
    }
    void mouseDrag(QPoint from, int dy, bool release = true) { mouseDrag(from, QPoint(0, dy), release); }
    void advance(int ms) { harness.advanceAnimations(ms); }
    void finishAnimations() { harness.advanceAnimations(2000); }
};

TEST_F(ExpandableCardViewTest, ADragOnTheHeaderMovesTheCardWithTheFingerAndTheReleaseAnimatesItToItsRest)
{
    ASSERT_TRUE(loadCard());
    EXPECT_EQ(sceneRect("expandable-card"), QRectF(0, 240, 390, 844 - 240));
    harness.saveScreenshot("expandable-card-collapsed-light");

    // The press at 250 is 10 points below the card's top edge, inside the header. The whole 100
    // points count, including the first 20 that were needed to recognise the drag: 240 - 100 =
    // 140.
    mouseDrag({195, 250}, -100, false);
    EXPECT_EQ(rules().topPadding(), 140);
    EXPECT_EQ(shownTop(), 140) << "no animation while the finger moves it";
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, {195, 150});
    // The rule object is already at the rest while the view has yet to move, which is why the
    // following checks read shownTop.
    EXPECT_EQ(rules().topPadding(), 240);
    advance(100);
    EXPECT_GT(shownTop(), 140);
    EXPECT_LT(shownTop(), 240) << "it settles with the reposition animation";
    finishAnimations();
    EXPECT_EQ(shownTop(), 240);

    mouseDrag({195, 250}, -200);
    finishAnimations();
    EXPECT_EQ(sceneRect("expandable-card"), QRectF(0, 60, 390, 844 - 60));
    harness.saveScreenshot("expandable-card-expanded-light");
    setDark(true);
    harness.saveScreenshot("expandable-card-expanded-dark");

    // Under 20 points the card does not move at all.
    mouseDrag({195, 70}, 15, false);
    EXPECT_FALSE(harness.property("expandable-card-drag-area", "dragging").toBool());
    // From the press at 70 this is exactly 20 points, which is enough to start the drag. Releasing
    // there is far short of 150, so the card returns to 60.
    QTest::mouseMove(harness.window(), {195, 90});
    EXPECT_TRUE(harness.property("expandable-card-drag-area", "dragging").toBool());
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, {195, 90});
    EXPECT_EQ(rules().topPadding(), 60);
    EXPECT_EQ(harness.root()->property("closes").toInt(), 0);
}

TEST_F(ExpandableCardViewTest, AFlingDownFromTheCollapsedCardRunsTheCloseActionAndLowersTheFlag)
{
    ASSERT_TRUE(loadCard());
    mouseDrag({100, 250}, 200);
    // One fling must run the action once, and the header's close action, which raises the same
    // counter, must not run as well.
    EXPECT_EQ(harness.root()->property("closes").toInt(), 1);
    EXPECT_FALSE(harness.root()->property("presented").toBool());
    finishAnimations();
    // The scene is 844 points high, so a top edge at or beyond that value means no part of the
    // card is left in it.
    EXPECT_GE(sceneRect("expandable-card").top(), 844) << "it leaves through the bottom edge";
}

TEST_F(ExpandableCardViewTest, AListThatCanScrollTakesTheDragAndAtItsTopADragDownMovesTheCard)
{
    ASSERT_TRUE(loadCard());
    const QPoint onList(195, 600);

    // Up: the list scrolls, the card stays.
    mouseDrag(onList, -200);
    finishAnimations();
    EXPECT_GT(listY(), 100);
    EXPECT_EQ(rules().topPadding(), 240);
    // A drag that reached the rules and sprang back would also leave the padding at 240, but it
    // would set this flag.
    EXPECT_FALSE(rules().settling()) << "the card saw no drag";

    // Down while the list is not at its top: the list scrolls back, the card stays.
    const qreal scrolled = listY();
    // The list is known to have scrolled more than 100 points, so 60 back cannot bring it to its
    // top under the finger and hand the drag to the card.
    mouseDrag(onList, 60);
    finishAnimations();
    EXPECT_LT(listY(), scrolled);
    EXPECT_EQ(rules().topPadding(), 240);
    EXPECT_FALSE(rules().settling());

    // Down at the list's top: the card follows the finger and springs back; the list stays at its top.
    harness.find("departures")->setProperty("contentY", 0);
    ASSERT_TRUE(harness.property("departures", "atYBeginning").toBool());
    mouseDrag(onList, 100, false);
    // The card is collapsed, so all 100 points go into the offset and the padding stays at 240.
    // Being no more than 150, the drag springs back at release.
    EXPECT_EQ(rules().yOffset(), 100);
    QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, onList + QPoint(0, 100));
    finishAnimations();
    EXPECT_EQ(shownTop(), 240);
    EXPECT_EQ(rules().yOffset(), 0);
    EXPECT_EQ(listY(), 0);
    EXPECT_TRUE(harness.root()->property("presented").toBool());

    // A tap on a row still reaches it.
    QTest::mouseClick(harness.window(), Qt::LeftButton, {}, onList);
    EXPECT_EQ(harness.root()->property("rowTaps").toInt(), 1);
}

TEST_F(ExpandableCardViewTest, ASidewaysSwipeOverSidewaysListScrollsItWhileAnUpwardDragThereMovesTheCard)
{
    ASSERT_TRUE(loadCard());
    // The centre is taken in scene coordinates while the card is at 240. It stays valid for the
    // second drag because the sideways swipe leaves the card in place.
    const QPoint onRoutes = sceneRect("routes").center().toPoint();
    mouseDrag(onRoutes, QPoint(-150, 0));
    finishAnimations();
    EXPECT_GT(harness.property("routes", "contentX").toReal(), 0);
    EXPECT_EQ(shownTop(), 240);

    mouseDrag(onRoutes, -200);
    finishAnimations();
    EXPECT_EQ(shownTop(), 60) << "the routes do not scroll up and down";
}

TEST_F(ExpandableCardViewTest, ATouchDragUpOnTheListAtItsEndExpandsTheCard)
{
    ASSERT_TRUE(loadCard());
    QQuickItem* list = harness.find("departures");
    // This is the largest scroll position, where the list has nothing left to show for an upward
    // drag.
    list->setProperty("contentY", list->property("contentHeight").toReal() - list->height());
    ASSERT_TRUE(list->property("atYEnd").toBool());
    const std::unique_ptr<QPointingDevice> touch(QTest::createTouchDevice());
    const QPoint from(195, 600);
    // Each touchEvent statement sends its event when the temporary sequence is destroyed at the
    // semicolon, so the press, the moves and the release arrive separately.
    QTest::touchEvent(harness.window(), touch.get()).press(0, from);
    for (int i = 1; i <= 20; ++i)
        QTest::touchEvent(harness.window(), touch.get()).move(0, from - QPoint(0, 10 * i));
    // Touch moves reach the card once per frame, so it may lag some moves behind here.
    EXPECT_TRUE(harness.property("expandable-card-drag-area", "dragging").toBool());
    // Without lag the padding would be 240 - 200 = 40. The limit of 100 tolerates up to five
    // missing moves of 10 points each.
    EXPECT_LT(rules().topPadding(), 100);
    // The release carries the full 200 points, so the choice to expand does not depend on how many
    // moves had arrived.
    QTest::touchEvent(harness.window(), touch.get()).release(0, from - QPoint(0, 200));
    finishAnimations();
    EXPECT_EQ(shownTop(), 60);
}

} // namespace
} // namespace cardstest
