/*
 * Carries a text field's events to its owner as signals. Text goes out at once, while the start
 * and end of editing are posted to the main scheduler. The posted work holds only a guarded
 * pointer, so a coordinator destroyed in the meantime drops its pending signals.
 */
#include "kit/ui/text_field_coordinator.h"

#include "kit/ui/editable_text_accessible.h"
#include "kit/ui/first_responder.h"
#include "platform/console.h"
#include "rx/scheduler.h"

#include <QPointer>

namespace kit {

TextFieldCoordinator::TextFieldCoordinator(QObject* parent)
    : QObject(parent)
{
    // Every field of the app is made with its coordinator: before a screen reader can ask for it.
    EditableTextAccessible::install();
}

void TextFieldCoordinator::setHasNextResponder(bool has)
{
    if (m_hasNextResponder == has)
        return;
    m_hasNextResponder = has;
    Q_EMIT hasNextResponderChanged();
}

void TextFieldCoordinator::setCommitAction(const QJSValue& action)
{
    const bool given = !action.isUndefined() && !action.isNull();
    m_commitAction = action;
    if (given)
        platform::Console::print("WARNING: onCommit has not been implemented yet.");
    // Signalled on each write, since no comparison with the old action is made.
    Q_EMIT commitActionChanged();
}

void TextFieldCoordinator::didChangeSelection(const QString& text)
{
    Q_EMIT textWritten(text);
}

void TextFieldCoordinator::didBeginEditing()
{
    QPointer<TextFieldCoordinator> self = this;
    rx::Scheduler::main().post([self] {
        if (!self)
            return;
        Q_EMIT self->isResponderWritten(true);
        // A slot of the signal before may have destroyed the coordinator, so the pointer is tested
        // again.
        if (self)
            Q_EMIT self->editingChanged(true);
    });
}

void TextFieldCoordinator::didEndEditing()
{
    QPointer<TextFieldCoordinator> self = this;
    rx::Scheduler::main().post([self] {
        if (!self)
            return;
        Q_EMIT self->isResponderWritten(false);
        if (self)
            Q_EMIT self->editingChanged(false);
        // The flag is read here, after both signals, so a change their slots make to it still
        // counts.
        if (self && self->m_hasNextResponder)
            Q_EMIT self->nextResponderWritten(true);
    });
}

bool TextFieldCoordinator::shouldReturn()
{
    FirstResponder::resign();
    return true;
}

} // namespace kit
