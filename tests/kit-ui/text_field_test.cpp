/*
 * Checks a text field end to end through a small QML owner, and then the keyboard notices that
 * tell other code where the keyboard is. The field tests change the owner's properties or the
 * inner input item, then read the result from the other side, so the text and flags must travel
 * both ways. The keyboard tests need no window: they post to a notification center of their own.
 * In both groups delayed reports wait on a virtual scheduler, so a test sees the state before a
 * turn and after it.
 */
#include "kit_view_fixture.h"

#include "kit/ui/keyboard_notifications.h"
#include "kit/ui/keyboard_observer.h"
#include "platform/console_capture.h"
#include "platform/notification_center.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QQuickItem>
#include <QSignalSpy>

using kit::KeyboardNotifications;
using kit::KeyboardObserver;

namespace {

// A field whose text and flags live in its owner, as on the sign-in screens.
const QByteArray ownerQml = R"(
import QtQuick
import Lumra.Kit
Item {
    id: owner
    width: 390; height: 100
    property string value: "Melb"
    property var responder: null
    property var next: null
    property var editing: []
    property int commits: 0
    property alias field: field
    TextFieldRepresentable {
        id: field
        objectName: "field"
        width: 300
        text: owner.value
        isResponder: owner.responder
        nextResponder: owner.next
        commitAction: function() { owner.commits++ }
        onTextEdited: text => owner.value = text
        onIsResponderEdited: isResponder => owner.responder = isResponder
        onNextResponderEdited: next => owner.next = next
        onEditingChanged: isEditing => owner.editing = owner.editing.concat([isEditing])
    }
}
)";

// Each test must call load() first, because input stays null until then. Names such as
// "field-input" are built from the objectName given in the QML: a field named "f" has its parts at
// "f-input" and "f-placeholder".
class TextFieldTest : public KitViewTest {
protected:
    // False means that the QML did not load or that it has no input item. Tests assert on it,
    // since they go on to use input without a null check.
    bool load()
    {
        if (!harness.loadData(ownerQml))
            return false;
        input = harness.find("field-input");
        return input != nullptr;
    }
    // The name must match a property declared in ownerQml: Qt answers an unknown one with an
    // invalid QVariant, not an error.
    QVariant owner(const char* name) const { return harness.root()->property(name); }
    void setOwner(const char* name, const QVariant& value) { harness.root()->setProperty(name, value); }
    QVariantList editing() const { return owner("editing").toList(); }
    // Goes to the window, which hands keys to whichever item has focus, so the field must be
    // focused first. sendEvent delivers before it returns and does not take ownership, which is
    // why the events can live on the stack.
    void pressReturn()
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(harness.window(), &press);
        QCoreApplication::sendEvent(harness.window(), &release);
    }

    QQuickItem* input = nullptr;
};

// Every name a screen reader hears under node, depth first.
void collectNames(QAccessibleInterface* node, QStringList& names)
{
    for (int i = 0; i < node->childCount(); ++i) {
        // An interface may return null for a child, so that child is skipped and its siblings are
        // still read.
        QAccessibleInterface* child = node->child(i);
        if (!child)
            continue;
        // Nodes without a name add nothing, but the walk still goes below them, as named nodes can
        // sit inside unnamed containers. The starting node's own name is not collected.
        if (!child->text(QAccessible::Name).isEmpty())
            names << child->text(QAccessible::Name);
        collectNames(child, names);
    }
}

TEST_F(TextFieldTest, AScreenReaderReadsTheFieldByItsLabelAndTypesIntoItAsTheKeyboardDoes)
{
    ASSERT_TRUE(load()) << harness.errors().toStdString();
    harness.find("field")->setProperty("placeholder", QStringLiteral("Where to?"));
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(input);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->role(), QAccessible::EditableText);
    EXPECT_EQ(node->text(QAccessible::Name), "Where to?");
    EXPECT_EQ(node->text(QAccessible::Value), "Melb");
    EXPECT_TRUE(node->state().editable);
    EXPECT_TRUE(node->state().focusable);
    ASSERT_TRUE(node->textInterface());
    ASSERT_TRUE(node->editableTextInterface());

    // What the bus's "set text contents", "insert text" and "delete text" call.
    node->editableTextInterface()->replaceText(0, node->textInterface()->characterCount(), "Richmond");
    EXPECT_EQ(owner("value").toString(), "Richmond");
    // "Richmond" is 8 characters long, so offset 8 is its end. The 8 characters of " Station" then
    // leave the caret at 16.
    node->editableTextInterface()->insertText(8, " Station");
    EXPECT_EQ(owner("value").toString(), "Richmond Station");
    EXPECT_EQ(node->textInterface()->cursorPosition(), 16);
    // The end offset is exclusive: 0 to 9 removes the 8 letters of "Richmond" and the space after
    // them.
    node->editableTextInterface()->deleteText(0, 9);
    EXPECT_EQ(owner("value").toString(), "Station");
    EXPECT_EQ(node->textInterface()->text(0, 3), "Sta");

    // The field sits in the tree where its parent lists it, and its label is read once: the
    // placeholder drawn in it is not a second node.
    QAccessibleInterface* parent = node->parent();
    ASSERT_TRUE(parent);
    EXPECT_GE(parent->indexOfChild(node), 0);
    QStringList names;
    collectNames(QAccessible::queryAccessibleInterface(harness.window()), names);
    EXPECT_EQ(names.count("Where to?"), 1) << names.join(" | ").toStdString();

    // Focusing it from the bus starts editing, as a tap does.
    ASSERT_TRUE(node->actionInterface());
    node->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_TRUE(input->hasActiveFocus());
    EXPECT_TRUE(node->state().focused);
}

TEST_F(TextFieldTest, ADisabledFieldTakesNoEditFromTheBus)
{
    ASSERT_TRUE(load()) << harness.errors().toStdString();
    // Disables the inner input itself. The edit below covers all 4 letters of "Melb", so one that
    // got through would show in the owner's value.
    input->setEnabled(false);
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(input);
    ASSERT_TRUE(node && node->editableTextInterface());
    EXPECT_FALSE(node->state().editable);
    node->editableTextInterface()->replaceText(0, 4, "Richmond");
    EXPECT_EQ(owner("value").toString(), "Melb");
}

TEST_F(TextFieldTest, TabReachesTheFieldAndStartsEditing)
{
    ASSERT_TRUE(load()) << harness.errors().toStdString();
    harness.window()->requestActivate();
    QTest::keyClick(harness.window(), Qt::Key_Tab);
    EXPECT_TRUE(input->hasActiveFocus());
}

TEST_F(TextFieldTest, TypingAndCaretMovesWriteTheTextBack)
{
    ASSERT_TRUE(load()) << harness.errors().toStdString();
    EXPECT_EQ(input->property("text").toString(), "Melb");
    ASSERT_TRUE(harness.typeText("field-input", "ourne"));
    EXPECT_EQ(owner("value").toString(), "Melbourne");

    // The spy starts after the typing, so it holds only writes caused by the caret move. The
    // signal is named as a string because find() returns a plain QQuickItem, which has no such C++
    // member.
    QSignalSpy writes(harness.find("field"), SIGNAL(textEdited(QString)));
    input->setProperty("cursorPosition", 2);
    ASSERT_GE(writes.count(), 1); // a caret move writes the same text again
    for (const auto& write : writes)
        EXPECT_EQ(write.first().toString(), "Melbourne");
}

TEST_F(TextFieldTest, OwnerTextReachesTheFieldOnlyWhenItDiffers)
{
    ASSERT_TRUE(load());
    // Typing in the middle: the owner's text comes back equal, and the caret stays after the new letter.
    input->forceActiveFocus();
    // Caret 2 lies between "e" and "l", so the "x" gives "Mexlb" and moves the caret to 3.
    input->setProperty("cursorPosition", 2);
    ASSERT_TRUE(harness.typeText("field-input", "x"));
    EXPECT_EQ(owner("value").toString(), "Mexlb");
    EXPECT_EQ(input->property("cursorPosition").toInt(), 3);

    setOwner("value", "Sydney");
    EXPECT_EQ(input->property("text").toString(), "Sydney");
}

TEST_F(TextFieldTest, EditingIsReportedOneTurnLateAndReturnEndsItWithoutCommit)
{
    ASSERT_TRUE(load());
    platform::ConsoleCapture console;
    // Focus arrives at once, but the owner hears of it through the scheduler: its flag is still
    // null here and turns true after one turn.
    input->forceActiveFocus();
    EXPECT_TRUE(owner("responder").isNull());
    scheduler.runOneTurn();
    EXPECT_EQ(owner("responder"), true);
    EXPECT_EQ(editing(), QVariantList{true});

    pressReturn();
    EXPECT_FALSE(input->hasActiveFocus());
    scheduler.runOneTurn();
    EXPECT_EQ(owner("responder"), false);
    // The owner appends each report to its list, so this also shows that no report came twice.
    EXPECT_EQ(editing(), (QVariantList{true, false}));
    EXPECT_EQ(owner("commits").toInt(), 0);
    // Without a next field nothing is written to it.
    EXPECT_TRUE(owner("next").isNull());

    // With a next field (false), the end of editing asks for it.
    setOwner("next", false);
    // The second round differs only in next being false instead of null: null means there is no
    // field to move to, false means there is one that is not yet active.
    input->forceActiveFocus();
    scheduler.runOneTurn();
    pressReturn();
    scheduler.runOneTurn();
    EXPECT_EQ(owner("next"), true);
}

TEST_F(TextFieldTest, OwnerFlagTakesAndGivesUpTheKeyboard)
{
    ASSERT_TRUE(load());
    // The owner's flag moves focus within the call, without a turn. Running the scheduler dry
    // afterwards delivers the queued report before the flag is turned again, so the two changes do
    // not mix.
    setOwner("responder", true);
    EXPECT_TRUE(input->hasActiveFocus());
    scheduler.runUntilIdle();
    setOwner("responder", false);
    EXPECT_FALSE(input->hasActiveFocus());
    scheduler.runUntilIdle();
    // The late report agrees with the owner's false and does not turn the flag back on.
    EXPECT_EQ(owner("responder"), false);
}

TEST_F(TextFieldTest, CommitActionOnlyWarnsAndKeyboardShowsAtCreationWhenAsked)
{
    // Must exist before load(), because the warning is written while the field is being created.
    platform::ConsoleCapture console;
    ASSERT_TRUE(load());
    EXPECT_TRUE(console.lines().contains("WARNING: onCommit has not been implemented yet."));
    EXPECT_FALSE(input->hasActiveFocus());

    // This replaces the first document, so the checks look up "f-input" anew instead of using
    // input. A null placeholder must show as empty text.
    ASSERT_TRUE(harness.loadData("import QtQuick\nimport Lumra.Kit\nItem { width: 300; height: 40\n"
                                 "TextFieldRepresentable { objectName: 'f'; width: 300; text: '';"
                                 " shouldShowKeyboard: true; placeholder: null } }"));
    EXPECT_TRUE(harness.find("f-input")->hasActiveFocus());
    EXPECT_EQ(harness.text("f-placeholder"), "");
}

TEST_F(TextFieldTest, PlaceholderFontAndColoursFollowTheAppearance)
{
    const QByteArray qml = "import QtQuick\nimport Lumra.Kit\nItem { width: 300; height: 40\n"
                           "TextFieldRepresentable { objectName: 'f'; width: 300; text: '';"
                           " placeholder: 'Phone number'; isSecureTextEntry: true } }";
    ASSERT_TRUE(harness.loadData(qml));
    EXPECT_EQ(harness.text("f-placeholder"), "Phone number");
    EXPECT_EQ(harness.property("f-input", "echoMode").toInt(), 2); // password
    const QFont font = harness.property("f-input", "font").value<QFont>();
    EXPECT_EQ(font.pixelSize(), 16);
    EXPECT_EQ(font.weight(), QFont::Medium);
    // The field is loaded once and the appearance switched under it, so the colours have to follow
    // a live change. The expected colour is read anew each round, as the theme's own value may
    // change with it.
    for (const bool dark : {false, true}) {
        setDark(dark);
        QColor placeholder = themeColor("appTextColor");
        // The placeholder keeps the text colour at 0.77 of its alpha: an opaque text colour gives
        // 0.77.
        placeholder.setAlphaF(placeholder.alphaF() * 0.77);
        EXPECT_EQ(colorOf("f-input"), themeColor("appTextColor"));
        EXPECT_NEAR(colorOf("f-placeholder").alphaF(), placeholder.alphaF(), 0.01);
        // rgb() leaves the alpha out, so the channels can be compared exactly while alpha has its
        // own tolerance above.
        EXPECT_EQ(colorOf("f-placeholder").rgb(), placeholder.rgb());
    }
}

// The scheduler is declared before the object that installs it as the main one, so it outlives
// that object. The frame differs from both the unknown and the zero rectangle, which lets a test
// tell the three states apart.
class KeyboardObserverTest : public ::testing::Test {
protected:
    void post(const char* name, const QVariant& payload = {})
    {
        center.post(QString::fromLatin1(name), payload);
    }

    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler mainScheduler{scheduler};
    platform::NotificationCenter center;
    const QRectF frame{0, 500, 390, 344};
};

TEST_F(KeyboardObserverTest, FrameFollowsShowAndHideNotices)
{
    // With true the observer takes its frame from the will-show notice; with false, as in the next
    // test, it waits for did-show.
    KeyboardObserver observer(true, center);
    EXPECT_EQ(observer.keyboardRect(), QRectF(-1, -1, -1, -1));
    EXPECT_EQ(observer.keyboardRect(), kit::UNKNOWN_RECT);

    post(KeyboardNotifications::willShow, KeyboardNotifications::payload(frame));
    EXPECT_EQ(observer.keyboardRect(), kit::UNKNOWN_RECT); // on the main loop
    scheduler.runOneTurn();
    EXPECT_EQ(observer.keyboardRect(), frame);

    // Hiding ends at the zero rectangle, not back at the unknown one, so "hidden" and "never heard
    // of" stay distinct.
    post(KeyboardNotifications::willHide);
    post(KeyboardNotifications::didHide);
    scheduler.runUntilIdle();
    EXPECT_EQ(observer.keyboardRect(), QRectF(0, 0, 0, 0));

    // A show notice without a frame gives the zero rectangle.
    post(KeyboardNotifications::willShow, QVariantMap{{"other", 1}});
    scheduler.runUntilIdle();
    EXPECT_EQ(observer.keyboardRect(), QRectF(0, 0, 0, 0));
}

TEST_F(KeyboardObserverTest, DidShowObserverWaitsForTheKeyboardAndSaysGoodbye)
{
    platform::ConsoleCapture console;
    {
        // The inner scope ends the observer's life while the console capture is still there to
        // record its farewell.
        KeyboardObserver observer(false, center);
        post(KeyboardNotifications::willShow, KeyboardNotifications::payload(frame));
        scheduler.runUntilIdle();
        EXPECT_EQ(observer.keyboardRect(), kit::UNKNOWN_RECT);
        post(KeyboardNotifications::didShow, KeyboardNotifications::payload(frame));
        scheduler.runUntilIdle();
        EXPECT_EQ(observer.keyboardRect(), frame);
    }
    EXPECT_EQ(console.lines(), QStringList{"deinit KeyboardObserver"});
    post(KeyboardNotifications::didHide); // nobody left to hear it
    scheduler.runUntilIdle();
}

TEST_F(KeyboardObserverTest, InputMethodKeyboardPostsWillAtOnceAndDidOnTheNextTurn)
{
    // Declared before the subscriptions, whose callbacks append to it by reference.
    QStringList seen;
    auto watch = [&](const char* name) {
        return center.observe(QString::fromLatin1(name),
                              [&seen, name](const QVariant&) { seen.append(name); });
    };
    auto a = watch(KeyboardNotifications::willShow);
    auto b = watch(KeyboardNotifications::didShow);
    auto c = watch(KeyboardNotifications::willHide);
    auto d = watch(KeyboardNotifications::didHide);
    KeyboardNotifications notifications(nullptr, center);

    notifications.keyboardVisibilityChanged(true, frame);
    EXPECT_EQ(seen, QStringList{KeyboardNotifications::willShow});
    scheduler.runOneTurn();
    EXPECT_EQ(seen.last(), KeyboardNotifications::didShow);

    // A keyboard that turns around before its did-notice only tells the newer story.
    seen.clear();
    // Both changes come before any turn runs. The two will-notices go out at once, but the pending
    // did-hide is dropped when the keyboard shows again, leaving three notices instead of four.
    notifications.keyboardVisibilityChanged(false, {});
    notifications.keyboardVisibilityChanged(true, frame);
    scheduler.runUntilIdle();
    EXPECT_EQ(seen, (QStringList{KeyboardNotifications::willHide, KeyboardNotifications::willShow,
                                 KeyboardNotifications::didShow}));
}

} // namespace
