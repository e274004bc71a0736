/*
 * Tests a card that rests at up to three heights, minimized, middle and maximized, first through
 * its drag rules and then through the QML view. Besides the position, the tests follow the reports
 * to the owner: a drag may announce the rest it settled at, while refresh and collapse move the
 * card silently. DockableRules collects the rule object's positionSettled signals, and the view
 * tests collect the same modes through cardPositionCallback. Each rest is derived from the screen
 * height, the docked height and any extra view height, so these are set before the card is placed.
 */
#include "card_view_fixture.h"

#include "cards/expandable_dockable_card_drag.h"

#include <QQuickItem>

#include <optional>
#include <vector>

namespace cardstest {
namespace {

using cards::ExpandableDockableCardDrag;
using Mode = cards::ExpandableDockableCardDrag::PositionMode;

// On a screen 844 points high, docked 300 high: minimized at 700, middle at 544, maximized at 40.
struct DockableRules {
    // The setters come before reset, which places the card from them: at 700 when it should
    // minimize, otherwise at the middle, 844 - 300 = 544.
    explicit DockableRules(bool hasMiddle = true, bool shouldMinimize = true)
    {
        drag.setInitialTopPadding(700);
        drag.setDockerHeight(300);
        drag.setScreenHeight(844);
        drag.setHasMiddle(hasMiddle);
        drag.setShouldMinimize(shouldMinimize);
        drag.reset();
        // Connecting after reset keeps the initial placement out of the reports. The lambda holds
        // a pointer to this struct, so the struct has to stay where it was built for as long as
        // drag can emit.
        QObject::connect(&drag, &ExpandableDockableCardDrag::positionSettled,
                         [this](Mode mode) { reports.push_back(mode); });
    }
    // A drag through the translations, released at the last.
    void dragThrough(const std::vector<qreal>& moves)
    {
        for (const qreal dy : moves)
            drag.dragChanged(dy);
        drag.dragEnded(moves.back());
    }

    ExpandableDockableCardDrag drag;
    // Modes in the order they were emitted, which lets a test tell a missing report from a
    // repeated one.
    std::vector<Mode> reports;
};

TEST(ExpandableDockableCardDragTest, TheRestsFollowTheScreenTheDockedHeightAndTheOwnersExtraView)
{
    DockableRules rules;
    EXPECT_EQ(rules.drag.middlePadding(), 544);
    EXPECT_EQ(rules.drag.fullscreenTopPosX(), 40);
    EXPECT_EQ(rules.drag.topPadding(), 700) << "it starts minimized";
    // The extra 30 points raise both rests by the same amount: 544 becomes 514 and 40 becomes 10.
    rules.drag.setTopExtraAppendingViewHeight(30);
    EXPECT_EQ(rules.drag.middlePadding(), 514);
    EXPECT_EQ(rules.drag.fullscreenTopPosX(), 10);

    DockableRules docked(true, false);
    EXPECT_EQ(docked.drag.topPadding(), 544) << "it starts in the middle when it need not minimize";
    EXPECT_EQ(docked.drag.startingTopPadding(), 544);
}

TEST(ExpandableDockableCardDragTest, TheReleaseChoosesTheRestByWhereTheDragBeganItsDirectionAndItsLength)
{
    // The last start is none of the three rests; it stands for a position the owner chose through
    // refresh.
    enum Start { minimized, middle, maximized, refreshedTo300 };
    struct Case {
        const char* name;
        bool hasMiddle;
        Start start;
        std::vector<qreal> moves;
        qreal settledAt;
        // An empty value means the drag must end without a report, which differs from a report
        // that names the rest the card already had.
        std::optional<Mode> report;
    };
    // From the minimized rest the limit is the docked height when there is a middle: 300 up goes
    // to 544 and 301 goes to 40. Without a middle, more than 150 up maximizes. From the maximized
    // rest, over 150 down goes to the middle, and over 544 down goes straight to minimized. Short
    // drags return to their start silently, except from the minimized rest with a middle, where a
    // drag down or back to the start reports Minimize.
    const Case cases[] = {
        {"minimized, up exactly the docked height: middle", true, minimized, {-300}, 544, Mode::Middle},
        {"minimized, up one more: maximized", true, minimized, {-301}, 40, Mode::Maximize},
        {"minimized, down: stays minimized and says so", true, minimized, {50}, 700, Mode::Minimize},
        {"minimized, up and back to where it began", true, minimized, {-80, 0}, 700, Mode::Minimize},
        {"minimized without a middle, up 150: nothing", false, minimized, {-150}, 700, std::nullopt},
        {"minimized without a middle, up 151: maximized", false, minimized, {-151}, 40, Mode::Maximize},
        {"middle, up exactly 150: nothing", true, middle, {-150}, 544, std::nullopt},
        {"middle, down exactly 150: nothing", true, middle, {150}, 544, std::nullopt},
        {"middle, down 151: minimized", true, middle, {151}, 700, Mode::Minimize},
        {"middle, up 151: maximized", true, middle, {-151}, 40, Mode::Maximize},
        {"maximized, down more than the middle's padding: minimized",
         true,
         maximized,
         {545},
         700,
         Mode::Minimize},
        {"maximized, down exactly the middle's padding: middle", true, maximized, {544}, 544, Mode::Middle},
        {"maximized, down 151: middle", true, maximized, {151}, 544, Mode::Middle},
        {"maximized, down 150: nothing", true, maximized, {150}, 40, std::nullopt},
        {"maximized without a middle, down 151: minimized", false, maximized, {151}, 700, Mode::Minimize},
        {"maximized without a middle, down 150: nothing", false, maximized, {150}, 40, std::nullopt},
        {"refreshed to 300, down 200: the rule of a drag begun maximized",
         true,
         refreshedTo300,
         {200},
         544,
         Mode::Middle},
        {"refreshed to 300, up 100: nothing", true, refreshedTo300, {-100}, 300, std::nullopt},
        {"anywhere, pulled below the minimized position: minimized",
         true,
         middle,
         {400},
         700,
         Mode::Minimize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rules begin minimized, so that start needs no refresh below.
        DockableRules rules(c.hasMiddle);
        if (c.start == middle)
            rules.drag.refresh(544);
        else if (c.start == maximized)
            rules.drag.refresh(40);
        else if (c.start == refreshedTo300)
            rules.drag.refresh(300);
        // For the card refreshed to 300, a drag of 200 ends at 500 but settles at 544: it is
        // longer than 150 and not longer than the middle's padding. A drag of 100 up returns to
        // 300, the owner's position, not to one of the rests.
        rules.dragThrough(c.moves);
        EXPECT_EQ(rules.drag.startingTopPadding(), c.settledAt);
        EXPECT_EQ(rules.drag.topPadding(), c.settledAt);
        // This holds even when the card returns to its starting place, as it still has to travel
        // back from the finger.
        EXPECT_TRUE(rules.drag.settling());
        if (c.report)
            EXPECT_EQ(rules.reports, std::vector<Mode>{*c.report});
        else
            EXPECT_TRUE(rules.reports.empty());
    }
}

TEST(ExpandableDockableCardDragTest, DuringADragTheCardStaysBetweenTheMaximizedAndMinimizedPositions)
{
    DockableRules rules;
    rules.drag.dragChanged(-2000);
    EXPECT_EQ(rules.drag.topPadding(), 40);
    // The translation is applied to the start of the drag, not to the clamped position: 700 - 100
    // = 600. Were it added to the 40 reached before, the card would stay stuck at the top.
    rules.drag.dragChanged(-100);
    EXPECT_EQ(rules.drag.topPadding(), 600);
    EXPECT_FALSE(rules.drag.settling());
    rules.drag.dragChanged(2000);
    EXPECT_EQ(rules.drag.topPadding(), 700);
}

TEST(ExpandableDockableCardDragTest, CollapseAndRefreshMoveTheCardWithoutAReport)
{
    DockableRules rules;
    rules.drag.refresh(320);
    EXPECT_EQ(rules.drag.topPadding(), 320);
    EXPECT_TRUE(rules.drag.settling());
    // The fixture was built to minimize, so collapse goes to 700, and it also replaces the
    // starting padding that the next drag will count from.
    rules.drag.collapse();
    EXPECT_EQ(rules.drag.startingTopPadding(), 700);
    EXPECT_EQ(rules.drag.topPadding(), 700);
    EXPECT_TRUE(rules.reports.empty());
}

// The home card's container over a backdrop: docked 300 high, with requests from the owner.
class ExpandableDockableCardViewTest : public CardViewTest {
protected:
    // The argument chooses between connecting the owner's collapse signal and passing null, so
    // both ways of using the card run through the same scene.
    bool loadCard(bool withCollapse = true)
    {
        // The two signals on the root play the owner's requests. The callback appends each mode to
        // a new array, which keeps the reports in order for the tests to read from the root.
        const QByteArray qml =
            "import QtQuick\nimport Lumra.Kit\nimport Lumra.Cards\n"
            "Rectangle { id: root; width: 390; height: 844; color: '#8a8f9c'\n"
            "  signal collapseRequested()\n  signal refreshRequested(real topPadding)\n"
            "  property var reports: []\n"
            "  ExpandableDockableCardView { objectName: 'card'; topPadding: 700; dockedHeight: 300\n"
            "    hasMiddle: true; shouldMinimize: true\n"
            "    collapseCard: " +
            QByteArray(withCollapse ? "root.collapseRequested" : "null") +
            "\n    refreshCard: root.refreshRequested\n"
            "    cardPositionCallback: (mode) => root.reports = root.reports.concat([mode])\n"
            "    Rectangle { color: Theme.colors.appSystemBackground\n"
            "      CardHeaderView { isDraggable: true\n"
            "        Text { width: parent.width; height: 44; text: 'Good morning'; leftPadding: 16;"
            " font: Theme.font(20, 'bold'); color: Theme.colors.appTextColor } } } } }";
        const bool loaded = harness.loadData(qml);
        EXPECT_TRUE(loaded) << harness.errors().toStdString();
        return loaded;
    }
    qreal shownTop() const { return item("card")->property("shownTopPadding").toReal(); }
    QVariantList reports() const { return harness.root()->property("reports").toList(); }
    void mouseDrag(QPoint from, int dy)
    {
        QTest::mousePress(harness.window(), Qt::LeftButton, {}, from);
        // Uses about one move for every 10 points, and at least one, so that the division below is
        // valid for very short drags.
        const int steps = std::max(1, std::abs(dy) / 10);
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(harness.window(), from + QPoint(0, dy * i / steps));
        QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, from + QPoint(0, dy));
    }
    void advance(int ms) { harness.advanceAnimations(ms); }
    void finishAnimations() { harness.advanceAnimations(2000); }
};

TEST_F(ExpandableDockableCardViewTest, DragsMoveTheCardBetweenItsRestsAndTellTheOwnerWhereItSettled)
{
    ASSERT_TRUE(loadCard());
    // The card reaches from its top padding to the bottom of the scene, so its height is 844 - 700
    // = 144.
    EXPECT_EQ(sceneRect("expandable-dockable-card"), QRectF(0, 700, 390, 144));
    harness.saveScreenshot("expandable-dockable-card-minimized-light");

    // An upward drag of 200 is within the docked height of 300, so it stops at the middle instead
    // of going on to 40.
    mouseDrag({195, 720}, -200);
    finishAnimations();
    EXPECT_EQ(shownTop(), 544);
    EXPECT_EQ(reports(), QVariantList{int(Mode::Middle)});
    harness.saveScreenshot("expandable-dockable-card-middle-light");

    // The card's top is now at 544, so the press has to move to 560 to land on the header. From
    // the middle, anything over 150 up maximizes.
    mouseDrag({195, 560}, -300);
    finishAnimations();
    EXPECT_EQ(shownTop(), 40);
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(reports(), (QVariantList{int(Mode::Middle), int(Mode::Maximize)}));
    harness.saveScreenshot("expandable-dockable-card-maximized-light");
    setDark(true);
    harness.saveScreenshot("expandable-dockable-card-maximized-dark");

    // A drag under 20 points is not one.
    mouseDrag({195, 60}, 15);
    finishAnimations();
    EXPECT_EQ(shownTop(), 40);
    EXPECT_EQ(reports().size(), 2);
}

TEST_F(ExpandableDockableCardViewTest, TheOwnersRequestsMoveTheCardWithoutAReportWithOrWithoutACollapseSignal)
{
    for (const bool withCollapse : {true, false}) {
        SCOPED_TRACE(withCollapse ? "with a collapse signal" : "without one");
        // Loading again gives a new root whose reports start empty, so the second pass is not
        // affected by the first.
        ASSERT_TRUE(loadCard(withCollapse));
        // A QML real is a double in C++, and the argument type has to match for the signal to be
        // found by name.
        ASSERT_TRUE(QMetaObject::invokeMethod(harness.root(), "refreshRequested", Q_ARG(double, 320)));
        finishAnimations();
        EXPECT_EQ(shownTop(), 320);
        // The signal exists on the root in both passes, so the call succeeds even when no card
        // listens to it.
        ASSERT_TRUE(QMetaObject::invokeMethod(harness.root(), "collapseRequested"));
        finishAnimations();
        // Without a collapse signal the request has no effect, and the card stays at the 320 that
        // refresh gave it.
        EXPECT_EQ(shownTop(), withCollapse ? 700 : 320);
        EXPECT_TRUE(reports().isEmpty());
    }
}

} // namespace
} // namespace cardstest
