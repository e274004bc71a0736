#pragma once

#include "stops/scheduled_departure_list_item.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace stops {

// The departure rows as a list for the views. A countdown step reaches the list as a change of the
// texts and flags that really changed, on their row only; the list is rebuilt only when a new answer
// brings other departures.
class ScheduledDepartureListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The departures list belongs to its departures store")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    using Row = std::shared_ptr<ScheduledDepartureListItem>;
    using Rows = QList<Row>;

    enum Role {
        ScheduledDepartureRole = Qt::UserRole + 1, // the row object
        DepartureIdRole,
        DepartingInTimeTitleRole,
        DepartingInTimeSubtitleRole,
        HasDepartedRole,
        DepartingNowRole,
        DepartingLaterRole,
    };
    Q_ENUM(Role)

    explicit ScheduledDepartureListModel(QObject* parent = nullptr);
    ~ScheduledDepartureListModel() override;

    // Shows these rows. The same departures in the same order are updated in place; any other list
    // replaces the whole list.
    void setRows(const Rows& rows);
    const Rows& rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    // The row of the departure with this id, or -1.
    Q_INVOKABLE int indexOf(const QString& departureId) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    // What the views were last told of a row's countdown.
    struct Shown {
        QString title;
        QString subtitle;
        bool hasDeparted = false;
        bool departingNow = false;
        bool departingLater = false;
    };
    static Shown shownOf(const ScheduledDepartureListItem& row);
    void follow();
    void countdownChanged(int row);

    Rows m_rows;
    QList<Shown> m_shown;
    // The receiver of the rows' signals; replaced to drop them all at once.
    std::unique_ptr<QObject> m_followed;
};

} // namespace stops
