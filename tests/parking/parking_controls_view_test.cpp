#include "accessible_nodes.h"
#include "parking/platform_slider_coordinator.h"
#include "parking/slider_steps.h"
#include "parking_view_fixture.h"
#include "support/qml_singletons.h"

#include <QQmlProperty>

#include <cmath>

using namespace parking_test;

namespace {

using ParkingNotices = ParkingViewTest;
using SortPicker = ParkingViewTest;
using FilterControls = ParkingViewTest;

TEST_F(ParkingNotices, TheNoParkingCapsuleTakesRoomOnlyWhilePresented)
{
    ASSERT_TRUE(loadQml(R"(
        import QtQuick
        import Lumra.Parking
        Rectangle {
            property bool presented: false
            color: "#8899AA"
            Column {
                x: 20; y: 20; spacing: 20
                NoParkingThisAreaView { presented: parent.parent.presented }
                ZoomInForMoreDetailView { width: 350; height: 150 }
            }
        })"));
    QQuickItem* capsule = harness.find("no-parking-notice");
    ASSERT_TRUE(capsule);
    EXPECT_FALSE(capsule->isVisible());
    EXPECT_EQ(capsule->height(), 0);
    EXPECT_EQ(capsule->width(), 0);

    harness.root()->setProperty("presented", true);
    settle();
    EXPECT_TRUE(capsule->isVisible());
    EXPECT_EQ(capsule->height(), 40);
    EXPECT_EQ(harness.text("no-parking-notice-text"), "No parking found in this area");
    EXPECT_EQ(harness.text("zoom-in-notice-title"), "Zoom in for parking");
    EXPECT_FALSE(harness.text("zoom-in-notice-detail").isEmpty());
    for (bool dark : {false, true}) {
        setDark(dark);
        harness.saveScreenshot("parking-notices-" + scheme(dark));
    }
}

const char* pickerQml = R"(
    import QtQuick
    import Lumra.Parking
    Item {
        id: screen
        property var applied: []
        property int cancels: 0
        property int current: 1
        ParkingSortByPickerView {
            anchors.fill: parent
            sorbyItems: [0, 1]
            currentSelectedItem: screen.current
            cancelBtnClick: () => screen.cancels++
            applyBtnClick: order => screen.applied = screen.applied.concat([order])
        }
    })";

TEST_F(SortPicker, DistanceFirstAndOnlyTheOrderInForceMarked)
{
    for (bool dark : {false, true}) {
        setDark(dark);
        ASSERT_TRUE(loadQml(pickerQml, {}, {390, 844}));
        EXPECT_EQ(harness.text("sort-picker-title"), "Sort by");
        EXPECT_EQ(harness.text("sort-picker-row-0-title"), "Distance");
        EXPECT_EQ(harness.text("sort-picker-row-1-title"), "Price");
        EXPECT_EQ(harness.property("sort-picker-row-0-divider", "opacity").toDouble(), 0);
        EXPECT_EQ(harness.property("sort-picker-row-1-divider", "opacity").toDouble(), 1);
        EXPECT_EQ(harness.property("sort-picker-row-0-mark", "opacity").toDouble(), 0);
        EXPECT_EQ(harness.property("sort-picker-row-1-mark", "opacity").toDouble(), 1);
        EXPECT_EQ(harness.size("sort-picker-panel").width(), 350);
        EXPECT_EQ(harness.size("sort-picker-row-0").height(), 44);
        harness.saveScreenshot("sort-picker-" + scheme(dark));
        delete harness.root();
        settle();
    }
}

TEST_F(SortPicker, ARowAppliesItsOrderAndTheBackdropCancels)
{
    ASSERT_TRUE(loadQml(pickerQml, {}, {390, 844}));
    // Anywhere in the row, its blank middle too.
    ASSERT_TRUE(clickAt("sort-picker-row-0", {150, 22}));
    ASSERT_TRUE(clickAt("sort-picker-row-1", {5, 5}));
    EXPECT_EQ(harness.root()->property("applied").toList(), (QVariantList{0, 1}));
    // The order in force applies again; the mark stays with the order the picker was built with.
    EXPECT_EQ(harness.property("sort-picker-row-1-mark", "opacity").toDouble(), 1);
    EXPECT_EQ(harness.root()->property("cancels").toInt(), 0);

    // The panel is not the backdrop.
    ASSERT_TRUE(clickAt("sort-picker-panel", {5, 5}));
    EXPECT_EQ(harness.root()->property("cancels").toInt(), 0);
    ASSERT_TRUE(clickAt("sort-picker-backdrop", {195, 20}));
    EXPECT_EQ(harness.root()->property("cancels").toInt(), 1);
    EXPECT_EQ(harness.root()->property("applied").toList().size(), 2);
}

// The orders read as options with their state; the keyboard starts on the order in force, moves with
// Up and Down, applies with Return and cancels with Escape.
TEST_F(SortPicker, TheKeyboardAndAScreenReaderPickAnOrder)
{
    ASSERT_TRUE(loadQml(pickerQml, {}, {390, 844}));
    QQuickWindow* window = harness.window();
    for (int row : {0, 1}) {
        QAccessibleInterface* node = accessible(harness.find(QStringLiteral("sort-picker-row-%1").arg(row)));
        EXPECT_EQ(node->role(), QAccessible::RadioButton);
        EXPECT_TRUE(node->state().checkable);
        EXPECT_EQ(bool(node->state().checked), row == 1);
    }
    // Each option is read once, by its row.
    const QStringList heard = readings(harness.find("sort-picker-panel"));
    EXPECT_EQ(heard, (QStringList{"Sort by", "Distance", "Price"}));

    EXPECT_TRUE(harness.find("sort-picker-row-1")->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Up);
    settle();
    EXPECT_TRUE(harness.find("sort-picker-row-0")->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Return);
    settle();
    EXPECT_EQ(harness.root()->property("applied").toList(), QVariantList{0});
    QTest::keyClick(window, Qt::Key_Escape);
    settle();
    EXPECT_EQ(harness.root()->property("cancels").toInt(), 1);
    ASSERT_TRUE(act(harness.find("sort-picker-row-1"), QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(harness.root()->property("applied").toList(), (QVariantList{0, 1}));

    // The backdrop closes as a button read where it shows, above the panel, not under it.
    QQuickItem* close = harness.find("sort-picker-close-area");
    ASSERT_TRUE(close);
    EXPECT_EQ(accessible(close)->text(QAccessible::Name), "Close");
    EXPECT_LE(close->mapToScene({0, close->height()}).y(),
              harness.find("sort-picker-panel")->mapToScene({0, 0}).y());
    ASSERT_TRUE(act(close, QAccessibleActionInterface::pressAction()));
    EXPECT_EQ(harness.root()->property("cancels").toInt(), 2);
}

// Every action an order offers a screen reader does what it says: its toggle and its press choose it,
// whichever comes first; its focus action takes the keyboard there.
TEST_F(SortPicker, EveryActionOfAnOrderDoesWhatItSays)
{
    ASSERT_TRUE(loadQml(pickerQml, {}, {390, 844}));
    const QStringList actions = actionsOf(harness.find("sort-picker-row-0"));
    EXPECT_EQ(QStringList(actions).removeDuplicates(), 0) << actions.join(", ").toStdString();
    ASSERT_TRUE(actions.contains(QAccessibleActionInterface::pressAction()))
        << actions.join(", ").toStdString();
    for (const QString& action : actions) {
        SCOPED_TRACE(action.toStdString());
        ASSERT_TRUE(loadQml(pickerQml, {}, {390, 844}));
        QQuickItem* row = harness.find("sort-picker-row-0");
        ASSERT_TRUE(act(row, action));
        settle();
        if (action == QAccessibleActionInterface::setFocusAction())
            EXPECT_TRUE(row->hasActiveFocus());
        else
            EXPECT_EQ(harness.root()->property("applied").toList(), QVariantList{0});
    }
}

const char* controlsQml = R"(
    import QtQuick
    import Lumra.Kit
    import Lumra.Parking
    Rectangle {
        id: screen
        property var chosen: [0, 1]
        property var taps: []
        property QtObject filter: QtObject { property real heightValue: 0 }
        color: Theme.colors.appSystemBackground
        function toggle(id) {
            screen.taps = screen.taps.concat([id])
            const i = screen.chosen.indexOf(id)
            screen.chosen = i >= 0 ? screen.chosen.filter((_, k) => k !== i) : screen.chosen.concat([id])
        }
        Column {
            width: parent.width
            y: 20
            spacing: 12
            Repeater {
                model: ["Off-street car parks", "On-street parking"]
                delegate: MultiChoiceButtonView {
                    required property int index
                    required property string modelData
                    width: screen.width
                    choiceId: index
                    title: modelData
                    isSelected: screen.chosen.indexOf(index) >= 0
                    isShowSeperateLine: index === 0
                    callback: i => screen.toggle(i)
                }
            }
            ParkingSliderView {
                x: 20
                width: screen.width - 40
                icon: Theme.image("parking_height")
                title: Theme.text("parking_entry_height")
                heightTarget: screen.filter
            }
        }
    })";

TEST_F(FilterControls, ChoiceRowsShowTheirStateAndAnswerAnywhere)
{
    ASSERT_TRUE(loadQml(controlsQml));
    EXPECT_TRUE(harness.property("multi-choice-row-0-radio", "source")
                    .toUrl()
                    .toString()
                    .contains("radio_button_selected"));
    EXPECT_TRUE(visible("multi-choice-row-0-divider"));
    EXPECT_FALSE(visible("multi-choice-row-1-divider"));

    // The blank between title and image answers; the 20-point margins do not.
    ASSERT_TRUE(clickAt("multi-choice-row-0", {200, 10}));
    EXPECT_EQ(harness.root()->property("taps").toList(), QVariantList{0});
    EXPECT_EQ(harness.root()->property("chosen").toList(), QVariantList{1});
    EXPECT_TRUE(harness.property("multi-choice-row-0-radio", "source")
                    .toUrl()
                    .toString()
                    .contains("radio_button_unselected"));
    ASSERT_TRUE(clickAt("multi-choice-row-1", {5, 10}));
    EXPECT_EQ(harness.root()->property("taps").toList(), QVariantList{0});
    // The divider lies inside the tappable rectangle.
    QQuickItem* row = harness.find("multi-choice-row-0");
    ASSERT_TRUE(clickAt("multi-choice-row-0", {200, row->height() - 1}));
    EXPECT_EQ(harness.root()->property("taps").toList(), (QVariantList{0, 0}));
}

TEST_F(FilterControls, TheHeightSliderStepsWithinItsBoundsAndANilHeightReadsAny)
{
    ASSERT_TRUE(loadQml(controlsQml));
    QObject* filter = harness.root()->property("filter").value<QObject*>();
    ASSERT_TRUE(filter);
    QQuickItem* slider = harness.find("parking-slider-slider");
    ASSERT_TRUE(slider);
    // A stored height of 0 lies below the lower bound: any height, the inactive handle, the thumb
    // and an empty fill at the leading edge (never a negative width).
    EXPECT_EQ(harness.text("parking-slider-height"), "Any");
    EXPECT_TRUE(harness.property("parking-slider-handle", "source")
                    .toUrl()
                    .toString()
                    .contains("icnHandle_inactive"));
    EXPECT_EQ(harness.find("custom-slider-thumb")->x(), 0);
    EXPECT_EQ(harness.size("custom-slider-fill").width(), 0);
    for (bool dark : {false, true}) {
        setDark(dark);
        harness.saveScreenshot("parking-filter-controls-any-" + scheme(dark));
    }

    QQuickItem* thumb = harness.find("custom-slider-thumb");
    const double run = slider->property("run").toDouble();
    ASSERT_GT(run, 100);
    auto drag = [&](double by) {
        const QPoint start = thumb->mapToScene({12, 12}).toPoint();
        QTest::mousePress(harness.window(), Qt::LeftButton, {}, start);
        QTest::mouseMove(harness.window(), start + QPoint(int(by / 2), 0));
        QTest::mouseMove(harness.window(), start + QPoint(int(by), 0));
        QTest::mouseRelease(harness.window(), Qt::LeftButton, {}, start + QPoint(int(by), 0));
        settle();
    };
    // Beyond the far end: the thumb stops at the end of the run, the value at the upper bound.
    drag(run + 10);
    EXPECT_EQ(thumb->x(), run);
    EXPECT_DOUBLE_EQ(filter->property("heightValue").toDouble(), 10.0);
    EXPECT_EQ(harness.text("parking-slider-height"), "10.0m");
    EXPECT_TRUE(
        harness.property("parking-slider-handle", "source").toUrl().toString().contains("icnHandle_active"));
    EXPECT_EQ(harness.size("custom-slider-fill").width(), slider->property("trackSize").toSizeF().width());
    for (bool dark : {false, true}) {
        setDark(dark);
        harness.saveScreenshot("parking-filter-controls-max-" + scheme(dark));
    }

    // A second drag continues from where the thumb rests.
    drag(-run / 2);
    EXPECT_NEAR(thumb->x(), run / 2, 1);
    EXPECT_NEAR(filter->property("heightValue").toDouble(), 5.45, 0.06);
    drag(-run / 2 - 10);
    EXPECT_EQ(thumb->x(), 0);
    EXPECT_DOUBLE_EQ(filter->property("heightValue").toDouble(), 0.9);
    EXPECT_EQ(harness.text("parking-slider-height"), "Any");

    // A height of zero set elsewhere sends the thumb home.
    drag(run / 3);
    filter->setProperty("heightValue", 0.0);
    settle();
    EXPECT_EQ(thumb->x(), 0);
}

// The white handle stands off the pale track by a soft dark halo: black at a third, blurred over 30
// points and not moved. Read from the drawn window: darkest at the handle's edge, the same to the
// left and below, fading outwards, never darker than a third, and gone a radius beyond the edge.
TEST_F(FilterControls, TheHeightHandleCastsItsShadow)
{
    ASSERT_TRUE(loadQml(controlsQml));
    settle();
    QQuickItem* handle = harness.find("parking-slider-handle");
    QQuickItem* shadow = harness.find("parking-slider-handle-shadow");
    ASSERT_TRUE(handle);
    ASSERT_TRUE(shadow);
    EXPECT_EQ(shadow->property("color").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.33));
    EXPECT_EQ(shadow->property("radius").toDouble(), 30);
    const QPointF centre = handle->mapToScene({handle->width() / 2, handle->height() / 2});
    EXPECT_EQ(shadow->mapToScene({shadow->width() / 2, shadow->height() / 2}), centre);
    // The handle's disc is 13.5 of its picture's 28 units across its 32 points.
    const double edge = 32 * 13.5 / 28;
    EXPECT_DOUBLE_EQ(shadow->width(), 2 * (edge + 30));

    harness.saveScreenshot("parking-filter-handle-shadow-light");
    const QImage drawn = harness.window()->grabWindow();
    const QColor ground = testsupport::appTheme().colors()->value("appSystemBackground").value<QColor>();
    ASSERT_EQ(ground, QColor(Qt::white));
    // The share of black over the ground in the pixel whose middle lies a distance from the handle's
    // centre; the distances end in a half, so the left and the lower reading lie as far out.
    auto shade = [&](QPointF towards, double distance) {
        const QPointF at = centre + towards * distance;
        return 1 - drawn.pixelColor(int(std::floor(at.x())), int(std::floor(at.y()))).redF();
    };
    const QPointF left(-1, 0), below(0, 1);
    for (double distance : {17.5, 21.5, 25.5}) {
        SCOPED_TRACE(distance);
        EXPECT_NEAR(shade(left, distance), shade(below, distance), 1.0 / 255);
        EXPECT_GT(shade(below, distance), shade(below, distance + 4));
    }
    EXPECT_GT(shade(below, edge + 2), 0.07);
    EXPECT_GT(shade(below, edge + 14), 1.5 / 255);
    for (double beyond = 1; beyond < 30; ++beyond)
        EXPECT_LE(shade(below, edge + beyond), 0.33) << beyond;
    EXPECT_EQ(shade(below, edge + 31), 0);
    EXPECT_EQ(shade(below, edge + 40), 0);

    setDark(true);
    harness.saveScreenshot("parking-filter-handle-shadow-dark");
}

// The kinds are check boxes reached by Tab and moved along with Up and Down; the height is a slider
// that reads its value and steps by key or by a screen reader's Increase and Decrease.
TEST_F(FilterControls, TheKeyboardAndAScreenReaderSetTheFilter)
{
    ASSERT_TRUE(loadQml(controlsQml));
    QQuickWindow* window = harness.window();
    QObject* filter = harness.root()->property("filter").value<QObject*>();
    QAccessibleInterface* first = accessible(harness.find("multi-choice-row-0"));
    EXPECT_EQ(first->role(), QAccessible::CheckBox);
    EXPECT_TRUE(first->state().checked);
    harness.find("multi-choice-row-0")->forceActiveFocus();
    QTest::keyClick(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(harness.root()->property("chosen").toList(), QVariantList{1});
    EXPECT_FALSE(accessible(harness.find("multi-choice-row-0"))->state().checked);
    QTest::keyClick(window, Qt::Key_Tab);
    settle();
    EXPECT_TRUE(harness.find("multi-choice-row-1")->hasActiveFocus());
    QTest::keyClick(window, Qt::Key_Tab);
    settle();
    QQuickItem* control = harness.find("parking-slider-control");
    EXPECT_TRUE(control->hasActiveFocus());

    QAccessibleInterface* slider = accessible(control);
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name), harness.text("parking-slider-title"));
    EXPECT_EQ(slider->text(QAccessible::Description), "Any");
    ASSERT_TRUE(slider->valueInterface());
    EXPECT_DOUBLE_EQ(slider->valueInterface()->minimumValue().toDouble(), 0.9);
    EXPECT_DOUBLE_EQ(slider->valueInterface()->maximumValue().toDouble(), 10.0);
    // "Any" is where the thumb stands: the slider's leading end, within its range.
    EXPECT_DOUBLE_EQ(slider->valueInterface()->currentValue().toDouble(), 0.9);
    // Going down from "Any" changes nothing.
    QTest::keyClick(window, Qt::Key_Left);
    settle();
    EXPECT_EQ(filter->property("heightValue").toDouble(), 0);
    EXPECT_DOUBLE_EQ(slider->valueInterface()->currentValue().toDouble(), 0.9);
    slider->valueInterface()->setCurrentValue(0.9);
    settle();
    EXPECT_EQ(filter->property("heightValue").toDouble(), 0) << "written at its leading end, it stays Any";
    QTest::keyClick(window, Qt::Key_Right);
    settle();
    EXPECT_DOUBLE_EQ(filter->property("heightValue").toDouble(), 1.0);
    EXPECT_EQ(accessible(control)->text(QAccessible::Description), "1.0m");
    ASSERT_TRUE(act(control, QAccessibleActionInterface::increaseAction()));
    settle();
    EXPECT_NEAR(filter->property("heightValue").toDouble(), 1.1, 1e-9);
    // The thumb goes where the value lies.
    QQuickItem* slid = harness.find("parking-slider-slider");
    EXPECT_NEAR(harness.find("custom-slider-thumb")->x(),
                slid->property("run").toDouble() * (1.1 - 0.9) / (10.0 - 0.9), 0.5);
    accessible(control)->valueInterface()->setCurrentValue(2.43);
    settle();
    EXPECT_DOUBLE_EQ(filter->property("heightValue").toDouble(), 2.4);
    EXPECT_DOUBLE_EQ(accessible(control)->valueInterface()->currentValue().toDouble(), 2.4);
    ASSERT_TRUE(act(control, QAccessibleActionInterface::decreaseAction()));
    settle();
    EXPECT_NEAR(filter->property("heightValue").toDouble(), 2.3, 1e-9);
    // The title and the height are read through the slider, not again.
    const QStringList heard = readings(qobject_cast<QQuickItem*>(harness.root()));
    EXPECT_EQ(heard.filter(harness.text("parking-slider-title")).size(), 1) << heard.join(" / ").toStdString();
}

TEST(SliderSteps, ValuesGoToTheNearestStepAHalfAwayFromZero)
{
    const struct {
        double raw;
        double stepped;
    } cases[] = {{5.45, 5.5}, {0.95, 1.0}, {0.94, 0.9}, {9.96, 10.0}, {-0.05, -0.1}, {0, 0}};
    for (const auto& c : cases)
        EXPECT_NEAR(parking::SliderSteps::stepped(c.raw, 0.1), c.stepped, 1e-9) << c.raw;
}

TEST(SliderSteps, TheThumbAndTheValueStayWithinTheTrackAndTheBounds)
{
    using parking::SliderSteps;
    // Share of the range for the fill and the thumb: a height of 0 under 0.9 is the leading edge.
    EXPECT_EQ(SliderSteps::percentage(0, 0.9, 10), 0);
    EXPECT_EQ(SliderSteps::percentage(12, 0.9, 10), 1);
    EXPECT_NEAR(SliderSteps::percentage(5.45, 0.9, 10), 0.5, 1e-9);
    EXPECT_EQ(SliderSteps::percentage(1, 1, 1), 0); // no range

    const struct {
        const char* name;
        double offset;
        double value;
    } drags[] = {{"before the start", -20, 0.9},
                 {"the start", 0, 0.9},
                 {"half way, to the nearest tenth", 100, 5.5},
                 {"the end", 200, 10.0},
                 {"beyond the end", 260, 10.0},
                 {"the first step that reaches 1 m", 200 * 0.05 / 9.1, 1.0}};
    for (const auto& d : drags)
        EXPECT_NEAR(SliderSteps::valueAt(d.offset, 200, 0.9, 10, 0.1), d.value, 1e-9) << d.name;
    EXPECT_EQ(SliderSteps::valueAt(50, 0, 0.9, 10, 0.1), 0.9); // a track not yet measured
    EXPECT_EQ(SliderSteps::clampedOffset(-5, 200), 0);
    EXPECT_EQ(SliderSteps::clampedOffset(250, 200), 200);
    EXPECT_EQ(SliderSteps::clampedOffset(10, -1), 0);
}

} // namespace

namespace {

TEST(PlatformSlider, ReportsStepsFromTheMinimumAndShowsTheInactiveThumbAtZero)
{
    QObject bound;
    bound.setProperty("height", 2.0);
    parking::PlatformSliderCoordinator coordinator;
    coordinator.setValueTarget(&bound);
    coordinator.setValueProperty("height");
    coordinator.setProperty("imageActive", QUrl("qrc:/active.svg"));
    coordinator.setProperty("imageInActive", QUrl("qrc:/inactive.svg"));
    QList<double> steps;
    QObject::connect(&coordinator, &parking::PlatformSliderCoordinator::valueStepsChanged,
                     [&](double s) { steps << s; });

    const struct {
        float value;
        float minimum;
        double steps;
        const char* image;
    } cases[] = {
        {0.9f, 0.9f, 0, "qrc:/active.svg"},
        {0, 0, 0, "qrc:/inactive.svg"},
        {2.5f, 0.9f, 16, "qrc:/active.svg"},
        {10.0f, 0.9f, 91, "qrc:/active.svg"},
    };
    for (const auto& c : cases) {
        coordinator.valueChanged(c.value, c.minimum);
        EXPECT_FLOAT_EQ(float(bound.property("height").toDouble()), c.value);
        EXPECT_EQ(steps.last(), c.steps) << c.value;
        EXPECT_EQ(coordinator.thumbImage(), QUrl(QString::fromLatin1(c.image))) << c.value;
    }
}

} // namespace

namespace {

using PlatformSliderView = ParkingViewTest;

TEST_F(PlatformSliderView, TheBridgeLoadsWithTheThumbOfItsValue)
{
    ASSERT_TRUE(loadQml(R"(
        import QtQuick
        import Lumra.Kit
        import Lumra.Parking
        Item {
            property QtObject filter: QtObject { property real heightValue: 0 }
            PlatformSlider {
                width: 300
                from: 0
                to: 10
                valueTarget: parent.filter
                valueProperty: "heightValue"
                imageActive: Theme.image("icnHandle_active")
                imageInActive: Theme.image("icnHandle_inactive")
            }
        })"));
    EXPECT_TRUE(visible("platform-slider"));
}

} // namespace
