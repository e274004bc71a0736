#pragma once

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickItem>

namespace kit {

// What a screen reader reaches of a text field (TextInput or TextEdit). Qt Quick's own node for a text
// field offers neither the editable-text interface nor the editable state, so a screen reader could
// read a field but never type into it. This node reads the field's Accessible properties as Qt does,
// and writes through the field's own text, so that an edit from the bus reaches the owner exactly as a
// keystroke does.
class EditableTextAccessible : public QAccessibleObject,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface,
                               public QAccessibleActionInterface {
public:
    explicit EditableTextAccessible(QQuickItem* field);

    // Puts the node in place of Qt Quick's for every editable text field made from then on. Called
    // more than once, it installs once.
    static void install();
    // For a leaf node of an item: the nearest ancestor node that lists it, and where it lies on screen.
    static QAccessibleInterface* parentOf(const QAccessibleInterface* node, QQuickItem* item);
    static QRect screenRect(QQuickItem* item);

    bool isValid() const override;
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text t, const QString& text) override;
    QRect rect() const override;
    QAccessible::Role role() const override { return QAccessible::EditableText; }
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    // Text
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Editable text
    void deleteText(int startOffset, int endOffset) override;
    void insertText(int offset, const QString& text) override;
    void replaceText(int startOffset, int endOffset, const QString& text) override;

    // Action
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QQuickItem* field() const { return m_field.data(); }
    QObject* attached() const;
    QString fieldText() const;
    // What the field shows: bullets in place of a secret's characters.
    QString shownText() const;
    bool writable() const;
    // Writes the whole text at once, as a keystroke does, and puts the caret at caret.
    void write(const QString& text, int caret);

    QPointer<QQuickItem> m_field;
};

} // namespace kit
