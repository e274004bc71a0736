#pragma once

#include "guidance/turn_by_turn_navigation_store.h"
#include "rx/cancellable.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace guidance {

// The rows of the guidance card's directions list: the origin row while no step has been passed, every
// direction still ahead, and the destination row; none once every direction has been passed. Each row
// is a map of "kind" ("origin", "step" or "destination"), "title", "subtitle" and "icon".
class TbTDirectionRows : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(guidance::TurnByTurnNavigationStore* store READ store WRITE setStore NOTIFY storeChanged)
    // The list is there at all: the store has directions.
    Q_PROPERTY(bool hasDirections READ hasDirections NOTIFY rowsChanged)
    Q_PROPERTY(QVariantList rows READ rows NOTIFY rowsChanged)

public:
    explicit TbTDirectionRows(QObject* parent = nullptr);

    TurnByTurnNavigationStore* store() const { return m_store; }
    void setStore(TurnByTurnNavigationStore* store);
    bool hasDirections() const { return m_hasDirections; }
    QVariantList rows() const { return m_rows; }

    static QVariantList rowsFor(const std::optional<QList<model::Direction>>& directions, int passedPoint,
                                const model::JourneyDetailItem* journey);

Q_SIGNALS:
    void storeChanged();
    void rowsChanged();

private:
    void refresh();

    QPointer<TurnByTurnNavigationStore> m_store;
    QList<QMetaObject::Connection> m_connections;
    rx::Cancellable m_journey;
    bool m_hasDirections = false;
    QVariantList m_rows;
};

} // namespace guidance
