#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace kit {

// Whether an item's top edge lies above its window's, kept up to date as the item or any item it sits
// in moves or is moved elsewhere: controls a raised card pushes out of the window leave the keyboard's
// way and the accessibility bus by it, whichever card carries them.
class WindowTopWatch : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* item READ item WRITE setItem NOTIFY itemChanged)
    Q_PROPERTY(bool aboveWindow READ aboveWindow NOTIFY aboveWindowChanged)

public:
    explicit WindowTopWatch(QObject* parent = nullptr);
    ~WindowTopWatch() override;

    QQuickItem* item() const { return m_item; }
    void setItem(QQuickItem* item);
    bool aboveWindow() const { return m_aboveWindow; }

Q_SIGNALS:
    void itemChanged();
    void aboveWindowChanged();

private:
    // Follows the item and every item it sits in, anew after any of them is moved elsewhere.
    void rewatch();
    void update();

    QPointer<QQuickItem> m_item;
    QList<QMetaObject::Connection> m_connections;
    bool m_aboveWindow = false;
};

} // namespace kit
