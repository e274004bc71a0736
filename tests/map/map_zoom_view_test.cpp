#include "map_view_fixture.h"
#include "support/qml_harness.h"

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

#include <cmath>

using namespace maptest;

namespace {

// The map view, offscreen, zoomed without a pointer: by the keyboard while it has the focus and by a
// screen reader's actions on its node.
class MapZoomViewTest : public MapViewFixture {
protected:
    ~MapZoomViewTest() override { m_harness.reset(); }

    bool load()
    {
        m_harness = std::make_unique<testsupport::QmlHarness>();
        const bool loaded = loadMapView(*m_harness);
        rest();
        return loaded;
    }
    QQuickItem* mapItem() const { return m_harness->find("map-view"); }
    double zoom() { return qobject_cast<mapkit::MapItem*>(mapItem())->engine().cameraState().zoom; }
    QAccessibleInterface* mapNode() const { return QAccessible::queryAccessibleInterface(mapItem()); }
    // A camera move of the map takes half a second.
    void finishMove() { m_scheduler.advance(600); }
    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_harness->window(), key, modifiers);
    }

    std::unique_ptr<testsupport::QmlHarness> m_harness;
};

TEST_F(MapZoomViewTest, TabReachesTheMapAndItsKeysEaseItInAndOutByWholeLevels)
{
    ASSERT_TRUE(load());
    ASSERT_TRUE(mapItem()->activeFocusOnTab());
    QTest::keyClick(m_harness->window(), Qt::Key_Tab);
    ASSERT_TRUE(mapItem()->hasActiveFocus()) << "the map is a Tab stop";

    const double start = zoom();
    const double in = std::floor(start + 1e-6) + 1;
    type(Qt::Key_Plus, Qt::ShiftModifier);
    m_scheduler.advance(250);
    EXPECT_GT(zoom(), start) << "it eases, as the map's other moves do";
    EXPECT_LT(zoom(), in);
    finishMove();
    EXPECT_DOUBLE_EQ(zoom(), in);

    // "=" is "+" without the shift; a key pressed while a step eases goes on from where that one ends.
    type(Qt::Key_Equal);
    type(Qt::Key_Equal);
    finishMove();
    EXPECT_DOUBLE_EQ(zoom(), in + 2);

    type(Qt::Key_Minus);
    finishMove();
    EXPECT_DOUBLE_EQ(zoom(), in + 1);
    // The keypad's keys too.
    type(Qt::Key_Minus, Qt::KeypadModifier);
    finishMove();
    EXPECT_DOUBLE_EQ(zoom(), in);

    // A shortcut with Control is no zoom.
    type(Qt::Key_Minus, Qt::ControlModifier);
    finishMove();
    EXPECT_DOUBLE_EQ(zoom(), in);
}

TEST_F(MapZoomViewTest, AScreenReaderZoomsByTheMapsActionsAndHearsTheLevel)
{
    ASSERT_TRUE(load());
    QAccessibleInterface* node = mapNode();
    ASSERT_TRUE(node && node->actionInterface());
    const QStringList actions = node->actionInterface()->actionNames();
    ASSERT_TRUE(actions.contains(QAccessibleActionInterface::increaseAction()))
        << actions.join(", ").toStdString();
    ASSERT_TRUE(actions.contains(QAccessibleActionInterface::decreaseAction()))
        << actions.join(", ").toStdString();

    const int start = int(std::lround(zoom()));
    EXPECT_EQ(node->text(QAccessible::Description), QStringLiteral("Zoom level %1").arg(start));
    node->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
    finishMove();
    const int in = int(std::lround(zoom()));
    EXPECT_GT(in, start);
    EXPECT_EQ(node->text(QAccessible::Description), QStringLiteral("Zoom level %1").arg(in));

    node->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    node->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
    finishMove();
    EXPECT_EQ(int(std::lround(zoom())), in - 2);
    EXPECT_EQ(node->text(QAccessible::Description), QStringLiteral("Zoom level %1").arg(in - 2));
}

// At the ends of the map's range a step goes no further.
TEST_F(MapZoomViewTest, TheStepsStopAtTheMapsZoomRange)
{
    ASSERT_TRUE(load());
    mapItem()->forceActiveFocus();
    for (int i = 0; i < 30; ++i)
        type(Qt::Key_Equal);
    finishMove();
    EXPECT_DOUBLE_EQ(zoom(), mapkit::kMaxZoom);
    for (int i = 0; i < 30; ++i)
        type(Qt::Key_Minus);
    finishMove();
    EXPECT_DOUBLE_EQ(zoom(), mapkit::kMinZoom);
}

} // namespace
