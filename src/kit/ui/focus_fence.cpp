#include "kit/ui/focus_fence.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QSet>

#include <memory>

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

// Whether nothing a person uses has the keyboard: no item, the window's own content, a hidden item, or
// a scope left holding it after the control in it went.
bool focusLost(const QQuickWindow& window)
{
    const QQuickItem* focused = window.activeFocusItem();
    return !focused || focused == window.contentItem() || !focused->isVisible()
           || (!focused->activeFocusOnTab() && !isTextField(focused));
}

// The controls that had the keyboard in a window, the latest last: one list per window, kept from the
// first fence in it on, so that a card opened as its opener hides still knows what opened it.
class FocusHistory : public QObject {
public:
    explicit FocusHistory(QQuickWindow* window)
        : QObject(window)
    {
        connect(window, &QQuickWindow::activeFocusItemChanged, this, [this, window] {
            QQuickItem* focused = window->activeFocusItem();
            if (!focused || !focused->activeFocusOnTab())
                return;
            m_controls.removeAll(focused);
            m_controls.removeAll(nullptr);
            m_controls.append(focused);
            if (m_controls.size() > 16)
                m_controls.removeFirst();
        });
    }

    static FocusHistory* of(QQuickWindow* window)
    {
        for (QObject* child : window->children())
            if (auto* history = dynamic_cast<FocusHistory*>(child))
                return history;
        return new FocusHistory(window);
    }

    // The latest control that had the keyboard and is not the one given to skip.
    template <typename Skip>
    QQuickItem* latest(Skip skip) const
    {
        for (auto it = m_controls.crbegin(); it != m_controls.crend(); ++it)
            if (*it && !skip(it->data()))
                return it->data();
        return nullptr;
    }

private:
    QList<QPointer<QQuickItem>> m_controls;
};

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
    QObject::disconnect(*m_handBack);
    QQuickItem* focused = window()->activeFocusItem();
    // A card that took the focus itself (a search field, a picker on its chosen row) keeps it where it
    // put it; the last control outside that had the focus opened it.
    if (focused && focused != fenced && holds(focused)) {
        if (!m_opener)
            m_opener = lastOutside();
        return;
    }
    // The control that opened the card may have been hidden by the opening itself (the settings
    // button under the settings), which left the focus on its scope: the last control outside that had
    // the focus opened it.
    if (focused == fenced)
        ;
    else if (focused && focused != window()->contentItem())
        m_opener = focused->activeFocusOnTab() && focused->isVisible() ? focused : lastOutside();
    else
        m_opener = lastOutside();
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
    if (!m_window)
        return;
    // The focus leaves the card as it goes, even with no opener to take it: Tab starts again from the
    // top of the screen, not from a control of a card that is no longer there.
    if (QQuickItem* focused = m_window->activeFocusItem(); focused && holds(focused))
        m_window->contentItem()->forceActiveFocus(Qt::OtherFocusReason);
    if (opener)
        handBack(m_window, opener, m_handBack);
}

void FocusFence::handBack(QQuickWindow* window, QQuickItem* opener,
                          const std::shared_ptr<QMetaObject::Connection>& pending)
{
    QObject::disconnect(*pending);
    const auto giveBack = [window = QPointer<QQuickWindow>(window), opener] {
        if (window && opener->window() == window && opener->isVisible() && opener->isEnabled()
            && focusLost(*window))
            opener->forceActiveFocus(Qt::OtherFocusReason);
    };
    if (opener->isVisible()) {
        giveBack();
        return;
    }
    // A screen may hide the opener while the card is up (the settings button under the settings) and
    // show it again only as the card goes: the focus goes back once it shows. The opener keeps the
    // wait, so a card that goes with its loader still hands the focus back.
    *pending = QObject::connect(opener, &QQuickItem::visibleChanged, opener, [opener, pending, giveBack] {
        if (!opener->isVisible())
            return;
        QObject::disconnect(*pending);
        giveBack();
    });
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
    // Taken off the window with its card (a loader that lets it go) before it was left: the focus, gone
    // with the card, goes back to the opener all the same.
    if (change == ItemSceneChange && !value.window && m_window && m_opener) {
        QQuickItem* opener = m_opener;
        m_opener = nullptr;
        handBack(m_window, opener, m_handBack);
    }
    if (change == ItemSceneChange)
        watch(value.window);
    QQuickItem::itemChange(change, value);
}

void FocusFence::watch(QQuickWindow* window)
{
    if (m_window == window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        FocusHistory::of(m_window);
    }
}

QQuickItem* FocusFence::lastOutside() const
{
    if (!m_window)
        return nullptr;
    return FocusHistory::of(m_window)->latest([this](QQuickItem* item) { return holds(item); });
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
