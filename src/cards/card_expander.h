#pragma once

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
    Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY expandedChanged)
    // What it is read as (the card), and the names of its two actions as a person says them.
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY namesChanged)
    Q_PROPERTY(QString expandName READ expandName WRITE setExpandName NOTIFY namesChanged)
    Q_PROPERTY(QString collapseName READ collapseName WRITE setCollapseName NOTIFY namesChanged)

public:
    explicit CardExpander(QQuickItem* parent = nullptr);

    bool expanded() const { return m_expanded; }
    void setExpanded(bool expanded);
    QString name() const { return m_name; }
    void setName(const QString& name);
    QString expandName() const { return m_expandName; }
    void setExpandName(const QString& name);
    QString collapseName() const { return m_collapseName; }
    void setCollapseName(const QString& name);

    // Asks for the other rest.
    Q_INVOKABLE void toggle();

Q_SIGNALS:
    void expandedChanged();
    void namesChanged();
    void expandRequested();
    void collapseRequested();

private:
    bool m_expanded = false;
    QString m_name;
    QString m_expandName;
    QString m_collapseName;
};

} // namespace cards
