/*
 * Types into and clicks on a search bar that sits in an owner item, then reads from the owner what
 * the bar reported. Text and responder run in a circle: the bar takes them from the owner's
 * properties, and its signals write the new values back. Focus changes may leave work on the
 * scheduler, so the tests run it before looking at the results, and they wait for animations where
 * a button slides or fades.
 */
#include "kit_view_fixture.h"

#include "kit/localized_string.h"
#include "platform/console_capture.h"

#include <QQuickItem>

using kit::LocalizedString;

namespace {

// The editing list grows by one entry per signal, so a test can check the number and order of the
// changes and not just the last value. Setting withCancel to false hands the bar a null action.
const QByteArray ownerQml = R"(
import QtQuick
import Lumra.Kit
Item {
    id: owner
    width: 390; height: 100
    property string text: ""
    property var responder: null
    property int cancels: 0
    property var editing: []
    property bool withCancel: true
    property bool withClear: true
    SearchBar {
        objectName: "search"
        width: 390
        searchText: owner.text
        placeholderText: "Where to?"
        hasClearButton: owner.withClear
        isResponder: owner.responder
        cancelAction: owner.withCancel ? function() { owner.cancels++ } : null
        onSearchTextEdited: text => owner.text = text
        onIsResponderEdited: isResponder => owner.responder = isResponder
        onEditingChanged: isEditing => owner.editing = owner.editing.concat([isEditing])
    }
}
)";

class SearchBarTest : public KitViewTest {
protected:
    bool load(bool withCancel = true, bool withClear = true)
    {
        return harness.loadData(ownerQml, {{"withCancel", withCancel}, {"withClear", withClear}});
    }
    QVariant owner(const char* name) const { return harness.root()->property(name); }
    QVariant bar(const char* name) const { return harness.find("search")->property(name); }
    // The item's Accessible.ignored.
    bool accessibleIgnored(const QString& item) const
    {
        // Qt Quick keeps the attached accessibility object as a child of the item, and its class
        // is private, so it is found by its class name. An item without one counts as not ignored.
        for (QObject* child : harness.find(item)->children()) {
            if (QByteArray(child->metaObject()->className()) == "QQuickAccessibleAttached")
                return child->property("ignored").toBool();
        }
        return false;
    }
    void startEditing()
    {
        // Focus is set directly, without a click; the turn then runs what the focus change posted.
        harness.find("search-text-field-input")->forceActiveFocus();
        scheduler.runOneTurn();
    }
};

TEST_F(SearchBarTest, FieldIsAtMost36HighWithSymbolFieldAndClearButton)
{
    // The capture starts before the load, since a warning printed while the view is built would
    // otherwise be missed.
    platform::ConsoleCapture console;
    ASSERT_TRUE(load()) << harness.errors().toStdString();
    // The bar hands its field no commit action, so the field has nothing to warn about.
    EXPECT_FALSE(console.lines().contains("WARNING: onCommit has not been implemented yet."));
    EXPECT_LE(harness.size("search-field").height(), 36);
    EXPECT_EQ(harness.size("search-field").width(), 390);
    EXPECT_EQ(harness.text("search-text-field-placeholder"), "Where to?");
    // Visible here does not mean seen: with no text the button keeps its place at opacity 0, as
    // the next test checks.
    EXPECT_TRUE(harness.property("search-clear-button", "visible").toBool());
    EXPECT_FALSE(harness.property("search-cancel-button", "visible").toBool());

    for (const bool dark : {false, true}) {
        setDark(dark);
        EXPECT_EQ(colorOf("search-symbol"), themeColor("secondaryAppTextColor"));
        EXPECT_EQ(colorOf("search-clear-button"), themeColor("secondaryAppTextColor"));
    }

    ASSERT_TRUE(load(true, false));
    EXPECT_FALSE(harness.property("search-clear-button", "visible").toBool());
}

TEST_F(SearchBarTest, ClearButtonAppearsInPlaceAndClearsWithoutEndingEditing)
{
    ASSERT_TRUE(load());
    // The transparent button is still laid out, so it has to be kept from screen readers until
    // there is text to clear.
    EXPECT_EQ(harness.property("search-clear-button", "opacity").toReal(), 0);
    EXPECT_TRUE(accessibleIgnored("search-clear-button"));

    startEditing();
    // Where it waits once the Cancel button has slid in and the field has given it room.
    harness.settleAnimations();
    const double clearX = harness.find("search-clear-button")->x();
    ASSERT_TRUE(harness.typeText("search-text-field-input", "M"));
    EXPECT_EQ(owner("text").toString(), "M");
    EXPECT_EQ(harness.property("search-clear-button", "opacity").toReal(), 1);
    EXPECT_FALSE(accessibleIgnored("search-clear-button"));

    // The click must empty both the owner's text and the input while focus stays in the field. The
    // unchanged x shows that the button fades where it stands.
    ASSERT_TRUE(harness.click("search-clear-button"));
    scheduler.runUntilIdle();
    EXPECT_EQ(owner("text").toString(), "");
    EXPECT_EQ(harness.find("search-text-field-input")->property("text").toString(), "");
    EXPECT_TRUE(harness.find("search-text-field-input")->hasActiveFocus());
    EXPECT_TRUE(bar("showsCancel").toBool());
    EXPECT_EQ(harness.find("search-clear-button")->x(), clearX);
}

TEST_F(SearchBarTest, CancelEndsEditingOnceAndGoes)
{
    ASSERT_TRUE(load());
    startEditing();
    EXPECT_TRUE(bar("isSearching").toBool());
    EXPECT_EQ(owner("editing").toList(), QVariantList{true});
    // The Cancel button slides in and the field gives it room.
    ASSERT_TRUE(waitFor([&] {
        // The field gives up the button's width and a gap of 8: a button 60 wide would leave 390 -
        // 8 - 60 = 322. The width depends on the translated title, so it is measured.
        return harness.size("search-field").width() == 390 - 8 - harness.size("search-cancel-button").width();
    }));
    EXPECT_EQ(harness.text("search-cancel-button"), LocalizedString::text("shared_cancel"));
    EXPECT_EQ(harness.property("search-cancel-button", "font").value<QFont>().pixelSize(), 16);
    harness.saveScreenshot("search_bar_editing");

    ASSERT_TRUE(harness.click("search-cancel-button"));
    // The action has run and the focus is gone as soon as the click returns. The end of editing is
    // checked after the scheduler has run, and must be reported once although both the click and
    // the lost focus could cause it.
    EXPECT_EQ(owner("cancels").toInt(), 1);
    EXPECT_FALSE(harness.find("search-text-field-input")->hasActiveFocus());
    scheduler.runUntilIdle();
    EXPECT_EQ(owner("editing").toList(), (QVariantList{true, false}));
    EXPECT_EQ(owner("responder"), false);
    EXPECT_FALSE(bar("showsCancel").toBool());
    EXPECT_TRUE(waitFor([&] { return !harness.find("search-cancel-button")->isVisible(); }));
}

TEST_F(SearchBarTest, WithoutCancelActionThereIsNoCancelButton)
{
    ASSERT_TRUE(load(false));
    startEditing();
    EXPECT_TRUE(bar("isSearching").toBool());
    EXPECT_EQ(owner("editing").toList(), QVariantList{true});
    // Searching still begins and is reported; just the button and the room made for it are left
    // out.
    EXPECT_FALSE(bar("showsCancel").toBool());
    EXPECT_FALSE(harness.find("search-cancel-button")->isVisible());
    EXPECT_EQ(harness.size("search-field").width(), 390);
}

} // namespace
