#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace journeys {

// The sort sheet's choice: the offered orders (raw values) and the one shown in the wheel, which starts
// as the order in force and is handed back only by Apply.
class SortByPickerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList sorbyItems READ sorbyItems WRITE setSorbyItems NOTIFY sorbyItemsChanged)
    Q_PROPERTY(QString currentSelectedItem READ currentSelectedItem WRITE setCurrentSelectedItem NOTIFY
                   currentSelectedItemChanged)
    Q_PROPERTY(
        QString tmpSelectedItem READ tmpSelectedItem WRITE setTmpSelectedItem NOTIFY tmpSelectedItemChanged)
    Q_PROPERTY(QStringList titles READ titles NOTIFY sorbyItemsChanged)
    Q_PROPERTY(int tmpIndex READ tmpIndex NOTIFY tmpSelectedItemChanged)

public:
    explicit SortByPickerState(QObject* parent = nullptr);

    const QStringList& sorbyItems() const { return m_sorbyItems; }
    void setSorbyItems(const QStringList& items);
    const QString& currentSelectedItem() const { return m_currentSelectedItem; }
    // The wheel starts on the order in force.
    void setCurrentSelectedItem(const QString& item);
    const QString& tmpSelectedItem() const { return m_tmpSelectedItem; }
    void setTmpSelectedItem(const QString& item);
    Q_INVOKABLE void selectIndex(int index);
    QStringList titles() const;
    int tmpIndex() const { return int(m_sorbyItems.indexOf(m_tmpSelectedItem)); }

Q_SIGNALS:
    void sorbyItemsChanged();
    void currentSelectedItemChanged();
    void tmpSelectedItemChanged();

private:
    QStringList m_sorbyItems;
    QString m_currentSelectedItem;
    QString m_tmpSelectedItem;
};

} // namespace journeys
