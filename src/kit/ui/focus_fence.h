#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace kit {

class FocusHandBack;

// The keyboard's bounds of a card, sheet or popup: placed in it (it works on its parent item), it keeps
// Tab and Shift+Tab among the controls inside, from the last back to the first and the other way; it
// takes the focus in when the card opens and hands it back to the control that opened it when it
// closes, also when the card goes with its loader, the opener shows only after it or its card was made
// afresh meanwhile. The one place of that rule: cards, sheets and popups do not move the focus out
// themselves. Where fences nest, the innermost round the focused control decides.
// A card may carry controls that stand beside it over the map (the map's floating buttons): they sit
// inside an item whose besideCard property is true, and the focus enters the card itself first.
// While a fenced card is up it never leaves the focus on nothing: where the control that had it goes
// (its content made afresh), the card takes it on its first control again.
// Escape is the fence's too, as its owner sets: it reaches the fenced item only once no control inside
// took it, so a control's or a card's own Escape comes first, and the innermost fence next.
class FocusFence : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Whether Tab stays inside; a card that is part of its screen lets it through.
    Q_PROPERTY(bool fenced READ fenced WRITE setFenced NOTIFY fencedChanged)
    // A control outside the fenced item that belongs to it (a back button over the map); or null.
    Q_PROPERTY(QQuickItem* companion READ companion WRITE setCompanion NOTIFY companionChanged)
    Q_PROPERTY(EscapeAction escapeAction READ escapeAction WRITE setEscapeAction NOTIFY escapeActionChanged)

public:
    // What Escape does once it reaches the fenced item.
    enum EscapeAction {
        // Nothing: it goes on to what lies round the item.
        PassesOn,
        // Presses the way out: the companion where there is one, while it shows and is enabled, else
        // the close control inside. With none to press it goes on.
        PressesClose,
        // Emits escaped() and goes no further.
        Signals,
    };
    Q_ENUM(EscapeAction)

    explicit FocusFence(QQuickItem* parent = nullptr);

    bool fenced() const { return m_fenced; }
    void setFenced(bool fenced);
    QQuickItem* companion() const { return m_companion; }
    void setCompanion(QQuickItem* companion);
    EscapeAction escapeAction() const { return m_escapeAction; }
    void setEscapeAction(EscapeAction action);

    // The first control inside in the order Tab takes, or null.
    Q_INVOKABLE QQuickItem* firstControl() const;
    // Remembers the opener (the control outside that has the focus, else the last one that had it) and
    // moves the focus to the first control inside other than a text field or a close or back control
    // (one of those only where there is nothing else), or to the fenced item itself when it holds none
    // yet (Escape still reaches it). Where the focus is inside already, it stays.
    Q_INVOKABLE void enter();
    // Where the focus is on nothing, moves it in as enter() does, with no opener to hand it back to: a
    // card that is part of its screen coming back in.
    Q_INVOKABLE void takeLostFocus();
    // Moves the focus to the first control inside: the control that had it went out of sight while
    // the card stays.
    void takeFocusBack();
    // Takes the focus out and hands it back to the opener once it shows, if the focus is inside or lost
    // by then. Leaving the window leaves too.
    Q_INVOKABLE void leave();
    // The visible control inside that closes the card or sheet (one with closesCard true and a run()
    // function), first in reading order; Escape presses it. Null when there is none.
    Q_INVOKABLE QQuickItem* closeControl() const;
    // Runs the close control; false when there is none.
    Q_INVOKABLE bool pressCloseControl();
    // Does what escapeAction says; false where Escape goes on.
    bool handleEscape();
    // Whether item is the fenced item or its companion, or lies inside one of them.
    Q_INVOKABLE bool holds(QQuickItem* item) const;

Q_SIGNALS:
    void fencedChanged();
    void companionChanged();
    void escapeActionChanged();
    // Escape reached the fenced item, with escapeAction set to Signals.
    void escaped();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class FocusHandBack;
    QQuickItem* area() const { return parentItem(); }
    // The innermost working fence round item, or null.
    static FocusFence* innermostRound(QQuickItem* item);
    void watch(QQuickWindow* window);
    // Hears the keys that reach the fenced item.
    void watchArea(QQuickItem* area);
    // The last control outside that had the focus, or null.
    QQuickItem* lastOutside() const;
    // Moves the focus to the first control inside that is neither a text field nor beside the card,
    // else to the first one beside it, else to the fenced item itself.
    void focusFirst();
    void focusChanged();
    // The control that takes the place of one the card held that went: the one of its name, else (given
    // where it stood) the control nearest there; or null.
    QQuickItem* replacement(const QString& name, std::optional<QPointF> near) const;
    void focusReplacement();

    // The control inside that had the focus last, while the focus stays inside or on nothing.
    QPointer<QQuickItem> m_heldControl;
    QString m_heldName;
    QPointF m_heldPlace;
    // What stands in for the held control until one of its name shows again, and for how many frames.
    QPointer<QQuickItem> m_standIn;
    int m_standInFrames = 0;
    QMetaObject::Connection m_standInWatch;

    bool m_fenced = true;
    EscapeAction m_escapeAction = PassesOn;
    QPointer<QQuickItem> m_watchedArea;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_opener;
    // Its name: a card that held it may go while this one is up and come back made afresh.
    QString m_openerName;
    // The opener of the last time it was up: a card that comes back (Back from a card it opened)
    // hands the focus back there again as it closes.
    QPointer<QQuickItem> m_formerOpener;
    QString m_formerOpenerName;
    QPointer<QQuickItem> m_companion;
    // The Tab stop the opener lies in (its list, the map round a marker): where the focus goes back to
    // when the opener has gone for good.
    QPointer<QQuickItem> m_openerHolder;
    // The focus on its way back to the opener after leave(), waiting for it to show; it outlives the
    // fence.
    QPointer<FocusHandBack> m_handBack;
};

} // namespace kit
