#pragma once

#include <QObject>
#include <QString>
#include <QJSValue>
#include <QtQml/qqmlregistration.h>

namespace kit {

// The delegate of a bridged text field (TextFieldRepresentable): writes the field's text back to its
// owner, and reports the start and end of editing one turn of the main loop late, in the order the
// owners rely on (responder flag, editing callback, next-field request).
class TextFieldCoordinator : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Whether the owner's next-field flag holds a value; read when the end of editing is delivered.
    Q_PROPERTY(
        bool hasNextResponder READ hasNextResponder WRITE setHasNextResponder NOTIFY hasNextResponderChanged)
    // The commit action handed to the field; kept, never run. A script value: a function held as a
    // variant is refused where a binding runs as byte code.
    Q_PROPERTY(QJSValue commitAction READ commitAction WRITE setCommitAction NOTIFY commitActionChanged)

public:
    explicit TextFieldCoordinator(QObject* parent = nullptr);

    bool hasNextResponder() const { return m_hasNextResponder; }
    void setHasNextResponder(bool has);
    QJSValue commitAction() const { return m_commitAction; }
    void setCommitAction(const QJSValue& action);

    // Every keystroke and every caret or selection move: the field's text goes to the owner.
    Q_INVOKABLE void didChangeSelection(const QString& text);
    Q_INVOKABLE void didBeginEditing();
    Q_INVOKABLE void didEndEditing();
    // Editing may always end.
    Q_INVOKABLE bool shouldEndEditing() const { return true; }
    // The return key: whatever holds the keyboard gives it up, which ends editing. The commit action
    // is not run.
    Q_INVOKABLE bool shouldReturn();

Q_SIGNALS:
    void textWritten(const QString& text);
    void isResponderWritten(bool isResponder);
    void editingChanged(bool isEditing);
    void nextResponderWritten(bool nextResponder);
    void hasNextResponderChanged();
    void commitActionChanged();

private:
    bool m_hasNextResponder = false;
    QJSValue m_commitAction;
};

} // namespace kit
