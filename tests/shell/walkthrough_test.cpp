/*
 * Exercises the page container by itself with three coloured pages, then the walkthrough that is
 * built on it and remembers that it was seen. Pages are turned by simulated drags, keys and
 * accessibility actions, after which the tests read the page number, the button's text and the
 * recorded events. A test works on one loaded scene, so each swipe starts from the page the last
 * one left. Text is measured too: how it shrinks to fit, and that the walkthrough's pages share
 * one size.
 */
#include "shell/app_container_view_state.h"
#include "shell_fixture.h"

#include "kit/ui/kit_theme.h"
#include "support/qml_singletons.h"

#include <QAccessible>
#include <QFont>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace shelltest {
namespace {

// Loads nothing itself: each test loads its own scene first. The helpers find the pager by object
// name, so they serve any view that holds the container, the walkthrough included.
class PagerTest : public ShellViewTest {
protected:
    ~PagerTest() override { unload(); }

    // Drags across the pager by dx points, in steps, like a finger.
    void swipe(double dx)
    {
        auto* pager = harness.find("page-view-pager");
        // A failed assertion here leaves only this helper; the calling test goes on and shows the
        // failure again in its page checks.
        ASSERT_TRUE(pager);
        const QPointF centre = pager->mapToScene(QPointF(pager->width() / 2, pager->height() / 2));
        QTest::mousePress(harness.window(), Qt::LeftButton, {}, centre.toPoint());
        // With dx -150 the moves land 30, 60, 90, 120 and 150 points left of the centre, and the
        // button is released at the last of them.
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(harness.window(), (centre + QPointF(dx * i / 5, 0)).toPoint());
        QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, (centre + QPointF(dx, 0)).toPoint());
        // Lets the slide come to rest, so that a caller can read the page or swipe again at once.
        settle();
    }
    // Counts from 0, while the page indicator's label and value count from 1: currentPage 1 is
    // read out as "2 of 3".
    int currentPage() const { return harness.property("page-view-container", "currentPage").toInt(); }
    QString buttonText() const { return harness.text("page-view-button"); }
};

// The block adds to a property of the root item, which the tests read back through harness.root()
// to count its runs.
const QByteArray threePages = R"(
import QtQuick
import Lumra.Shell
PageViewContainer {
    property int doneCount: 0
    pages: [
        Component { Rectangle { objectName: "first"; color: "red" } },
        Component { Rectangle { objectName: "second"; color: "green" } },
        Component { Rectangle { objectName: "third"; color: "blue" } }
    ]
    skipText: "SKIP"
    doneText: "DONE"
    backgroundColor: "white"
    doneBlock: function() { doneCount += 1 }
}
)";

TEST_F(PagerTest, SwipesMoveOnePageWithoutWrappingAndAbandonedSwipesChangeNothing)
{
    ASSERT_TRUE(harness.loadData(threePages)) << harness.errors().toStdString();
    settle();
    EXPECT_EQ(currentPage(), 0);
    EXPECT_EQ(buttonText(), "SKIP");

    // A positive dx drags to the right, towards the page before; a negative one goes on to the
    // next.
    swipe(150);
    EXPECT_EQ(currentPage(), 0) << "nothing before the first page";
    // 40 points are too few to turn the page and 150 are enough, so the pager's threshold lies
    // between them.
    swipe(-40);
    EXPECT_EQ(currentPage(), 0) << "an abandoned swipe";
    swipe(-150);
    EXPECT_EQ(currentPage(), 1);
    EXPECT_EQ(buttonText(), "SKIP");
    swipe(-150);
    EXPECT_EQ(currentPage(), 2);
    EXPECT_EQ(buttonText(), "DONE");
    swipe(-150);
    EXPECT_EQ(currentPage(), 2) << "nothing after the last page";
    swipe(150);
    EXPECT_EQ(currentPage(), 1);
    EXPECT_EQ(harness.property("page-indicator", "accessibilityLabel").toString(), "2 of 3");
}

// Every name a screen reader hears under node.
void collectNames(QAccessibleInterface* node, QStringList& names)
{
    // The node's own name is left out. A child's name is added before those below it, and an index
    // that yields no child is passed over.
    for (int i = 0; i < node->childCount(); ++i) {
        if (QAccessibleInterface* child = node->child(i)) {
            names << child->text(QAccessible::Name);
            collectNames(child, names);
        }
    }
}

TEST_F(PagerTest, ThePageIsReadOnceAndTurnedByTheKeyboardAndAScreenReader)
{
    ASSERT_TRUE(harness.loadData(threePages)) << harness.errors().toStdString();
    settle();
    QStringList names;
    collectNames(QAccessible::queryAccessibleInterface(harness.window()), names);
    // Exactly one match is wanted: 0 would mean that the page is not read at all, 2 that both the
    // dots and something else say it.
    EXPECT_EQ(names.count("1 of 3"), 1) << names.join(" | ").toStdString();

    // The dots are a slider over the pages: its value the page, its actions turning it.
    QAccessibleInterface* dots = QAccessible::queryAccessibleInterface(harness.find("page-indicator"));
    // The order matters: the interface is checked for null before its action and value parts are
    // asked for.
    ASSERT_TRUE(dots && dots->actionInterface() && dots->valueInterface());
    EXPECT_EQ(dots->role(), QAccessible::Slider);
    EXPECT_EQ(dots->valueInterface()->currentValue().toInt(), 1);
    EXPECT_EQ(dots->valueInterface()->minimumValue().toInt(), 1);
    EXPECT_EQ(dots->valueInterface()->maximumValue().toInt(), 3);
    // The actions walk from page 0 to 1, on to 2 and back to 1, each step starting where the last
    // one ended.
    dots->actionInterface()->doAction(QAccessibleActionInterface::nextPageAction());
    EXPECT_EQ(currentPage(), 1);
    EXPECT_EQ(dots->valueInterface()->currentValue().toInt(), 2);
    EXPECT_EQ(dots->text(QAccessible::Name), "2 of 3");
    dots->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(currentPage(), 2);
    dots->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(currentPage(), 1);
    // The value counts from 1, so setting 3 shows currentPage 2 and setting 2 shows currentPage 1.
    dots->valueInterface()->setCurrentValue(3);
    EXPECT_EQ(currentPage(), 2);
    dots->valueInterface()->setCurrentValue(2);
    EXPECT_EQ(currentPage(), 1);
    EXPECT_EQ(dots->valueInterface()->currentValue().toInt(), 2);

    // Tab reaches the button, then the dots; the arrows turn the pages, no further than the last.
    harness.window()->contentItem()->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    EXPECT_EQ(harness.window()->activeFocusItem(), harness.find("page-view-button"));
    // Page 1 is showing and the button has the focus. The first press goes to page 2, the last
    // one, and the second has nowhere to go.
    QTest::keyClick(harness.window(), Qt::Key_Right);
    QTest::keyClick(harness.window(), Qt::Key_Right);
    EXPECT_EQ(currentPage(), 2);
    QTest::keyClick(harness.window(), Qt::Key_Left);
    EXPECT_EQ(currentPage(), 1);
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    EXPECT_EQ(harness.window()->activeFocusItem(), harness.find("page-indicator"));
    // Return on the dots must not run the block; Space on the button, further down, must run it
    // once.
    QTest::keyClick(harness.window(), Qt::Key_Return);
    EXPECT_EQ(harness.root()->property("doneCount").toInt(), 0) << "the dots are not the button";
    harness.find("page-view-button")->forceActiveFocus();
    QTest::keyClick(harness.window(), Qt::Key_Space);
    EXPECT_EQ(harness.root()->property("doneCount").toInt(), 1);
}

TEST_F(PagerTest, TheButtonRunsTheBlockAndReportsSkipOrCompletion)
{
    ASSERT_TRUE(harness.loadData(threePages));
    settle();
    ASSERT_TRUE(harness.click("page-view-button"));
    EXPECT_EQ(harness.root()->property("doneCount").toInt(), 1);
    EXPECT_EQ(currentPage(), 0) << "the button does not page";
    ASSERT_EQ(events().size(), 1);
    EXPECT_EQ(events()[0].name, "onboarding_screens_skipped");
    EXPECT_EQ(events()[0].parameters, (QVariantMap{{"button_label", "SKIP"}}));

    // Two swipes lead from page 0 to page 2, where the same button reports completion instead of a
    // skip.
    swipe(-150);
    swipe(-150);
    ASSERT_TRUE(harness.click("page-view-button"));
    ASSERT_EQ(events().size(), 2);
    // Events pile up over the test, so the second click is found at index 1.
    EXPECT_EQ(events()[1].name, "onboarding_completed");
    EXPECT_EQ(events()[1].parameters, (QVariantMap{{"button_label", "DONE"}}));
}

TEST_F(PagerTest, TheBottomBandIsThirtyFourPointsTallerThanTheContentHeight)
{
    ASSERT_TRUE(harness.loadData(threePages));
    settle();
    EXPECT_FALSE(harness.property("page-view-bottom-band", "visible").toBool());
    harness.root()->setProperty("bottomContentHeight", 200);
    settle();
    EXPECT_TRUE(harness.property("page-view-bottom-band", "visible").toBool());
    // A content height of 200 gives 200 + 34 = 234. Before a height was set the band was hidden
    // altogether.
    EXPECT_DOUBLE_EQ(harness.size("page-view-bottom-band").height(), 234);
}

// An empty page list has no page 0 to show; the container shows none and its button still works.
TEST_F(PagerTest, AContainerWithoutPagesShowsNoPageAndItsButtonStillRuns)
{
    ASSERT_TRUE(harness.loadData(R"(
import QtQuick
import Lumra.Shell
PageViewContainer {
    property int doneCount: 0
    pages: []
    skipText: "SKIP"
    doneText: "DONE"
    backgroundColor: "white"
    doneBlock: function() { doneCount += 1 }
}
)")) << harness.errors().toStdString();
    settle();
    EXPECT_FALSE(harness.find("page-0"));
    // With nothing to turn to, the swipe must leave currentPage at 0, although no page stands
    // behind that number.
    swipe(-150);
    EXPECT_EQ(currentPage(), 0);
    ASSERT_TRUE(harness.click("page-view-button"));
    EXPECT_EQ(harness.root()->property("doneCount").toInt(), 1);
    ASSERT_EQ(events().size(), 1);
    // Without pages there is no last page to be on, so the click counts as a skip and not as
    // completion.
    EXPECT_EQ(events()[0].name, "onboarding_screens_skipped");
}

// Long texts shrink, down to half size, until they fit the line limit; only then are they cut.
TEST_F(PagerTest, PageTextsShrinkToFitThreeLinesBeforeTheyAreCut)
{
    ASSERT_TRUE(harness.loadData(R"(
import QtQuick
import Lumra.Shell
FittedText { width: 358; fullSize: 34; lineLimit: 3; lineSpacing: 5; textFormat: Text.StyledText }
)")) << harness.errors().toStdString();
    auto* text = harness.root();
    // These read the item afresh on every call. Nothing settles between setting a text and reading
    // them, so the fit has to be worked out as soon as the text changes.
    const auto fitted = [&] { return text->property("fittedSize").toDouble(); };
    const auto lines = [&] { return text->property("lineCount").toInt(); };
    const auto cut = [&] { return text->property("truncated").toBool(); };

    text->setProperty("text", "Live departures");
    EXPECT_EQ(fitted(), 34);
    EXPECT_FALSE(cut());

    text->setProperty("text",
                      "Get around your city <b>Trains, trams, buses, bikes and cars</b> all in one map.");
    EXPECT_LT(fitted(), 34);
    // 17 is half of the full size of 34, the smallest the text may become.
    EXPECT_GE(fitted(), 17);
    EXPECT_LE(lines(), 3);
    EXPECT_FALSE(cut()) << "shrinking was enough";

    // The phrase has 34 characters, so eight of them make 272: too many for three lines of width
    // 358 even at size 17, and the rest is cut.
    text->setProperty("text", QString("Trains trams buses bikes and cars ").repeated(8));
    EXPECT_EQ(fitted(), 17);
    EXPECT_EQ(lines(), 3);
    EXPECT_TRUE(cut());
}

// Adds the view state to the pager's helpers. The walkthrough view is given a plain pointer to it,
// while the fixture keeps ownership.
class WalkthroughTest : public PagerTest {
protected:
    WalkthroughTest()
    {
        viewState = std::make_unique<shell::AppContainerViewState>(defaults, *launchStore, *userStore);
    }
    // The base destructor unloads too, but only after viewState has been destroyed. Unloading here
    // first keeps the view from outliving the state it points to, and means that unload() runs
    // twice.
    ~WalkthroughTest() override { unload(); }

    bool loadWalkthrough()
    {
        return load("OnboardingWalkthroughView",
                    {{"viewState", QVariant::fromValue<QObject*>(viewState.get())}});
    }

    std::unique_ptr<shell::AppContainerViewState> viewState;
};

TEST_F(WalkthroughTest, SkippingOnTheFirstPageEndsItForGood)
{
    // The walkthrough has to be due at the start, or the false after the click would prove
    // nothing.
    ASSERT_TRUE(viewState->showWalkthrough());
    ASSERT_TRUE(loadWalkthrough()) << harness.errors().toStdString();
    EXPECT_TRUE(trackedStates().contains("lumra:onboarding:home"));
    EXPECT_EQ(buttonText(), "SKIP");
    EXPECT_FALSE(harness.property("walkthrough-text", "truncated").toBool())
        << "the first page's text is whole";
    harness.saveScreenshot("walkthrough");

    ASSERT_TRUE(harness.click("page-view-button"));
    EXPECT_FALSE(viewState->showWalkthrough());
    // The flag is looked up in the defaults as well, because that is what outlives this view
    // state.
    EXPECT_TRUE(defaults.boolean(shell::AppContainerViewState::hasSeenWalkthroughKey));
    ASSERT_EQ(events().size(), 1);
    EXPECT_EQ(events()[0].name, "onboarding_screens_skipped");
    EXPECT_EQ(events()[0].parameters, (QVariantMap{{"button_label", "SKIP"}}));
}

TEST_F(WalkthroughTest, DoneOnTheThirdPageReportsCompletion)
{
    ASSERT_TRUE(loadWalkthrough());
    // Two swipes reach the third and last page, where the button's text changes to the one for
    // finishing.
    swipe(-150);
    swipe(-150);
    EXPECT_EQ(buttonText(), "GET STARTED");
    ASSERT_TRUE(harness.click("page-view-button"));
    EXPECT_FALSE(viewState->showWalkthrough());
    ASSERT_EQ(events().size(), 1);
    EXPECT_EQ(events()[0].name, "onboarding_completed");
    EXPECT_EQ(events()[0].parameters, (QVariantMap{{"button_label", "GET STARTED"}}));
}

// Items by objectName, in visual order.
void collect(QQuickItem* item, const QString& name, QList<QQuickItem*>& found)
{
    // Gathers every match, since the three pages' texts share one name. It goes through the visual
    // children, because an item created by a view or repeater need not be a QObject child of the
    // item it is shown in.
    if (item->objectName() == name)
        found.append(item);
    for (QQuickItem* child : item->childItems())
        collect(child, name, found);
}

// Each page's text shrinks to fit on its own; all three are drawn at the smallest of those sizes, so a
// short text does not stand out larger than the others.
TEST_F(WalkthroughTest, ThePagesDrawTheirTextsAtOneSize)
{
    for (const bool dark : {false, true}) {
        // Set before loading, so each pass builds its view in the theme it is meant to show.
        testsupport::appTheme().setIsDark(dark);
        ASSERT_TRUE(loadWalkthrough()) << harness.errors().toStdString();
        QList<QQuickItem*> texts;
        collect(harness.window()->contentItem(), "walkthrough-text", texts);
        ASSERT_EQ(texts.size(), 3);
        QList<double> fits;
        for (auto* text : texts)
            fits.append(text->property("fittedSize").toDouble());
        // The size check above guarantees an element, without which the result of min_element
        // could not be dereferenced.
        const double smallest = *std::min_element(fits.cbegin(), fits.cend());
        // If all three fitted at the same size, the checks below would hold even when no text was
        // drawn smaller for the sake of the others.
        ASSERT_NE(fits.count(smallest), 3) << "the texts are of different lengths";
        // Each page's headline ends its own line; the rest of the text starts the next.
        static const QRegularExpression headline(QStringLiteral("^(<b>)?[^<]+<br>"));
        // The pattern wants plain text, bold or not, running straight into a line break: "Live
        // map<br>" and "<b>Live map<br>" match, while "<b>Live map</b><br>" does not, as a tag
        // comes between.
        for (auto* text : texts) {
            EXPECT_TRUE(headline.match(text->property("text").toString()).hasMatch())
                << text->property("text").toString().toStdString();
            EXPECT_EQ(text->property("drawnSize").toDouble(), smallest);
            // Compares whole fonts, so a difference in family or weight fails as well as one in
            // size.
            EXPECT_EQ(text->property("font").value<QFont>(), texts[0]->property("font").value<QFont>());
            EXPECT_FALSE(text->property("truncated").toBool());
        }
        // Each page in place, without the pager's slide.
        harness.find("page-view-pager")->setProperty("dragging", true);
        for (int page = 0; page < 3; ++page) {
            // The page is set directly instead of swiped, so that every picture shows one page at
            // rest.
            harness.find("page-view-container")->setProperty("currentPage", page);
            settle();
            // Names count pages from 1, as in walkthrough-page-1-light; the two themes make six
            // pictures.
            harness.saveScreenshot(
                QStringLiteral("walkthrough-page-%1-%2").arg(page + 1).arg(dark ? "dark" : "light"));
        }
        // Ends the pass with nothing loaded, so the dark one starts again from a new view.
        unload();
    }
}

} // namespace
} // namespace shelltest
