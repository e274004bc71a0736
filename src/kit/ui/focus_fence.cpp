#include "kit/ui/focus_fence.h"

#include <QKeyEvent>
#include <QQuickWindow>
#include <QSet>
#include <QTimer>

#include <optional>
#include <utility>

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

// Whether item stands beside the card over the map rather than in it.
bool besideCard(QQuickItem* item, const QQuickItem* root)
{
    for (; item && item != root; item = item->parentItem())
        if (item->property("besideCard").toBool())
            return true;
    return false;
}

// Whether item is, or lies in, a control that closes its card or sheet: a way out, not where a person
// starts.
bool closesCard(QQuickItem* item, const QQuickItem* root)
{
    for (; item && item != root; item = item->parentItem())
        if (item->property("closesCard").toBool())
            return true;
    return false;
}

// The nearest item round item that is a Tab stop itself (the map round a marker), or null.
QQuickItem* tabStopRound(const QQuickItem* item)
{
    for (QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->activeFocusOnTab())
            return up;
    return nullptr;
}

// A control the focus can rest on without starting anything: shown, enabled, a Tab stop, no field.
bool usable(const QQuickItem* item)
{
    return item->isVisible() && item->isEnabled() && item->activeFocusOnTab() && !isTextField(item) &&
           item->width() > 0 && item->height() > 0;
}

// A row of a list that the list's arrows moved the focus to: no Tab stop of its own, but what a person
// opened something from.
bool isListRow(const QQuickItem* item)
{
    for (const QQuickItem* up = item->parentItem(); up; up = up->parentItem())
        if (up->inherits("QQuickItemView"))
            return up->activeFocusOnTab() || up->hasActiveFocus();
    return false;
}

// Whether the keyboard's focus is on nothing a person uses (no item, the window's own content, a hidden
// item, or a scope left holding it after the control in it went), or still in the closed item.
bool focusLostOrIn(const QQuickWindow& window, const QQuickItem* closed)
{
    QQuickItem* focused = window.activeFocusItem();
    return !focused || focused == window.contentItem() || !focused->isVisible() ||
           (!focused->activeFocusOnTab() && !isTextField(focused)) || (closed && within(focused, closed));
}

// Whether the focus is on nothing a person uses; a row of a list that shows holds it rightly.
bool focusLost(const QQuickWindow& window)
{
    QQuickItem* focused = window.activeFocusItem();
    return focusLostOrIn(window, nullptr) && !(focused && focused->isVisible() && isListRow(focused));
}

// A control of the window named so, one in sight first; or null.
QQuickItem* controlNamed(QQuickWindow& window, const QString& name)
{
    QQuickItem* found = nullptr;
    QList<QQuickItem*> queue{window.contentItem()};
    while (!queue.isEmpty()) {
        QQuickItem* item = queue.takeFirst();
        if (item->objectName() == name && (item->activeFocusOnTab() || isListRow(item))) {
            if (item->isVisible())
                return item;
            if (!found)
                found = item;
        }
        queue.append(item->childItems());
    }
    return found;
}

// The controls that had the keyboard in a window, the latest last: one list per window, kept from the
// first fence in it on, so that a card made as it opens (or one that took the focus itself) still knows
// what opened it.
// It also keeps the focus on something a person uses. Qt Quick leaves the focus on a control that hides
// (Log out as logging out hides it, a marker the map moved off the screen), on the scope of one that
// went, or on nothing once a card leaves without an opener to hand it back to. Once the turn that lost it
// is done (a card made afresh or a hand-back takes it first), the nearest card round a hidden control
// takes it on its first control; else the latest control that had it and still shows; else the first
// control of the window. A hand-back that comes later still goes to its opener.
class FocusHistory : public QObject {
public:
    explicit FocusHistory(QQuickWindow* window)
        : QObject(window)
        , m_window(window)
    {
        connect(window, &QQuickWindow::activeFocusItemChanged, this, [this] { focusChanged(); });
    }

    static FocusHistory* of(QQuickWindow* window)
    {
        for (QObject* child : window->children())
            if (auto* history = dynamic_cast<FocusHistory*>(child))
                return history;
        return new FocusHistory(window);
    }

    // A control that took the focus only because the focus was on nothing (a card coming back in):
    // a hand-back to the control that opened a closed popup still goes there.
    QPointer<QQuickItem> stopGap;

    // The latest control that had the keyboard and is not one to skip.
    template <typename Skip>
    QQuickItem* latest(Skip skip) const
    {
        for (auto it = m_controls.crbegin(); it != m_controls.crend(); ++it)
            if (*it && !skip(it->data()))
                return it->data();
        return nullptr;
    }

private:
    void focusChanged()
    {
        QObject::disconnect(m_hiding);
        if (!m_window)
            return;
        QQuickItem* focused = m_window->activeFocusItem();
        if (focused && focused != m_window->contentItem()) {
            m_hiding = connect(focused, &QQuickItem::visibleChanged, this, [this, focused] {
                if (m_window && !focused->isVisible())
                    keepLater(focused);
            });
        }
        if (focused != stopGap)
            stopGap = nullptr;
        if (lost())
            keepLater(nullptr);
        if (focused && focused != m_window->contentItem() &&
            (focused->activeFocusOnTab() || isListRow(focused)))
            m_holder = tabStopRound(focused);
        if (!focused || !focused->activeFocusOnTab())
            return;
        m_controls.removeAll(focused);
        m_controls.removeAll(nullptr);
        m_controls.append(focused);
        if (m_controls.size() > 16)
            m_controls.removeFirst();
    }

    // Two turns later: what lost the focus may move it itself in the next (a fence taking it back into a
    // card made afresh, a hand-back to an opener that shows).
    void keepLater(QQuickItem* hidden)
    {
        if (hidden)
            m_hidden = hidden;
        if (m_keeping)
            return;
        m_keeping = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        m_keeping = false;
                        keep(std::exchange(m_hidden, nullptr));
                    },
                    Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    // Whether the focus is on nothing a person uses; a row of a list that shows holds it rightly.
    bool lost() const { return focusLost(*m_window); }

    void keep(QQuickItem* hidden)
    {
        if (!m_window || !m_window->isVisible() || !lost())
            return;
        // The control that had it lay in one that still shows (a marker on the map, a row of a list):
        // that one takes it, and what it answered (the map's + and -, the list's arrows) still works.
        if (m_holder && usable(m_holder)) {
            m_holder->forceActiveFocus(Qt::OtherFocusReason);
            stopGap = m_window->activeFocusItem();
            return;
        }
        if (hidden && m_window->activeFocusItem() == hidden && refocusRound(hidden) && !lost())
            return;
        QQuickItem* control = latest([](QQuickItem* item) { return !usable(item); });
        if (!control) {
            QSet<QQuickItem*> seen;
            for (QQuickItem* next = m_window->contentItem()->nextItemInFocusChain(true);
                 next && !seen.contains(next); next = next->nextItemInFocusChain(true)) {
                seen.insert(next);
                if (usable(next)) {
                    control = next;
                    break;
                }
            }
        }
        if (!control)
            return;
        control->forceActiveFocus(Qt::OtherFocusReason);
        stopGap = m_window->activeFocusItem();
    }

    static bool refocusRound(QQuickItem* hidden)
    {
        for (QQuickItem* item = hidden->parentItem(); item; item = item->parentItem()) {
            if (!item->isVisible())
                continue;
            for (QQuickItem* child : item->childItems()) {
                if (auto* fence = qobject_cast<FocusFence*>(child); fence && fence->isEnabled()) {
                    fence->takeFocusBack();
                    return true;
                }
            }
        }
        return false;
    }

    QPointer<QQuickWindow> m_window;
    QList<QPointer<QQuickItem>> m_controls;
    QMetaObject::Connection m_hiding;
    QPointer<QQuickItem> m_hidden;
    // The Tab stop round the latest control that had the focus (the map round a marker), or null.
    QPointer<QQuickItem> m_holder;
    bool m_keeping = false;
};

} // namespace

// The focus on its way back to the control that opened a closed card: at once where the opener is in
// sight, else once it shows. A screen may hide the opener while the card is up (the settings button
// under the settings) and show it only as the card goes; a card holding it may even go and come back
// made afresh (the home card under the search), whose control of the same name then takes the focus.
// It belongs to the window, so a card that goes with its loader still hands the focus back.
class FocusHandBack : public QObject {
public:
    FocusHandBack(QQuickWindow* window, QQuickItem* opener, const QString& name, QQuickItem* closed,
                  QQuickItem* holder)
        : QObject(window)
        , m_window(window)
        , m_opener(opener)
        , m_name(name)
        , m_closed(closed)
        , m_holder(holder)
    {
    }

    // Hands the focus back at once where it can, else starts waiting; null when done. Later: only from
    // the next turn on (the window may be going).
    static FocusHandBack* start(QQuickWindow* window, QQuickItem* opener, const QString& name,
                                QQuickItem* closed, QQuickItem* holder, bool later = false)
    {
        auto* handBack = new FocusHandBack(window, opener, name, closed, holder);
        if (!later && handBack->tryNow()) {
            delete handBack;
            return nullptr;
        }
        // The card that takes the place of the one that held the opener is made in the same turn.
        QMetaObject::invokeMethod(
            handBack, [handBack] { handBack->tryLater(); }, Qt::QueuedConnection);
        return handBack;
    }

private:
    // Whether it is done: the focus handed back, or no longer the card's to hand.
    bool tryNow()
    {
        // The window went (its items go after it and may still signal): nothing to hand back to.
        if (!m_window)
            return true;
        if (!m_opener && !m_name.isEmpty())
            m_opener = controlNamed(*m_window, m_name);
        // A row its list let go stays visible, off the window, until it is deleted.
        if (m_opener && m_opener->window() != m_window)
            m_opener = nullptr;
        if (!m_opener || !m_opener->isVisible())
            return false;
        QQuickItem* stopGap = FocusHistory::of(m_window)->stopGap;
        if (m_opener->isEnabled() &&
            (focusLostOrIn(*m_window, m_closed) || (stopGap && m_window->activeFocusItem() == stopGap)))
            m_opener->forceActiveFocus(Qt::OtherFocusReason);
        return true;
    }
    void tryLater()
    {
        if (tryNow())
            return deleteLater();
        // Known by name only, in a card that is still being made again (the home card under the
        // search): looked for again a little later, for a while.
        if (!m_opener && !m_name.isEmpty() && ++m_tries < 40) {
            QTimer::singleShot(50, this, [this] { tryLater(); });
            return;
        }
        if (!m_opener) {
            handToHolder();
            deleteLater();
            return;
        }
        // Still hidden once the popup has gone, in a card that stays (Log out, hidden by logging out):
        // the card's first control takes the focus.
        if (FocusFence* card = FocusFence::innermostRound(m_opener)) {
            if (QQuickItem* first = card->firstControl(); first && focusLostOrIn(*m_window, m_closed))
                first->forceActiveFocus(Qt::OtherFocusReason);
            deleteLater();
            return;
        }
        connect(m_opener, &QQuickItem::visibleChanged, this, [this] {
            if (tryNow())
                deleteLater();
        });
        // Gone while hidden: its card's successor may hold it.
        connect(m_opener, &QObject::destroyed, this, [this] {
            QMetaObject::invokeMethod(
                this, [this] { tryLater(); }, Qt::QueuedConnection);
        });
    }
    // The opener went for good (a row of a list made afresh under other names): the nearest that still
    // shows takes its place, the list it was a row of or the control it lay in, rather than whatever
    // took the focus for want of better.
    void handToHolder()
    {
        if (!m_window || !m_holder || !usable(m_holder))
            return;
        QQuickItem* stopGap = FocusHistory::of(m_window)->stopGap;
        if (focusLostOrIn(*m_window, m_closed) || (stopGap && m_window->activeFocusItem() == stopGap))
            m_holder->forceActiveFocus(Qt::OtherFocusReason);
    }

    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_opener;
    QString m_name;
    QPointer<QQuickItem> m_closed;
    // The Tab stop the opener lay in (its list, the map round a marker), for when it goes for good.
    QPointer<QQuickItem> m_holder;
    int m_tries = 0;
};

FocusFence::FocusFence(QQuickItem* parent)
    : QQuickItem(parent)
{
    setVisible(false);
    // A parent given here is not told to itemChange().
    watchArea(parent);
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

void FocusFence::setEscapeAction(EscapeAction action)
{
    if (m_escapeAction == action)
        return;
    m_escapeAction = action;
    Q_EMIT escapeActionChanged();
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
    if (!fenced || !m_window || !fenced->isVisible())
        return;
    delete m_handBack;
    QQuickItem* focused = m_window->activeFocusItem();
    const bool inside = focused && focused != fenced && holds(focused);
    // The opener: the control outside that has the focus, else the last one that had it (the card took
    // the focus itself, or the opening hid the opener and left the focus on its scope).
    // Where the focus is on nothing, or on what the window put there for want of better, the card
    // comes back rather than opens: it keeps the opener it had.
    if (!m_opener && m_openerName.isEmpty()) {
        const bool opener = focused && focused != FocusHistory::of(m_window)->stopGap && !holds(focused) &&
                            (focused->activeFocusOnTab() || isListRow(focused)) && focused->isVisible();
        if (opener) {
            m_opener = focused;
            m_openerName = focused->objectName();
        } else if (m_formerOpener || !m_formerOpenerName.isEmpty()) {
            m_opener = m_formerOpener;
            m_openerName = m_formerOpenerName;
        } else {
            m_opener = lastOutside();
            m_openerName = m_opener ? m_opener->objectName() : QString();
        }
    }
    if (m_opener)
        m_openerHolder = tabStopRound(m_opener);
    // A card that took the focus itself (a search field, a picker on its chosen row) keeps it there; one
    // that the window's fallback put on its close control opens on its first control all the same.
    if (inside && !closesCard(focused, fenced))
        return;
    const bool lost = focusLostOrIn(*m_window, nullptr);
    focusFirst();
    // A card coming back on a focus that was on nothing holds it only until the control that opened
    // what closed shows again (a row of the card's list, loaded afresh).
    if (lost)
        FocusHistory::of(m_window)->stopGap = m_window->activeFocusItem();
}

void FocusFence::takeFocusBack()
{
    QQuickItem* fenced = area();
    if (fenced && m_window && fenced->isVisible())
        focusFirst();
}

void FocusFence::takeLostFocus()
{
    QQuickItem* fenced = area();
    if (fenced && m_window && fenced->isVisible() && focusLostOrIn(*m_window, nullptr)) {
        focusFirst();
        FocusHistory::of(m_window)->stopGap = m_window->activeFocusItem();
    }
}

void FocusFence::focusFirst()
{
    QQuickItem* fenced = area();
    // A text field is not entered on its own: focusing it starts editing, which its owner may answer
    // with a screen of its own. A control beside the card is entered only where the card has none.
    // A close or back control is a way out, not where a person starts: it takes the focus only where
    // the card holds nothing else.
    QQuickItem* first = nullptr;
    QQuickItem* wayOut = nullptr;
    QQuickItem* beside = nullptr;
    QSet<QQuickItem*> seen;
    for (QQuickItem* next = firstControl(); next && within(next, fenced) && !seen.contains(next);
         next = next->nextItemInFocusChain(true)) {
        seen.insert(next);
        if (isTextField(next))
            continue;
        if (besideCard(next, fenced)) {
            if (!beside)
                beside = next;
        } else if (closesCard(next, fenced)) {
            if (!wayOut)
                wayOut = next;
        } else {
            first = next;
            break;
        }
    }
    if (!first)
        first = wayOut ? wayOut : beside;
    if (first)
        first->forceActiveFocus(Qt::TabFocusReason);
    else
        fenced->forceActiveFocus(Qt::OtherFocusReason);
}

void FocusFence::focusChanged()
{
    QQuickItem* focused = m_window->activeFocusItem();
    // A row of a list is held for its list, the Tab stop it lies in: the focus handed to a row (back from
    // what it opened) is not lost, whatever had it before.
    QQuickItem* control = focused;
    if (focused && focused->isVisible() && !focused->activeFocusOnTab() && isListRow(focused)) {
        if (QQuickItem* list = tabStopRound(focused))
            control = list;
    }
    if (control && control->isVisible() && control->activeFocusOnTab()) {
        m_heldControl = innermostRound(control) == this ? control : nullptr;
        if (m_heldControl) {
            m_heldName = control->objectName();
            m_heldPlace = focused->mapRectToScene(focused->boundingRect()).center();
        }
        if (focused != m_standIn)
            m_standIn = nullptr;
        return;
    }
    // On nothing: the control that had it may have gone with the content that held it. Then the card
    // made afresh takes the focus once the turn is done, unless the card went meanwhile or something
    // else took the focus.
    if (!m_heldControl || !focusLost(*m_window))
        return;
    QMetaObject::invokeMethod(
        this,
        [this, held = m_heldControl] {
            // Still there: the focus moved on inside it (a list to one of its rows).
            if (held && held->isVisible() && held->window() == m_window && holds(held))
                return;
            if (m_window && m_fenced && isEnabled() && area() && area()->isVisible() && focusLost(*m_window))
                focusReplacement();
        },
        Qt::QueuedConnection);
}

QQuickItem* FocusFence::replacement(const QString& name, std::optional<QPointF> near) const
{
    QQuickItem* fenced = area();
    QQuickItem* found = nullptr;
    qreal best = 0;
    QSet<QQuickItem*> seen;
    for (QQuickItem* next = firstControl(); next && within(next, fenced) && !seen.contains(next);
         next = next->nextItemInFocusChain(true)) {
        seen.insert(next);
        if (!usable(next) || besideCard(next, fenced))
            continue;
        if (!name.isEmpty() && next->objectName() == name)
            return next;
        if (!near)
            continue;
        const QPointF to = next->mapRectToScene(next->boundingRect()).center() - *near;
        const qreal distance = to.x() * to.x() + to.y() * to.y();
        if (!found || distance < best) {
            found = next;
            best = distance;
        }
    }
    return found;
}

void FocusFence::focusReplacement()
{
    // The list under the focus made afresh: the row of the same name, made again, else the control
    // nearest where it was, rather than the top of the card.
    const QString name = m_heldName;
    const QPointF place = m_heldPlace;
    QQuickItem* control = replacement(name, place);
    if (!control)
        return focusFirst();
    control->forceActiveFocus(Qt::OtherFocusReason);
    if (name.isEmpty() || control->objectName() == name)
        return;
    // Its row may come back a frame or an answer later: while the focus stays where it stood in, the
    // row takes it back once it shows.
    m_standIn = m_window->activeFocusItem();
    m_standInFrames = 0;
    disconnect(m_standInWatch);
    // The rows made in the same turn are laid out over the next frames: the nearest is looked for again
    // there.
    m_standInWatch = connect(m_window, &QQuickWindow::afterAnimating, this, [this, name, place] {
        const bool waiting =
            m_standIn && m_window && m_window->activeFocusItem() == m_standIn && ++m_standInFrames < 120;
        QQuickItem* row =
            waiting ? replacement(name, m_standInFrames <= 3 ? std::optional(place) : std::nullopt) : nullptr;
        if (row && row != m_standIn && row->objectName() != name) {
            row->forceActiveFocus(Qt::OtherFocusReason);
            m_standIn = m_window->activeFocusItem();
            return;
        }
        if (row && row != m_standIn)
            row->forceActiveFocus(Qt::OtherFocusReason);
        else if (waiting)
            return;
        m_standIn = nullptr;
        disconnect(m_standInWatch);
    });
    m_window->update();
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

bool FocusFence::handleEscape()
{
    switch (m_escapeAction) {
    case PassesOn:
        return false;
    case PressesClose:
        // The companion stands in for the card's own way out, also while it cannot be pressed.
        if (m_companion)
            return m_companion->isVisible() && m_companion->isEnabled() &&
                   QMetaObject::invokeMethod(m_companion, "run");
        return pressCloseControl();
    case Signals:
        Q_EMIT escaped();
        return true;
    }
    return false;
}

void FocusFence::leave()
{
    QQuickItem* opener = m_opener;
    const QString name = std::exchange(m_openerName, {});
    m_opener = nullptr;
    if (opener || !name.isEmpty()) {
        m_formerOpener = opener;
        m_formerOpenerName = name;
    }
    if (!m_window)
        return;
    // Sent away, not lost: it is not taken back.
    m_heldControl = nullptr;
    m_standIn = nullptr;
    // The focus leaves the card as it goes, even with no opener to take it: Tab starts again from the
    // top of the screen, not from a control of a card that is no longer there.
    QQuickItem* focused = m_window->activeFocusItem();
    if (focused && holds(focused)) {
        QQuickItem* outermost = focused;
        for (QQuickItem* item = focused; item && holds(item); item = item->parentItem())
            if (item->hasFocus())
                outermost = item;
        outermost->setFocus(false);
    }
    if (opener || !name.isEmpty()) {
        delete m_handBack;
        m_handBack = FocusHandBack::start(m_window, opener, name, area(), m_openerHolder);
    }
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
    if (change == ItemParentHasChanged)
        watchArea(value.item);
    if (change == ItemSceneChange) {
        // Taken off the window with its card (a loader that lets it go): the focus goes back from the
        // next turn on, and not at all if the window itself is going (it takes the hand-back with it).
        if (!value.window && m_window && (m_opener || !m_openerName.isEmpty())) {
            delete m_handBack;
            m_handBack = FocusHandBack::start(m_window, m_opener, std::exchange(m_openerName, {}), area(),
                                              m_openerHolder, true);
            m_opener = nullptr;
        }
        watch(value.window);
    }
    QQuickItem::itemChange(change, value);
}

void FocusFence::watch(QQuickWindow* window)
{
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusFence::focusChanged);
    }
    m_window = window;
    m_heldControl = nullptr;
    if (m_window) {
        m_window->installEventFilter(this);
        FocusHistory::of(m_window);
        connect(m_window, &QQuickWindow::activeFocusItemChanged, this, &FocusFence::focusChanged);
    }
}

void FocusFence::watchArea(QQuickItem* area)
{
    if (m_watchedArea == area)
        return;
    if (m_watchedArea)
        m_watchedArea->removeEventFilter(this);
    m_watchedArea = area;
    if (m_watchedArea)
        m_watchedArea->installEventFilter(this);
}

QQuickItem* FocusFence::lastOutside() const
{
    if (!m_window)
        return nullptr;
    return FocusHistory::of(m_window)->latest([this](QQuickItem* item) { return holds(item); });
}

bool FocusFence::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // Escape that reached the fenced item on its way out from the focused control: what no control
    // inside took.
    if (watched == m_watchedArea && watched == area() && key->key() == Qt::Key_Escape) {
        if (!handleEscape())
            return false;
        key->accept();
        return true;
    }
    if (watched != m_window)
        return false;
    if ((key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab) ||
        (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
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
