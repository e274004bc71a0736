#include "kit/ui/focus_fence.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QSet>

namespace kit {

namespace {

bool within(QQuickItem* item, const QQuickItem* root)
{
    for (; item; item = item->parentItem())
        if (item == root)
            return true;
    return false;
}

bool isTextField(const QQuickItem* item)
{
    return item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit");
}

} // namespace

FocusFence::FocusFence(QQuickItem* parent)
    : QQuickItem(parent)
{
    setVisible(false);
}

void FocusFence::setFenced(bool fenced)
{
    if (m_fenced == fenced)
        return;
    m_fenced = fenced;
    Q_EMIT fencedChanged();
}

void FocusFence::setCompanion(QQuickItem* companion)
{
    if (m_companion == companion)
        return;
    m_companion = companion;
    Q_EMIT companionChanged();
}

bool FocusFence::holds(QQuickItem* item) const
{
    QQuickItem* fenced = area();
    return within(item, fenced) || (m_companion && within(item, m_companion));
}

QQuickItem* FocusFence::firstControl() const
{
    QQuickItem* fenced = area();
    if (!fenced || !fenced->isVisible())
        return nullptr;
    // The chain is a ring through the whole window: walk it once from the fenced item.
    QSet<QQuickItem*> seen;
    for (QQuickItem* next = fenced->nextItemInFocusChain(true); next && !seen.contains(next);
         next = next->nextItemInFocusChain(true)) {
        // The card's own controls first: its companion is reached by Tab.
        if (next != fenced && within(next, fenced))
            return next;
        seen.insert(next);
    }
    return nullptr;
}

void FocusFence::enter()
{
    QQuickItem* fenced = area();
    if (!fenced || !window() || !fenced->isVisible())
        return;
    QQuickItem* focused = window()->activeFocusItem();
    // A card that took the focus itself (a search field) keeps it where it put it.
    if (focused && holds(focused))
        return;
    // The control that opened the card may have been hidden by the opening itself (the settings
    // button under the settings), which left the focus on its scope: the last control outside that had
    // the focus opened it.
    if (focused && focused != window()->contentItem())
        m_opener = focused->activeFocusOnTab() || !m_lastOutside ? focused : m_lastOutside.data();
    // A text field is not entered on its own: focusing it starts editing, which its owner may answer
    // with a screen of its own.
    QQuickItem* first = firstControl();
    QSet<QQuickItem*> seen;
    while (first && isTextField(first) && !seen.contains(first)) {
        seen.insert(first);
        first = first->nextItemInFocusChain(true);
        if (first && !within(first, fenced))
            first = nullptr;
    }
    if (first && !isTextField(first))
        first->forceActiveFocus(Qt::TabFocusReason);
    else
        fenced->forceActiveFocus(Qt::OtherFocusReason);
}

QQuickItem* FocusFence::closeControl() const
{
    QList<QQuickItem*> queue;
    if (area())
        queue = area()->childItems();
    while (!queue.isEmpty()) {
        QQuickItem* item = queue.takeFirst();
        if (!item->isVisible())
            continue;
        if (item->isEnabled() && item->property("closesCard").toBool())
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

bool FocusFence::pressCloseControl()
{
    QQuickItem* control = closeControl();
    return control && QMetaObject::invokeMethod(control, "run");
}

void FocusFence::leave()
{
    QQuickItem* opener = m_opener;
    m_opener = nullptr;
    QObject::disconnect(m_openerShown);
    if (!window())
        return;
    // The focus leaves the card as it goes, even with no opener to take it: Tab starts again from the
    // top of the screen, not from a control of a card that is no longer there.
    if (QQuickItem* focused = window()->activeFocusItem(); focused && holds(focused))
        window()->contentItem()->forceActiveFocus(Qt::OtherFocusReason);
    if (!opener)
        return;
    // A screen may hide the opener while the card is up (the settings button under the settings) and
    // show it again only as the card goes: the focus goes back once it shows.
    if (!opener->isVisible()) {
        m_openerShown = connect(opener, &QQuickItem::visibleChanged, this, [this, opener] {
            QObject::disconnect(m_openerShown);
            giveBack(opener);
        });
        return;
    }
    giveBack(opener);
}

void FocusFence::giveBack(QQuickItem* opener)
{
    if (!window() || !opener->isVisible() || !opener->isEnabled())
        return;
    QQuickItem* focused = window()->activeFocusItem();
    if (!focused || focused == window()->contentItem() || holds(focused))
        opener->forceActiveFocus(Qt::OtherFocusReason);
}

FocusFence* FocusFence::innermostRound(QQuickItem* item)
{
    for (; item; item = item->parentItem()) {
        for (QQuickItem* child : item->childItems()) {
            auto* fence = qobject_cast<FocusFence*>(child);
            if (fence && fence->m_fenced && fence->isEnabled() && item->isVisible())
                return fence;
        }
    }
    return nullptr;
}

void FocusFence::itemChange(ItemChange change, const ItemChangeData& value)
{
    if (change == ItemSceneChange)
        watch(value.window);
    QQuickItem::itemChange(change, value);
}

void FocusFence::watch(QQuickWindow* window)
{
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        QObject::disconnect(m_focusWatch);
    }
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        m_focusWatch = connect(m_window, &QQuickWindow::activeFocusItemChanged, this, [this] {
            QQuickItem* focused = m_window ? m_window->activeFocusItem() : nullptr;
            if (focused && focused->activeFocusOnTab() && !holds(focused))
                m_lastOutside = focused;
        });
    }
}

bool FocusFence::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != m_window)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
        || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    QQuickItem* focused = m_window->activeFocusItem();
    if (!focused || innermostRound(focused) != this)
        return false;
    const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
    QSet<QQuickItem*> seen{focused};
    for (QQuickItem* next = focused->nextItemInFocusChain(forward); next && !seen.contains(next);
         next = next->nextItemInFocusChain(forward)) {
        if (holds(next) && next != area()) {
            next->forceActiveFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
        seen.insert(next);
    }
    // Nothing else inside to go to: the focus stays where it is.
    return true;
}

} // namespace kit
