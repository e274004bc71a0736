#include "kit/ui/press_handler.h"

#include "kit/ui/editable_text_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QKeyEvent>
#include <QQmlProperty>
#include <QQuickWindow>
#include <QtMath>
#include <QtQml/qqml.h>

#include <mutex>

namespace kit {

namespace {

// The Accessible properties a view gave the item, if any: they live on an object the item owns.
QObject* attachedOf(const QQuickItem* item)
{
    for (QObject* child : item->children())
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    return nullptr;
}

// A class that gives its items a node of their own says so with the class info accessibleNode "own".
bool ownsItsNode(const QObject* object)
{
    const QMetaObject* meta = object->metaObject();
    const int index = meta->indexOfClassInfo("accessibleNode");
    return index >= 0 && qstrcmp(meta->classInfo(index).value(), "own") == 0;
}

// The roles whose node lists no children, as Qt Quick's lists none for them. A control of another
// role (a row that holds controls of its own) keeps Qt Quick's node, whose press and toggle reach the
// handler through the Accessible signals.
bool isLeaf(int role)
{
    switch (role) {
    case QAccessible::Button:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::Graphic:
    case QAccessible::MenuItem:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// A pressable control's node on the bus. Qt Quick's own node reports a disabled item as enabled and
// runs its press action all the same; this one reads the control's Accessible properties as Qt does,
// reports it disabled, and offers press and toggle only while the control acts on them, each running
// the control's one activation.
class PressableAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit PressableAccessible(QQuickItem* control)
        : QAccessibleObject(control)
        , m_control(control)
    {
    }

    bool isValid() const override { return m_control != nullptr; }
    QWindow* window() const override { return m_control ? m_control->window() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return EditableTextAccessible::parentOf(this, m_control);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        QObject* a = m_control ? attachedOf(m_control) : nullptr;
        if (!a)
            return {};
        if (t == QAccessible::Name)
            return a->property("name").toString();
        if (t == QAccessible::Description)
            return a->property("description").toString();
        return {};
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return shown() ? EditableTextAccessible::screenRect(m_control) : QRect(); }
    QAccessible::Role role() const override
    {
        PressHandler* handler = PressHandler::of(m_control);
        return handler ? QAccessible::Role(handler->role()) : QAccessible::NoRole;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!m_control)
            return state;
        if (QObject* a = attachedOf(m_control)) {
            state.checkable = a->property("checkable").toBool();
            state.checked = a->property("checked").toBool();
            state.checkStateMixed = a->property("checkStateMixed").toBool();
            state.selectable = a->property("selectable").toBool();
            state.selected = a->property("selected").toBool();
            state.pressed = a->property("pressed").toBool();
            state.defaultButton = a->property("defaultButton").toBool();
        }
        state.invisible = !shown();
        state.disabled = !m_control->isEnabled();
        state.focusable = m_control->activeFocusOnTab() && m_control->isEnabled();
        state.focused = m_control->hasActiveFocus();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        PressHandler* handler = PressHandler::of(m_control);
        if (!handler || !handler->canActivate())
            return {};
        QStringList names;
        if (const int r = role(); r == QAccessible::CheckBox || r == QAccessible::RadioButton)
            names = {toggleAction(), pressAction()};
        else if (r != QAccessible::Graphic)
            names = {pressAction()};
        if (m_control->activeFocusOnTab())
            names.append(setFocusAction());
        return names;
    }
    void doAction(const QString& actionName) override
    {
        if (!actionNames().contains(actionName))
            return;
        if (actionName == setFocusAction()) {
            m_control->forceActiveFocus(Qt::OtherFocusReason);
            return;
        }
        // The keyboard's focus goes where the screen reader's cursor pressed: what the press opens
        // hands it back there as it closes, and Tab goes on from there.
        if (m_control->activeFocusOnTab() && m_control->isEnabled() && !m_control->hasActiveFocus())
            m_control->forceActiveFocus(Qt::OtherFocusReason);
        if (PressHandler* handler = PressHandler::of(m_control))
            handler->activate();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool shown() const
    {
        return m_control && m_control->window() && m_control->window()->isVisible() &&
               m_control->isVisible() && !qFuzzyIsNull(m_control->opacity());
    }

    QPointer<QQuickItem> m_control;
};

QAccessibleInterface* pressableFactory(const QString&, QObject* object)
{
    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item || ownsItsNode(item))
        return nullptr;
    PressHandler* handler = PressHandler::of(item);
    if (!handler || !isLeaf(handler->role()))
        return nullptr;
    return new PressableAccessible(item);
}

std::once_flag installed;

// A node Qt made before the control became pressable is dropped, so that the next one asked for is
// the pressable node.
void replaceNodeOf(QQuickItem* control, int role)
{
    if (ownsItsNode(control) || !isLeaf(role))
        return;
    QAccessibleInterface* node = QAccessible::queryAccessibleInterface(control);
    if (node && !dynamic_cast<PressableAccessible*>(node))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(node));
}

} // namespace

PressHandler::PressHandler(QQuickItem* parent)
    : QQuickItem(parent)
    , m_role(QAccessible::Button)
{
    std::call_once(installed, [] { QAccessible::installFactory(&pressableFactory); });
}

PressHandler::~PressHandler()
{
    if (m_control)
        m_control->removeEventFilter(this);
}

void PressHandler::setRole(int role)
{
    if (m_role == role)
        return;
    m_role = role;
    applyRole();
    Q_EMIT roleChanged();
}

void PressHandler::setFocusable(bool focusable)
{
    if (m_focusable == focusable)
        return;
    m_focusable = focusable;
    applyFocusable();
    Q_EMIT focusableChanged();
}

PressHandler* PressHandler::of(const QObject* control)
{
    auto* item = qobject_cast<const QQuickItem*>(control);
    if (!item)
        return nullptr;
    for (QQuickItem* child : item->childItems())
        if (auto* handler = qobject_cast<PressHandler*>(child); handler && handler->m_control == item)
            return handler;
    return nullptr;
}

bool PressHandler::canActivate() const
{
    return m_control && m_control->isEnabled() && m_control->isVisible();
}

bool PressHandler::activate()
{
    if (!canActivate())
        return false;
    Q_EMIT activated();
    return true;
}

void PressHandler::componentComplete()
{
    QQuickItem::componentComplete();
    attach(parentItem());
}

void PressHandler::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemParentHasChanged && isComponentComplete())
        attach(value.item);
    QQuickItem::itemChange(change, value);
}

void PressHandler::attach(QQuickItem* control)
{
    if (m_control == control)
        return;
    if (m_control) {
        m_control->removeEventFilter(this);
        QObject::disconnect(m_enabledWatch);
    }
    m_control = control;
    if (m_control) {
        m_control->installEventFilter(this);
        m_enabledWatch =
            connect(m_control, &QQuickItem::enabledChanged, this, &PressHandler::announceEnabled);
        applyRole();
        applyFocusable();
        hearActions();
        replaceNodeOf(m_control, m_role);
    }
    Q_EMIT controlChanged();
}

void PressHandler::applyRole()
{
    if (!m_control)
        return;
    // Writing the attached role also makes the control a node of the tree, as a view's
    // Accessible.role does.
    QQmlProperty(m_control, QStringLiteral("Accessible.role"), qmlContext(this)).write(m_role);
}

void PressHandler::applyFocusable()
{
    if (!m_control)
        return;
    // Qt keeps a control with the focus in the Tab order: one that leaves it under the focus (Clear once
    // the text is gone) hands the focus first to the control before it, where Shift+Tab would go.
    if (!m_focusable && m_control->hasActiveFocus()) {
        if (QQuickItem* previous = m_control->nextItemInFocusChain(false); previous && previous != m_control)
            previous->forceActiveFocus(Qt::BacktabFocusReason);
    }
    m_control->setActiveFocusOnTab(m_focusable);
}

void PressHandler::hearActions()
{
    // Where Qt Quick keeps its own node, a screen reader's press and toggle reach the control through
    // its Accessible signals.
    if (QObject* attached = attachedOf(m_control)) {
        connect(attached, SIGNAL(pressAction()), this, SLOT(activate()), Qt::UniqueConnection);
        connect(attached, SIGNAL(toggleAction()), this, SLOT(activate()), Qt::UniqueConnection);
    }
}

void PressHandler::announceEnabled()
{
    if (!m_control || !QAccessible::isActive())
        return;
    QAccessible::State changed;
    changed.disabled = true;
    QAccessibleStateChangeEvent event(m_control, changed);
    QAccessible::updateAccessibility(&event);
}

bool PressHandler::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_control || event->type() != QEvent::KeyPress)
        return false;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // A disabled control takes no keys (Qt gives it none); a hidden one lets them pass.
        if (!activate())
            return false;
        event->accept();
        return true;
    default:
        return false;
    }
}

} // namespace kit
