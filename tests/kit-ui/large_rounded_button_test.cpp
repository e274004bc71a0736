/*
 * Checks the kit's large button and the primary button through what they show and do: size,
 * colours, outline, icon, accessibility and presses. A test loads a button under the name
 * "continue-button" and reads its parts by that name with an ending such as "-title", "-fill",
 * "-outline" or "-icon". Colours are read again after the shared theme is switched, without
 * loading the button again, so they must follow the theme by themselves. The icon is also measured
 * in the drawn window, where a matching colour property alone would prove little.
 */
#include "kit-ui/drawn_contrast.h"
#include "kit_view_fixture.h"
#include "support/qml_singletons.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QQuickItem>
#include <QSignalSpy>

namespace {

// The light and dark value of each colour differ, so a button that mixed them up or ignored the
// theme would be caught. The colours of fill, title and outline differ as well.
QVariantMap buttonProperties(const QString& text, bool hasBoarder, const QString& icon = {})
{
    return {{"objectName", "continue-button"},
            {"text", text},
            {"icon", QUrl(icon)},
            {"foregroundColor", QColor("#ffffff")},
            {"foregroundColorDark", QColor("#000000")},
            {"backgroundColor", QColor("#123c8c")},
            {"backgroundColorDark", QColor("#9fc0ff")},
            {"boarderColor", QColor("#ff0000")},
            {"boarderColorDark", QColor("#00ff00")},
            {"hasBoarder", hasBoarder}};
}

class LargeRoundedButtonTest : public KitViewTest {};

TEST_F(LargeRoundedButtonTest, IsFullWidthAndAlways44High)
{
    // In a container the button takes the container's width.
    for (const QString& title :
         {QString("Go"), QString("A very long title that would never fit on one line of a phone")}) {
        // The title is pasted between single quotes, so a title with an apostrophe would end the
        // QML string early and the load would fail.
        const QByteArray qml =
            "import QtQuick\nimport Lumra.Kit\nColumn { width: 390; LargeRoundedButton {"
            " objectName: 'continue-button'; text: '" +
            title.toUtf8() +
            "'; icon: '';"
            " foregroundColor: 'white'; foregroundColorDark: 'black'; backgroundColor: 'blue';"
            " backgroundColorDark: 'blue'; boarderColor: 'red'; boarderColorDark: 'red'; hasBoarder: true } "
            "}";
        ASSERT_TRUE(harness.loadData(qml)) << harness.errors().toStdString();
        // The short title must not shrink the button, nor the long one make it taller.
        EXPECT_EQ(harness.size("continue-button"), QSizeF(390, 44)) << title.toStdString();
        EXPECT_EQ(harness.text("continue-button-title"), title);
        // The title keeps clear of the sides by 32 in all, which leaves it at most 358 of the 390.
        EXPECT_LE(harness.size("continue-button-title").width(), 390 - 32);
        EXPECT_LE(harness.size("continue-button-title").height(), 44);
    }
    // The long title is not cut after its first line.
    EXPECT_EQ(harness.property("continue-button-title", "lineCount").toInt(), 2);
}

TEST_F(LargeRoundedButtonTest, TapsReachTheAction)
{
    ASSERT_TRUE(harness.load(component("LargeRoundedButton"), buttonProperties("GO", false)));
    // The signal is named as text because the root is known here only as a QObject. The spy has to
    // be in place before the click, as it counts only what is emitted afterwards.
    QSignalSpy clicked(harness.root(), SIGNAL(clicked()));
    ASSERT_TRUE(harness.click("continue-button"));
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(LargeRoundedButtonTest, ColoursFollowTheAppearance)
{
    ASSERT_TRUE(harness.load(component("LargeRoundedButton"), buttonProperties("GO", true)));
    // Hides the fixture's function of the same name within this test.
    auto colorOf = [&](const char* item, const char* property) {
        return harness.property(item, property).value<QColor>();
    };
    EXPECT_EQ(colorOf("continue-button-fill", "color"), QColor("#123c8c"));
    EXPECT_EQ(colorOf("continue-button-title", "color"), QColor("#ffffff"));
    harness.saveScreenshot("large_rounded_button_light");

    // Only the theme changes here. The fixture's destructor sets it back to light, so the test may
    // end in dark.
    testsupport::appTheme().setIsDark(true);
    EXPECT_EQ(colorOf("continue-button-fill", "color"), QColor("#9fc0ff"));
    EXPECT_EQ(colorOf("continue-button-title", "color"), QColor("#000000"));
    harness.saveScreenshot("large_rounded_button_dark");
}

TEST_F(LargeRoundedButtonTest, OutlineOnlyWithBoarderAndIconOnlyWhenGiven)
{
    ASSERT_TRUE(harness.load(component("LargeRoundedButton"), buttonProperties("GO", false)));
    QObject* outline = harness.find("continue-button-outline");
    ASSERT_TRUE(outline);
    // The border is a grouped property, so it is fetched as an object of its own and its width is
    // read from that.
    QObject* border = outline->property("border").value<QObject*>();
    ASSERT_TRUE(border);
    EXPECT_EQ(border->property("width").toReal(), 0.0);
    EXPECT_FALSE(harness.property("continue-button-icon", "visible").toBool());

    ASSERT_TRUE(harness.load(component("LargeRoundedButton"),
                             buttonProperties("GO", true, "qrc:/lumra/images/symbols/chevron.left.svg")));
    // The second load makes another button, so the outline and its border are looked up again
    // instead of reusing the pointers from the first.
    border = harness.find("continue-button-outline")->property("border").value<QObject*>();
    EXPECT_EQ(border->property("width").toReal(), 1.0);
    EXPECT_TRUE(harness.property("continue-button-icon", "visible").toBool());
}

// The icon is drawn in the title's colour, so it stands out on the fill as the title does, whichever
// appearance turns the fill light.
TEST_F(LargeRoundedButtonTest, TheIconTakesTheTitlesColourInBothAppearances)
{
    ASSERT_TRUE(harness.load(component("LargeRoundedButton"),
                             buttonProperties("ROUTE", false, "qrc:/lumra/images/symbols/chevron.left.svg")));
    QQuickItem* icon = harness.find("continue-button-icon");
    ASSERT_TRUE(icon);
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        setDark(dark);
        EXPECT_EQ(colorOf("continue-button-icon"), colorOf("continue-button-title"));
        // An icon drawn in the very colour of the fill would give 1 and fail. With these
        // properties the icon should be white on #123c8c in light and black on #9fc0ff in dark.
        EXPECT_GE(kituitest::drawnContrast(*harness.window(), *icon), 3.0);
    }
    setDark(false);
}

// The screen's main action: its look in both appearances, and a button that cannot act now is dimmed,
// off on the bus and out of the Tab order, and takes no press.
TEST_F(LargeRoundedButtonTest, PrimaryButtonIsTheScreensMainAction)
{
    // The two small items give Tab a place to start from and a place to land when the button is
    // passed over. The root counts the presses.
    const QByteArray qml = "import QtQuick\nimport Lumra.Kit\n"
                           "Column { width: 390; property bool on: true; property int presses: 0\n"
                           " Item { objectName: 'before'; width: 1; height: 1; activeFocusOnTab: true }\n"
                           " PrimaryButton { objectName: 'continue-button'; text: 'GO'; available: parent.on\n"
                           "   onClicked: parent.presses++ }\n"
                           " Item { objectName: 'after'; width: 1; height: 1; activeFocusOnTab: true } }";
    for (const bool available : {true, false}) {
        SCOPED_TRACE(available ? "available" : "not available");
        // A fresh load for each state sets presses back to 0, and "on" is passed in with it to
        // reach the button's available property.
        ASSERT_TRUE(harness.loadData(qml, {{"on", available}})) << harness.errors().toStdString();
        QQuickItem* button = harness.find("continue-button");
        ASSERT_TRUE(button);
        EXPECT_EQ(harness.size("continue-button"), QSizeF(390, 44));
        EXPECT_EQ(button->isEnabled(), available);
        // The dimming lies in the item's opacity, so the colour checks below hold for both states.
        EXPECT_EQ(button->opacity(), available ? 1.0 : 0.6);
        EXPECT_FALSE(harness.property("continue-button-icon", "visible").toBool());
        EXPECT_EQ(harness.find("continue-button-outline")->property("border").value<QObject*>()->property("width").toReal(),
                  0.0);
        for (const bool dark : {false, true}) {
            setDark(dark);
            // The page's text colour is the fill and its background colour the title, so the pair
            // turns over with the appearance.
            EXPECT_EQ(colorOf("continue-button-fill"), themeColor("appTextColor"));
            EXPECT_EQ(colorOf("continue-button-title"), themeColor("appSystemBackground"));
        }
        setDark(false);

        QAccessibleInterface* node = QAccessible::queryAccessibleInterface(button);
        ASSERT_TRUE(node);
        EXPECT_EQ(node->role(), QAccessible::Button);
        EXPECT_EQ(node->text(QAccessible::Name), "GO");
        // The two flags move in opposite ways: an available button is focusable and not disabled,
        // an unavailable one is disabled and not focusable.
        EXPECT_EQ(node->state().disabled, !available);
        EXPECT_EQ(node->state().focusable, available);
        harness.find("before")->forceActiveFocus(Qt::TabFocusReason);
        QTest::keyClick(harness.window(), Qt::Key_Tab);
        // One Tab from "before" reaches the button when it is available; otherwise it skips the
        // button and lands on "after".
        EXPECT_TRUE(harness.find(available ? "continue-button" : "after")->hasActiveFocus());

        // The click itself must succeed in both states, so a count of 0 means that the button
        // ignored it and not that no click was sent.
        ASSERT_TRUE(harness.click("continue-button"));
        EXPECT_EQ(harness.root()->property("presses").toInt(), available ? 1 : 0);
    }
}

} // namespace
