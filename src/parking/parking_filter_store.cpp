/*
 * Keeps the filter as positions in the table of parking kinds and turns them into a key or types
 * when asked. The order of the positions matters when filters are compared, and positions outside
 * the table are passed over on reading.
 */
#include "parking/parking_filter_store.h"

#include "map/parking_kind.h"

namespace parking {

namespace {

QList<ParkingFilterStore::Choice> choices()
{
    QList<ParkingFilterStore::Choice> list;
    for (const map::ParkingKind& kind : map::parkingKinds())
        list.append({kind.key(), kind.filterTitle()});
    return list;
}

} // namespace

QList<int> ParkingFilterStore::allKinds()
{
    QList<int> positions;
    for (qsizetype i = 0; i < qsizetype(map::parkingKinds().size()); ++i)
        positions.append(int(i));
    return positions;
}

ParkingFilterStore::ParkingFilterStore(QObject* parent)
    : QObject(parent)
    , m_listMultiChoice(choices())
{
}

// A QObject can't be copied, so this builds a new object and carries over the three values; the
// original's parent and connections stay behind.
ParkingFilterStore::ParkingFilterStore(const ParkingFilterStore& other, QObject* parent)
    : QObject(parent)
    , m_listMultiChoice(choices())
{
    setIsSortBy(other.isSortBy());
    setParkingTypeSelect(other.parkingTypeSelect());
    setHeightValue(other.heightValue());
}

bool ParkingFilterStore::isdifferenceWithDefault() const
{
    // Lists compare in order: with two kinds, [1, 0] differs from [0, 1] though both choose
    // everything. A height of 0.5 still counts as any.
    return parkingTypeSelect() != allKinds() || heightValue() >= 1;
}

QString ParkingFilterStore::getfilterType() const
{
    if (parkingTypeSelect().size() == 1) {
        const int index = parkingTypeSelect().first();
        if (index >= 0 && index < m_listMultiChoice.size())
            return m_listMultiChoice[index].first;
    }
    return QStringLiteral("parking");
}

QList<model::POIParkingType> ParkingFilterStore::chosenKinds() const
{
    const auto kinds = map::parkingKinds();
    QList<model::POIParkingType> chosen;
    for (const int index : parkingTypeSelect()) {
        if (index >= 0 && index < int(kinds.size()))
            chosen.append(kinds[std::size_t(index)].type);
    }
    return chosen;
}

} // namespace parking
