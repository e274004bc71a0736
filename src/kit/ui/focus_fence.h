#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace kit {

// The keyboard's bounds of a card or sheet: placed in it (it works on its parent item), it keeps Tab
// and Shift+Tab among the controls inside, from the last back to the first and the other way; it
// takes the focus in when the card opens and hands it back to the control that had it when it closes.
// Where fences nest, the innermost round the focused control decides.
class FocusFence : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Whether Tab stays inside; a card that is part of its screen lets it through.
    Q_PROPERTY(bool fenced READ fenced WRITE setFenced NOTIFY fencedChanged)
    // A control outside the fenced item that belongs to it (a back button over the map); or null.
    Q_PROPERTY(QQuickItem* companion READ companion WRITE setCompanion NOTIFY companionChanged)

public:
    explicit FocusFence(QQuickItem* parent = nullptr);

    bool fenced() const { return m_fenced; }
    void setFenced(bool fenced);
    QQuickItem* companion() const { return m_companion; }
    void setCompanion(QQuickItem* companion);

    // The first control inside in the order Tab takes, or null.
    Q_INVOKABLE QQuickItem* firstControl() const;
    // Remembers which control had the focus and moves the focus to the first control inside other
    // than a text field, or to the fenced item itself when it holds none yet (Escape still reaches
    // it). Where the focus is inside already, it stays.
    Q_INVOKABLE void enter();
    // Hands the focus back to the control that had it before enter(), if it is still there and the
    // focus is inside or lost.
    Q_INVOKABLE void leave();
    // The visible control inside that closes the card or sheet (one with closesCard true and a run()
    // function), first in reading order; Escape presses it. Null when there is none.
    Q_INVOKABLE QQuickItem* closeControl() const;
    // Runs the close control; false when there is none.
    Q_INVOKABLE bool pressCloseControl();
    // Whether item is the fenced item or its companion, or lies inside one of them.
    Q_INVOKABLE bool holds(QQuickItem* item) const;

Q_SIGNALS:
    void fencedChanged();
    void companionChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QQuickItem* area() const { return parentItem(); }
    // The innermost working fence round item, or null.
    static FocusFence* innermostRound(QQuickItem* item);
    void watch(QQuickWindow* window);
    // The last control outside that had the focus, or null.
    QQuickItem* lastOutside() const;
    // Gives the focus to the opener once it shows, if nothing a person uses has it by then.
    static void handBack(QQuickWindow* window, QQuickItem* opener,
                         const std::shared_ptr<QMetaObject::Connection>& pending);

    bool m_fenced = true;
    QPointer<QQuickWindow> m_window;
    QPointer<QQuickItem> m_opener;
    QPointer<QQuickItem> m_companion;
    // The hand-back waiting for the opener to show; it outlives the fence.
    std::shared_ptr<QMetaObject::Connection> m_handBack = std::make_shared<QMetaObject::Connection>();
};

} // namespace kit
