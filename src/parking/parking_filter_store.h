#pragma once

#include "model/parking_kinds.h"
#include "model/parking_sort_type.h"
#include "rx/store_property.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

namespace parking {

// The parking filter: the parking kinds chosen (positions in listMultiChoice, the map's table of kinds,
// in the order chosen), the vehicle's entry height (below 1 m means any) and the off-street list's sort
// order. Two filters are equal when they choose the same kinds in the same order and the same height;
// the sort order does not count.
class ParkingFilterStore : public QObject, public rx::ObservableObject {
    Q_OBJECT
    RX_PUBLISHED(model::ParkingSortType, isSortBy, setIsSortBy, model::ParkingSortType::price)
    RX_PROPERTY(QList<int>, parkingTypeSelect, setParkingTypeSelect, allKinds())
    RX_PROPERTY(double, heightValue, setHeightValue, 0)

public:
    using Choice = QPair<QString, QString>; // key (a parking kind's raw value), title

    explicit ParkingFilterStore(QObject* parent = nullptr);
    // A copy of the other's choices, height and sort order, for editing in the side menu.
    ParkingFilterStore(const ParkingFilterStore& other, QObject* parent);

    // Each kind of the table, in its order: ("off_street", its title), ("on_street", its title).
    const QList<Choice>& listMultiChoice() const { return m_listMultiChoice; }
    // Every kind, in the table's order: the filter as made and as reset.
    static QList<int> allKinds();

    // Kinds other than all in their first order, or a height limit of 1 m or more.
    bool isdifferenceWithDefault() const;
    // The key of the one chosen kind, else "parking".
    QString getfilterType() const;
    // The kinds chosen; none when none is (which shows every kind, as all do).
    QList<model::POIParkingType> chosenKinds() const;

    friend bool operator==(const ParkingFilterStore& a, const ParkingFilterStore& b)
    {
        return a.parkingTypeSelect() == b.parkingTypeSelect() && a.heightValue() == b.heightValue();
    }

private:
    QList<Choice> m_listMultiChoice;
};

} // namespace parking
