#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace cards {

// The expand and collapse control of a draggable card, for those who cannot drag it: a keyboard
// presses it, a screen reader hears whether the card is expanded and asks it to expand or collapse by
// name. It draws nothing; the card asks for the move it reports.
class CardExpander : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // Its node (below) is its own, also where a Pressable gives it keys and the ring.
    Q_CLASSINFO("accessibleNode", "own")
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    // What it is read as: the card's title where it has one ("Journey details"), else the first heading
    // among what the card holds, else its plain name ("Card").
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY namesChanged)
    Q_PROPERTY(QQuickItem* content READ content WRITE setContent NOTIFY namesChanged)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY namesChanged)
    // The names of its two actions as a person says them.
    Q_PROPERTY(QString expandName READ expandName WRITE setExpandName NOTIFY namesChanged)
    Q_PROPERTY(QString collapseName READ collapseName WRITE setCollapseName NOTIFY namesChanged)

public:
    explicit CardExpander(QQuickItem* parent = nullptr);

    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QQuickItem* content() const { return m_content; }
    void setContent(QQuickItem* content);
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString expandName() const { return m_expandName; }
    void setExpandName(const QString& name);
    QString collapseName() const { return m_collapseName; }
    void setCollapseName(const QString& name);

    // What a screen reader hears it as, asked afresh each time: a heading may change as the card fills.
    QString spokenName() const;

    // Asks for the other rest.
    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void expandedChanged();
    void namesChanged();
    void expandRequested();
    void collapseRequested();

private:
    bool m_expanded = false;
    QString m_title;
    QPointer<QQuickItem> m_content;
    QString m_name;
    QString m_expandName;
    QString m_collapseName;
};

} // namespace cards
