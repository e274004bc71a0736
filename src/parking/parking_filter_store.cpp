#include "parking/parking_filter_store.h"

#include "kit/localized_string.h"

namespace parking {

namespace {

QList<ParkingFilterStore::Choice> choices()
{
    using Titles = kit::LocalizedString::Map::ParkingFilter;
    return {{QStringLiteral("off_street"), Titles::parking_off_street()},
            {QStringLiteral("on_street"), Titles::parking_on_street()}};
}

} // namespace

ParkingFilterStore::ParkingFilterStore(QObject* parent)
    : QObject(parent)
    , m_listMultiChoice(choices())
{
}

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
    return parkingTypeSelect() != QList<int>{0, 1} || heightValue() >= 1;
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

} // namespace parking
