/*
 * Answers a screen reader's queries and edits for writable Qt Quick text fields. Once install()
 * has registered the factory, Qt asks it for a node; it makes one for a field that qualifies and
 * leaves the rest to Qt. Reads go to the live field's properties, so the node keeps only a guarded
 * pointer, which turns null when the field is destroyed. Offsets count in the shown text for
 * reading and selecting, in the real text for editing. Edits meet in replaceText(), which checks
 * writable(), builds the new text and passes it to write().
 */
#include "kit/ui/editable_text_accessible.h"

#include <QQuickWindow>

#include <mutex>

namespace kit {

namespace {

bool isTextField(const QObject* object)
{
    // Matching by class name needs no private Qt Quick headers and also covers derived types, such
    // as the TextField of Qt Quick Controls.
    return object->inherits("QQuickTextInput") || object->inherits("QQuickTextEdit");
}

QObject* attachedOf(const QObject* object)
{
    // The attached Accessible object is a child of the item it is attached to.
    for (QObject* child : object->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    return nullptr;
}

// Null tells Qt to go on to its other factories, so an object turned down here can still get Qt's
// own node.
QAccessibleInterface* editableTextFactory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    // readOnly is tested here only as the node is made; it may change later, so writable() reads
    // it again for each edit.
    if (!item || !isTextField(item) || item->property("readOnly").toBool())
        return nullptr;
    // A field that its view gives another role (a label drawn with a text input) stays Qt's.
    if (QObject* attached = attachedOf(item)) {
        const int role = attached->property("role").toInt();
        // An unset role reads as NoRole, so a field that declares only a name still gets this
        // node.
        if (role != QAccessible::NoRole && role != QAccessible::EditableText)
            return nullptr;
    }
    return new EditableTextAccessible(item);
}

std::once_flag installed;

} // namespace

EditableTextAccessible::EditableTextAccessible(QQuickItem* field)
    : QAccessibleObject(field)
    , m_field(field)
{
}

void EditableTextAccessible::install()
{
    std::call_once(installed, [] { QAccessible::installFactory(&editableTextFactory); });
}

bool EditableTextAccessible::isValid() const
{
    return m_field != nullptr;
}

QWindow* EditableTextAccessible::window() const
{
    return field() ? field()->window() : nullptr;
}

QAccessibleInterface* EditableTextAccessible::parent() const
{
    return parentOf(this, field());
}

QAccessibleInterface* EditableTextAccessible::parentOf(const QAccessibleInterface* node, QQuickItem* item)
{
    if (!item)
        return nullptr;
    QQuickWindow* window = item->window();
    QQuickItem* content = window ? window->contentItem() : nullptr;
    // The nearest ancestor that lists the item among its children: an ignored or plain item between
    // them is skipped, as Qt skips it.
    for (QQuickItem* ancestor = item->parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (ancestor == content)
            return QAccessible::queryAccessibleInterface(window);
        QAccessibleInterface* candidate = QAccessible::queryAccessibleInterface(ancestor);
        // An ancestor without a node gives null. Asking the others for the child's index keeps
        // both directions in agreement: the parent returned here also lists the node.
        if (candidate && candidate->indexOfChild(node) >= 0)
            return candidate;
    }
    return window ? QAccessible::queryAccessibleInterface(window) : nullptr;
}

QRect EditableTextAccessible::screenRect(QQuickItem* item)
{
    if (!item || !item->window())
        return {};
    // Mapping the whole rectangle takes in any scaling. A 100 by 20 item at (10, 30), in a window
    // whose origin is at (200, 100) on screen, gives (210, 130), 100 by 20.
    const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return QRect(item->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

QObject* EditableTextAccessible::attached() const
{
    return field() ? attachedOf(field()) : nullptr;
}

QString EditableTextAccessible::fieldText() const
{
    return field() ? field()->property("text").toString() : QString();
}

QString EditableTextAccessible::shownText() const
{
    if (!field())
        return {};
    // A TextEdit has no displayText, so the variant is invalid and its text is used.
    const QVariant displayText = field()->property("displayText");
    return displayText.isValid() ? displayText.toString() : fieldText();
}

bool EditableTextAccessible::writable() const
{
    return field() && field()->isEnabled() && !field()->property("readOnly").toBool();
}

QString EditableTextAccessible::text(QAccessible::Text t) const
{
    QObject* a = attached();
    switch (t) {
    case QAccessible::Name:
        return a ? a->property("name").toString() : QString();
    case QAccessible::Description:
        return a ? a->property("description").toString() : QString();
    case QAccessible::Value:
        return shownText();
    default:
        return {};
    }
}

void EditableTextAccessible::setText(QAccessible::Text t, const QString& text)
{
    if (t == QAccessible::Value)
        replaceText(0, characterCount(), text);
}

QRect EditableTextAccessible::rect() const
{
    return screenRect(field());
}

// Worked out anew at each call; with the field gone no flag is set. A TextEdit has no echoMode,
// which reads as 0, so it is not marked as a password field.
QAccessible::State EditableTextAccessible::state() const
{
    QAccessible::State state;
    if (!field())
        return state;
    state.focusable = true;
    state.focused = field()->hasActiveFocus();
    state.editable = writable();
    state.readOnly = !writable();
    state.selectableText = true;
    state.disabled = !field()->isEnabled();
    state.invisible = !field()->isVisible();
    state.multiLine = field()->inherits("QQuickTextEdit");
    // TextInput.Normal is 0; the others hide the characters.
    state.passwordEdit = field()->property("echoMode").toInt() != 0;
    return state;
}

void* EditableTextAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Each base class has its own address inside the node and the result is a bare pointer, so
    // returning this without the cast could hand callers the wrong interface.
    switch (type) {
    case QAccessible::TextInterface:
        return static_cast<QAccessibleTextInterface*>(this);
    case QAccessible::EditableTextInterface:
        return static_cast<QAccessibleEditableTextInterface*>(this);
    case QAccessible::ActionInterface:
        return static_cast<QAccessibleActionInterface*>(this);
    default:
        return nullptr;
    }
}

void EditableTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
    // selectionCount() is 0 once the field is gone, so the reads below need no check of their own.
    // With nothing selected both offsets stay 0.
    if (selectionIndex != 0 || selectionCount() == 0)
        return;
    *startOffset = field()->property("selectionStart").toInt();
    *endOffset = field()->property("selectionEnd").toInt();
}

int EditableTextAccessible::selectionCount() const
{
    if (!field())
        return 0;
    return field()->property("selectionStart").toInt() != field()->property("selectionEnd").toInt() ? 1 : 0;
}

void EditableTextAccessible::addSelection(int startOffset, int endOffset)
{
    setSelection(0, startOffset, endOffset);
}

void EditableTextAccessible::removeSelection(int selectionIndex)
{
    if (field() && selectionIndex == 0)
        QMetaObject::invokeMethod(field(), "deselect");
}

void EditableTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (!field() || selectionIndex != 0)
        return;
    const int count = characterCount();
    QMetaObject::invokeMethod(field(), "select", Q_ARG(int, qBound(0, startOffset, count)),
                              Q_ARG(int, qBound(0, endOffset, count)));
}

int EditableTextAccessible::cursorPosition() const
{
    return field() ? field()->property("cursorPosition").toInt() : 0;
}

void EditableTextAccessible::setCursorPosition(int position)
{
    if (field())
        field()->setProperty("cursorPosition", qBound(0, position, characterCount()));
}

QString EditableTextAccessible::text(int startOffset, int endOffset) const
{
    const QString shown = shownText();
    // The start is clamped first because it is the lower bound for the end. With 7 characters, 2
    // to -1 gives the last five, and 5 to 3 becomes 5 to 5, an empty string.
    startOffset = qBound(0, startOffset, int(shown.size()));
    endOffset = endOffset < 0 ? int(shown.size()) : qBound(startOffset, endOffset, int(shown.size()));
    return shown.mid(startOffset, endOffset - startOffset);
}

int EditableTextAccessible::characterCount() const
{
    return int(shownText().size());
}

QRect EditableTextAccessible::characterRect(int offset) const
{
    if (!field() || !field()->window())
        return {};
    QRectF local;
    QMetaObject::invokeMethod(field(), "positionToRectangle", Q_RETURN_ARG(QRectF, local), Q_ARG(int, offset));
    const QRectF scene = field()->mapRectToScene(local);
    return QRect(field()->window()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
}

int EditableTextAccessible::offsetAtPoint(const QPoint&) const
{
    // TextInput's positionAt takes script arguments only; no reader asks a phone-sized field this.
    return -1;
}

QString EditableTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

// The field must exist: replaceText(), the only caller, has checked writable() first. The text is
// set before the caret, whose offset counts in the new text.
void EditableTextAccessible::write(const QString& text, int caret)
{
    field()->setProperty("text", text);
    // The field may have cut the text to its most characters.
    setCursorPosition(qMin(caret, int(fieldText().size())));
}

void EditableTextAccessible::deleteText(int startOffset, int endOffset)
{
    replaceText(startOffset, endOffset, QString());
}

void EditableTextAccessible::insertText(int offset, const QString& text)
{
    replaceText(offset, offset, text);
}

void EditableTextAccessible::replaceText(int startOffset, int endOffset, const QString& text)
{
    if (!writable())
        return;
    // Edits start from the real text, not the shown one: writing that back would turn a secret
    // into bullets.
    QString current = fieldText();
    const int count = int(current.size());
    startOffset = qBound(0, startOffset, count);
    endOffset = endOffset < 0 ? count : qBound(startOffset, endOffset, count);
    // Replacing 1 to 3 of "hello" with "ey" takes out two characters and gives "heylo"; the caret
    // goes to 1 + 2 = 3, just after the new text.
    current.replace(startOffset, endOffset - startOffset, text);
    write(current, startOffset + int(text.size()));
}

QStringList EditableTextAccessible::actionNames() const
{
    return {QAccessibleActionInterface::setFocusAction()};
}

void EditableTextAccessible::doAction(const QString& actionName)
{
    // forceActiveFocus() also gives focus to the scopes round the field; setFocus() alone could
    // leave it without the keyboard.
    if (field() && actionName == QAccessibleActionInterface::setFocusAction())
        field()->forceActiveFocus(Qt::OtherFocusReason);
}

} // namespace kit
