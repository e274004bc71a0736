/*
 * Checks a set of small kit views by loading short QML snippets, changing a property, a position
 * or the focus, and comparing sizes, colours and flags. Some of the views follow their inputs for
 * good and others take them once at creation, and the tests change inputs after loading to tell
 * the two apart. Rounded corners and remote images are tested from C++ without QML, the images
 * with solid colours so that one pixel tells which picture is shown. The last test sends real Tab
 * keys through nested scrolling areas.
 */
#include "kit_view_fixture.h"

#include "kit/ui/remote_image.h"
#include "kit/ui/remote_image_loader.h"
#include "kit/ui/rounded_corner.h"
#include "platform/recording_http_client.h"

#include <QBuffer>
#include <QQuickItem>
#include <QTemporaryDir>

#include <functional>
#include <vector>

using kit::RemoteImageLoader;
using kit::RoundedCorner;
using LoadState = kit::RemoteImageLoader::LoadState;

namespace {

class SmallViewsTest : public KitViewTest {
protected:
    // Items of that name anywhere in the view tree.
    static int countItems(QQuickItem* item, const QString& name)
    {
        // The item itself counts too. The walk goes through childItems, the visual tree, so it
        // also reaches items whose QObject parent lies elsewhere.
        int count = item->objectName() == name ? 1 : 0;
        for (QQuickItem* child : item->childItems())
            count += countItems(child, name);
        return count;
    }
};

TEST_F(SmallViewsTest, ErrorTextShowsItsSecondLineOnlyWhenGiven)
{
    const QByteArray qml =
        "import QtQuick\nimport Lumra.Kit\nItem { width: 390; height: 200\n"
        "  property var sub: null\n"
        "  ErrorText { objectName: 'error'; text: 'No departures'; subtext: parent.sub } }";
    ASSERT_TRUE(harness.loadData(qml));
    EXPECT_EQ(harness.text("error-title"), "No departures");
    // A null subtext hides the second line, and the height check below shows that its gap of 8
    // goes with it.
    EXPECT_FALSE(harness.property("error-subtext", "visible").toBool());
    // The title alone, with no gap below it.
    EXPECT_EQ(harness.size("error").height(), harness.size("error-title").height());
    EXPECT_EQ(harness.size("error-title").width(), 390);
    EXPECT_EQ(harness.property("error-title", "horizontalAlignment").toInt(), int(Qt::AlignHCenter));
    const QFont title = harness.property("error-title", "font").value<QFont>();
    EXPECT_EQ(title.pixelSize(), 12);
    EXPECT_EQ(title.weight(), QFont::Bold);

    // The text arrives through the binding to the parent, so the line must appear without a
    // reload. The height then becomes title + 8 + subtext, but not before the column has been laid
    // out again.
    harness.root()->setProperty("sub", "Pull down to try again");
    EXPECT_TRUE(harness.property("error-subtext", "visible").toBool());
    EXPECT_EQ(harness.text("error-subtext"), "Pull down to try again");
    EXPECT_EQ(harness.property("error-subtext", "font").value<QFont>().pixelSize(), 16);
    EXPECT_TRUE(waitFor([&] { // the column lays out on the next frame
        return harness.size("error").height() ==
               harness.size("error-title").height() + 8 + harness.size("error-subtext").height();
    }));
    for (const bool dark : {false, true}) {
        setDark(dark);
        EXPECT_EQ(colorOf("error-title"), themeColor("secondaryAppTextColor"));
        EXPECT_EQ(colorOf("error-subtext"), themeColor("secondaryAppTextColor"));
    }
}

// The watch follows the item's top wherever what moves it lies: the item itself, an item it sits in, or
// the item it is moved into.
TEST_F(SmallViewsTest, WindowTopWatchFollowsEveryMoveThatTakesTheItemAboveTheWindow)
{
    // The offsets add up: the watched item starts at 100 + 50 + 10 = 160 below the top of the
    // window, and it is above the window once that sum is negative.
    const QByteArray qml = "import QtQuick\nimport Lumra.Kit\nItem { width: 390; height: 400\n"
                           "  Item { objectName: 'outer'; y: 100; width: 390; height: 300\n"
                           "    Item { objectName: 'inner'; y: 50; width: 390; height: 200\n"
                           "      Item { id: watched; objectName: 'watched'; y: 10; width: 40; height: 40\n"
                           "        WindowTopWatch { objectName: 'watch'; item: watched } } } }\n"
                           "  Item { objectName: 'raised'; y: -300; width: 390; height: 100 } }";
    ASSERT_TRUE(harness.loadData(qml));
    QQuickItem* watched = harness.find("watched");
    QQuickItem* inner = harness.find("inner");
    QQuickItem* outer = harness.find("outer");
    QObject* watch = watched->findChild<QObject*>("watch");
    ASSERT_TRUE(watch);
    // The property is read straight after a move, with no event loop turn between, so the watch
    // has to update at once.
    const auto above = [&] { return watch->property("aboveWindow").toBool(); };
    EXPECT_FALSE(above());

    struct Move {
        const char* what;
        std::function<void()> there;
        std::function<void()> back;
    };
    // The resulting tops are 100 + 50 - 161 = -11, 100 - 111 + 10 = -1, -61 + 50 + 10 = -1 and,
    // inside the raised item, -300 + 10 = -290. The second and third are one pixel past the edge.
    const std::vector<Move> moves = {
        {"itself", [&] { watched->setY(-161); }, [&] { watched->setY(10); }},
        {"the item it sits in", [&] { inner->setY(-111); }, [&] { inner->setY(50); }},
        {"the outermost item", [&] { outer->setY(-61); }, [&] { outer->setY(100); }},
        {"moved into a raised item", [&] { watched->setParentItem(harness.find("raised")); },
         [&] { watched->setParentItem(inner); }},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.what);
        move.there();
        EXPECT_TRUE(above());
        // Going back restores the top of 160, so the next move starts from the same layout and the
        // flag is seen to fall as well as rise.
        move.back();
        EXPECT_FALSE(above());
    }
    // Back in its own item after the move, it follows that item again and not the one it left.
    harness.find("raised")->setY(0);
    // Now the top is 100 - 200 + 10 = -90. Under the raised item, just moved to 0, it would be 10,
    // so a watch still following that one would say false.
    inner->setY(-200);
    EXPECT_TRUE(above());
    inner->setY(50);
    // Flush with the window's top is inside it.
    outer->setY(-60);
    // The top is -60 + 50 + 10 = 0 here, and the flag needs a value below 0.
    EXPECT_FALSE(above());
}

TEST_F(SmallViewsTest, ActivityIndicatorFollowsItsBindingAndKeepsItsFirstLook)
{
    const QByteArray qml = "import QtQuick\nimport Lumra.Kit\nItem { width: 100; height: 100\n"
                           "  property bool spinning: true\n"
                           "  ActivityIndicator { objectName: 'spinner'; isAnimating: parent.spinning;"
                           " style: ActivityIndicator.Large; color: 'white' } }";
    ASSERT_TRUE(harness.loadData(qml));
    // The animating flag is bound and followed for the life of the indicator, while style and
    // colour are fixed by the values given at creation.
    EXPECT_TRUE(harness.property("spinner", "animating").toBool());
    EXPECT_EQ(harness.size("spinner"), QSizeF(37, 37));
    EXPECT_EQ(harness.property("spinner", "shownColor").value<QColor>(), QColor(Qt::white));

    // Style and colour are taken once.
    harness.find("spinner")->setProperty("style", 0);
    harness.find("spinner")->setProperty("color", QColor(Qt::red));
    // Both properties accept the new values, but the size and the shown colour stay those of the
    // large white indicator.
    EXPECT_EQ(harness.size("spinner"), QSizeF(37, 37));
    EXPECT_EQ(harness.property("spinner", "shownColor").value<QColor>(), QColor(Qt::white));

    harness.root()->setProperty("spinning", false);
    EXPECT_FALSE(harness.property("spinner", "animating").toBool());
    EXPECT_FALSE(harness.property("spinner", "visible").toBool()); // hidden when stopped
}

TEST_F(SmallViewsTest, ShimmerSweepsTheWidthEveryTwoSecondsAndKeepsItsFirstContent)
{
    const QByteArray qml =
        "import QtQuick\nimport Lumra.Kit\nShimmerView { objectName: 'shimmer';"
        " width: 300; height: 80; contentCopyOpacity: 0.4\n"
        "  content: Component { Rectangle { objectName: 'placeholder'; color: '#8a8f9c'\n"
        "    Rectangle { x: 20; y: 20; width: 200; height: 16; radius: 8; color: 'white' } } } }";
    ASSERT_TRUE(harness.loadData(qml));
    QObject* sweep = harness.root()->property("sweep").value<QObject*>();
    ASSERT_TRUE(sweep);
    EXPECT_TRUE(sweep->property("running").toBool());
    // The band travels from one view width left of its middle position to one width right of it,
    // so both ends are taken from the width.
    EXPECT_EQ(sweep->property("from").toReal(), -300);
    EXPECT_EQ(sweep->property("to").toReal(), 300);
    EXPECT_EQ(sweep->property("duration").toInt(), 2000);
    // In QML a loop count of -1 is Animation.Infinite.
    EXPECT_EQ(sweep->property("loops").toInt(), -1);
    // The opacity belongs to the dimmed copy and is read when the content is made; a later write
    // of 0.9 leaves it at 0.4.
    EXPECT_EQ(harness.property("shimmer-copy", "opacity").toReal(), 0.4);
    // The content is made for the dimmed copy and for each of the band's two layers.
    EXPECT_EQ(countItems(harness.find("shimmer"), "placeholder"), 3);

    // Halfway through a sweep the band crosses the middle of the view.
    sweep->setProperty("running", false);
    // Between -300 and 300 the middle is 0. The sweep was stopped first, because a running
    // animation would overwrite the value before the picture is taken.
    harness.root()->setProperty("travel", 0);
    harness.saveScreenshot("shimmer_band");
    sweep->setProperty("running", true);

    // A resize has to move both ends of the sweep to the new width without stopping it.
    harness.root()->setProperty("width", 200);
    EXPECT_EQ(sweep->property("from").toReal(), -200);
    EXPECT_EQ(sweep->property("to").toReal(), 200);
    EXPECT_TRUE(sweep->property("running").toBool());

    harness.root()->setProperty("contentCopyOpacity", 0.9);
    EXPECT_EQ(harness.property("shimmer-copy", "opacity").toReal(), 0.4);

    ASSERT_TRUE(harness.loadData("import QtQuick\nimport Lumra.Kit\nShimmerView { objectName: 'shimmer';"
                                 " width: 300; height: 80; content: null }"));
    // Without content nothing is built, and the animation must not run for an empty view.
    EXPECT_FALSE(harness.root()->property("hasContent").toBool());
    EXPECT_EQ(countItems(harness.find("shimmer"), "placeholder"), 0);
    EXPECT_FALSE(harness.root()->property("sweep").value<QObject*>()->property("running").toBool());
}

TEST(RoundedCornerTest, OnlyTheChosenCornersAreRounded)
{
    const QRectF rect(0, 0, 100, 40);
    const QPainterPath top = RoundedCorner::path(rect, 8, RoundedCorner::TopLeft | RoundedCorner::TopRight);
    // The arc's centre is at (8, 8), so this point is 7.5 away on both axes, about 10.6 in all,
    // and falls outside the radius of 8. The lower corners are not in the flags and keep their
    // points.
    EXPECT_FALSE(top.contains(QPointF(0.5, 0.5)));
    EXPECT_FALSE(top.contains(QPointF(99.5, 0.5)));
    EXPECT_TRUE(top.contains(QPointF(0.5, 39.5)));
    EXPECT_TRUE(top.contains(QPointF(99.5, 39.5)));

    const QPainterPath all = RoundedCorner::path(rect, 8, RoundedCorner::AllCorners);
    EXPECT_FALSE(all.contains(QPointF(0.5, 39.5)));
    EXPECT_TRUE(all.contains(QPointF(50, 20)));
    // A radius beyond half the shorter side makes a capsule, not a broken outline.
    EXPECT_TRUE(RoundedCorner::path(rect, 100, RoundedCorner::AllCorners).contains(QPointF(50, 1)));
    // With a radius of 0 the outline is the plain rectangle, so the point that rounding cut off
    // above is inside again.
    EXPECT_TRUE(RoundedCorner::path(rect, 0, RoundedCorner::AllCorners).contains(QPointF(0.5, 0.5)));
}

// Solid images on disk for the loading and failure states.
class RemoteImageTest : public KitViewTest {
protected:
    // Red stands for loading and blue for failure; the tests use green for a loaded picture, so
    // the three outcomes cannot be confused.
    RemoteImageTest()
    {
        loadingUrl = write("loading.png", Qt::red);
        failureUrl = write("failure.png", Qt::blue);
    }
    QUrl write(const QString& name, QColor color)
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(color);
        const QString path = dir.filePath(name);
        image.save(path);
        return QUrl::fromLocalFile(path);
    }
    // Encodes the picture in memory, in the form in which a response body would carry it.
    static QByteArray png(QColor color)
    {
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(color);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // A new view is made for each call, so it shows the loader's state of that moment and nothing
    // kept from an earlier one. The loader is lent by pointer and stays with the caller.
    QColor shown(RemoteImageLoader& loader)
    {
        kit::RemoteImage view;
        view.setLoader(&loader);
        view.setLoading(loadingUrl);
        view.setFailure(failureUrl);
        return view.currentImage(QSize(4, 4)).pixelColor(1, 1);
    }

    // The temporary folder is removed with the fixture, so the two file addresses hold for the
    // length of one test.
    QTemporaryDir dir;
    QUrl loadingUrl;
    QUrl failureUrl;
};

TEST_F(RemoteImageTest, ShowsTheImageOfEachState)
{
    struct Case {
        LoadState state;
        QByteArray data;
        QColor expected;
    };
    // The third case is the subtle one: the download succeeded but the bytes are no picture, and
    // the view then falls back to the failure image.
    for (const Case& c :
         {Case{LoadState::loading, {}, Qt::red}, Case{LoadState::success, png(Qt::green), Qt::green},
          Case{LoadState::success, "not an image", Qt::blue}, Case{LoadState::failure, {}, Qt::blue}}) {
        // This constructor sets the state and data directly, so no request is involved.
        RemoteImageLoader loader(c.state, c.data);
        EXPECT_EQ(shown(loader), c.expected) << int(c.state);
    }
}

TEST_F(RemoteImageTest, LoaderMovesFromLoadingToItsOutcome)
{
    platform::RecordingHttpClient client;
    RemoteImageLoader ok(QUrl("https://lumra.app/offer.png"), client);
    RemoteImageLoader missing(QUrl("https://lumra.app/gone.png"), client);
    EXPECT_EQ(ok.state(), LoadState::loading);
    // Both requests go out as the loaders are constructed, in that order, and neither loader
    // leaves the loading state before an answer comes.
    ASSERT_EQ(client.requests().size(), 2);
    EXPECT_EQ(client.requests()[0].url, QUrl("https://lumra.app/offer.png"));

    platform::HttpResponse answer;
    answer.status = 200;
    answer.body = png(Qt::green);
    // Answers go to the waiting requests in the order they were sent: the 200 reaches the first
    // loader and the 404 the second.
    client.respond(answer);
    // The body is still the green picture, so the second loader has to fail on the status alone,
    // whatever the data holds.
    answer.status = 404;
    client.respond(answer);
    EXPECT_EQ(ok.state(), LoadState::success);
    EXPECT_EQ(shown(ok), QColor(Qt::green));
    EXPECT_EQ(missing.state(), LoadState::failure);
    EXPECT_EQ(shown(missing), QColor(Qt::blue));
}

TEST_F(SmallViewsTest, EffectViewTintAndSizeGetterReports)
{
    const QByteArray qml =
        "import QtQuick\nimport Lumra.Kit\nItem { id: r; width: 200; height: 100\n"
        "  property size measured\n"
        "  VisualEffectView { objectName: 'blur'; anchors.fill: parent; effect: VisualEffectView.Dark }\n"
        "  Item { objectName: 'measured'; width: 120; height: 30\n"
        "    ViewSizeGetter { onUpdateValue: value => r.measured = value } } }";
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    // The dark effect is checked as a tint: partly transparent, so that what lies behind shows
    // through, and nearly black.
    EXPECT_LT(colorOf("blur").alphaF(), 1.0);
    EXPECT_LT(colorOf("blur").lightnessF(), 0.2);
    // The first size is reported during loading, without any change to trigger it; the new width
    // is then reported as soon as it is set.
    EXPECT_EQ(harness.root()->property("measured").toSizeF(), QSizeF(120, 30));
    harness.find("measured")->setWidth(150);
    EXPECT_EQ(harness.root()->property("measured").toSizeF(), QSizeF(150, 30));
}

} // namespace

// Tab onto a control below the fold of a scrolled page, or beside a row's edge, scrolls it into sight
// with its ring, by no more than that; Shift+Tab back up scrolls back. A control in sight moves nothing.
TEST_F(SmallViewsTest, AControlTakingTheFocusIsScrolledIntoSightWithItsRing)
{
    // In the column the controls start at 0, 140 and 280, which makes the page 320 high and lets
    // it scroll by 320 - 200 = 120 at most. The chips take 100 + 150 + 100 = 350 across, so the
    // row scrolls by 50 at most. The ring reaches 4 beyond its control.
    const QByteArray qml = R"(
import QtQuick
import Lumra.Kit
Item {
    width: 300; height: 200
    component Control: Rectangle {
        width: 100; height: 40
        activeFocusOnTab: true
        FocusRing { radius: 8 }
    }
    Flickable {
        objectName: "page"
        width: 300; height: 200
        contentHeight: column.height
        Column {
            id: column
            spacing: 100
            Control { objectName: "top" }
            Control { objectName: "middle" }
            Flickable {
                objectName: "row"
                width: 300; height: 40
                contentWidth: chips.width
                Row {
                    id: chips
                    spacing: 150
                    Control { objectName: "first-chip" }
                    Control { objectName: "last-chip" }
                }
            }
        }
    }
}
)";
    ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
    auto tab = [&](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key goes to the window, so the focus moves along the real tab chain; the events are
        // then processed before any offset is read.
        QTest::keyClick(harness.window(), Qt::Key_Tab, modifiers);
        QCoreApplication::processEvents();
    };
    auto offset = [&](const char* view, const char* axis) { return harness.property(view, axis).toReal(); };
    harness.find("top")->forceActiveFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(offset("page", "contentY"), 0);

    tab(); // "middle" at 140..180, ring to 184: in sight
    EXPECT_EQ(offset("page", "contentY"), 0);
    tab(); // the first chip at 280..320, ring to 324: as far as the page goes
    // Showing the ring down to 324 would take 124, but the page ends at 120.
    EXPECT_EQ(offset("page", "contentY"), 120);
    EXPECT_EQ(offset("row", "contentX"), 0);
    tab(); // the last chip at 250..350 across, ring to 354; the page stays
    EXPECT_EQ(offset("row", "contentX"), 50);
    EXPECT_EQ(offset("page", "contentY"), 120);
    tab(Qt::ShiftModifier);
    // The first chip's ring starts at -4, which is clamped to the row's start. The chip lies
    // within the page's visible part, so the page has no reason to move.
    EXPECT_EQ(offset("row", "contentX"), 0);
    tab(Qt::ShiftModifier); // "middle", ring from 136: in sight
    EXPECT_EQ(offset("page", "contentY"), 120);
    tab(Qt::ShiftModifier); // "top", ring from -4: clamped to the page's start
    EXPECT_EQ(offset("page", "contentY"), 0);
}
