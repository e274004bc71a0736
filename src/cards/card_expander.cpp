/*
 * Keeps the state and names of an expand and collapse control and gives it an accessibility node
 * of its own. The node stores nothing but a guarded pointer: it reads the item afresh at every
 * query, so it needs no syncing when a name or the state changes. Presses and spoken actions leave
 * the item as expand or collapse request signals. The state itself changes through setExpanded
 * alone, which the owner calls once it has acted on a request.
 */
#include "cards/card_expander.h"

#include "kit/ui/editable_text_accessible.h"

#include <QAccessible>
#include <QAccessibleObject>
#include <QPointer>
#include <QQuickWindow>

#include <mutex>

namespace cards {

namespace {

// Qt Quick's attached Accessible has no expanded state and no actions but its fixed few: this node
// gives the expander both.
class CardExpanderAccessible : public QAccessibleObject, public QAccessibleActionInterface {
public:
    explicit CardExpanderAccessible(CardExpander* expander)
        : QAccessibleObject(expander)
        , m_expander(expander)
    {
    }

    bool isValid() const override { return m_expander != nullptr; }
    QWindow* window() const override { return m_expander ? m_expander->window() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return kit::EditableTextAccessible::parentOf(this, m_expander);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QString text(QAccessible::Text t) const override
    {
        // Other kinds of text, such as the description or value, come back empty.
        return m_expander && t == QAccessible::Name ? m_expander->spokenName() : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return kit::EditableTextAccessible::screenRect(m_expander); }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        // A default state has every flag off, which is the answer once the expander is gone.
        QAccessible::State state;
        if (!m_expander)
            return state;
        state.focusable = true;
        state.focused = m_expander->hasActiveFocus();
        state.expandable = true;
        state.expanded = m_expander->expanded();
        // Set as the exact opposite of expanded, so a closed card reads expanded 0, collapsed 1.
        state.collapsed = !m_expander->expanded();
        state.invisible = !m_expander->isVisible();
        state.disabled = !m_expander->isEnabled();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The action interface is a second base at its own address, so the cast must happen before
        // the pointer turns into void*.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!m_expander)
            return {};
        // One action at a time is offered, the one that leads to the other state.
        return {m_expander->expanded() ? m_expander->collapseName() : m_expander->expandName()};
    }
    QString localizedActionName(const QString& name) const override { return name; }
    void doAction(const QString& name) override
    {
        if (!m_expander)
            return;
        // Both names are accepted whatever the current state; the generic press and toggle actions
        // depend on the state through toggle().
        if (name == m_expander->expandName())
            Q_EMIT m_expander->expandRequested();
        else if (name == m_expander->collapseName())
            Q_EMIT m_expander->collapseRequested();
        else if (name == pressAction() || name == toggleAction())
            m_expander->toggle();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    // Clears itself when the item is destroyed, as Qt may still hold the node then.
    QPointer<CardExpander> m_expander;
};

QAccessibleInterface* expanderFactory(const QString&, QObject* object)
{
    if (auto* expander = qobject_cast<CardExpander*>(object))
        return new CardExpanderAccessible(expander);
    // Null tells Qt that this factory does not handle the object, so others can be tried.
    return nullptr;
}

std::once_flag installed;

// The Accessible properties a view gave the item, if any: they live on an object the item owns.
const QObject* accessibleOf(const QQuickItem* item)
{
    // Goes through the QObject children, not childItems(), because an attached object is not a
    // visual item.
    for (const QObject* child : item->children()) {
        // The attached type is private to Qt Quick, so it is recognised by class name and read
        // through its properties.
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child;
    }
    return nullptr;
}

// The first heading shown under the item, in the order its children are read.
QString firstHeading(const QQuickItem* item)
{
    for (const QQuickItem* child : item->childItems()) {
        // Skips the hidden child's whole subtree too.
        if (!child->isVisible())
            continue;
        if (const QObject* accessible = accessibleOf(child);
            accessible && accessible->property("role").toInt() == QAccessible::Heading) {
            // A heading with a blank name does not count; the search goes on among its children.
            if (const QString name = accessible->property("name").toString().trimmed(); !name.isEmpty())
                return name;
        }
        // Depth first: a column holding the heading "Stops", followed by a sibling heading
        // "Route", gives "Stops".
        if (QString heading = firstHeading(child); !heading.isEmpty())
            return heading;
    }
    return {};
}

} // namespace

CardExpander::CardExpander(QQuickItem* parent)
    : QQuickItem(parent)
{
    // The first expander made installs the factory for the whole process.
    std::call_once(installed, [] { QAccessible::installFactory(&expanderFactory); });
    setActiveFocusOnTab(true);
}

void CardExpander::setExpanded(bool expanded)
{
    if (m_expanded == expanded)
        return;
    m_expanded = expanded;
    Q_EMIT expandedChanged();
    if (QAccessible::isActive()) {
        QAccessible::State changed;
        // These flags say which states changed, not their new values, so both are set in either
        // direction. The new values come from state(), which is why m_expanded is assigned first.
        changed.expanded = true;
        changed.collapsed = true;
        QAccessibleStateChangeEvent event(this, changed);
        QAccessible::updateAccessibility(&event);
    }
}

void CardExpander::setTitle(const QString& title)
{
    if (m_title == title)
        return;
    m_title = title;
    Q_EMIT namesChanged();
}

void CardExpander::setContent(QQuickItem* content)
{
    if (m_content == content)
        return;
    // Held by a guarded pointer and not owned; if the content is destroyed, spokenName() falls
    // through to the plain name.
    m_content = content;
    Q_EMIT namesChanged();
}

QString CardExpander::spokenName() const
{
    // A title of spaces counts as none: "  " moves on to the content's heading, while " Journey "
    // is read as "Journey".
    if (!m_title.trimmed().isEmpty())
        return m_title.trimmed();
    if (m_content) {
        if (QString heading = firstHeading(m_content); !heading.isEmpty())
            return heading;
    }
    return m_name;
}

void CardExpander::setName(const QString& name)
{
    if (m_name == name)
        return;
    m_name = name;
    Q_EMIT namesChanged();
}

void CardExpander::setExpandName(const QString& name)
{
    if (m_expandName == name)
        return;
    m_expandName = name;
    Q_EMIT namesChanged();
}

void CardExpander::setCollapseName(const QString& name)
{
    if (m_collapseName == name)
        return;
    m_collapseName = name;
    Q_EMIT namesChanged();
}

// Leaves m_expanded as it is, so a second call before the owner answers repeats the same request.
void CardExpander::toggle()
{
    if (m_expanded)
        Q_EMIT collapseRequested();
    else
        Q_EMIT expandRequested();
}

} // namespace cards
