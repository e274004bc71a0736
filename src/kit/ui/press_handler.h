#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kit {

// What makes its parent item a control that a person presses (the base of Pressable.qml, which adds
// the tap and the focus ring). Return, Enter and Space while the control has the keyboard's focus, a
// screen reader's press (or toggle) action and a tap all end in one activated(), and none of them
// while the control is disabled or hidden. It puts the control in the Tab order and gives it its
// accessible role; the control's node on the accessibility bus reports it disabled and offers its
// actions only while they work.
class PressHandler : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The control's role for a screen reader (a QAccessible::Role): a button unless it is a box, a
    // choice, a link or a tab.
    Q_PROPERTY(int role READ role WRITE setRole NOTIFY roleChanged)
    // Whether Tab reaches the control; a disabled or hidden control it never reaches.
    Q_PROPERTY(bool focusable READ focusable WRITE setFocusable NOTIFY focusableChanged)
    // The control: its parent item.
    Q_PROPERTY(QQuickItem* control READ control NOTIFY controlChanged)

public:
    explicit PressHandler(QQuickItem* parent = nullptr);
    ~PressHandler() override;

    int role() const { return m_role; }
    void setRole(int role);
    bool focusable() const { return m_focusable; }
    void setFocusable(bool focusable);
    QQuickItem* control() const { return m_control; }

    // Whether the control would act now: it is enabled and shown.
    bool canActivate() const;
public Q_SLOTS:
    // Emits activated() when the control can act; returns whether it did.
    bool activate();

public:
    // The handler that makes the item pressable, or null.
    static PressHandler* of(const QObject* control);

Q_SIGNALS:
    void activated();
    void roleChanged();
    void focusableChanged();
    void controlChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(QQuickItem* control);
    void applyRole();
    void applyFocusable();
    void announceEnabled();
    void hearActions();

    QPointer<QQuickItem> m_control;
    QMetaObject::Connection m_enabledWatch;
    int m_role;
    bool m_focusable = true;
};

} // namespace kit
