/*
 * Serves the area's off-street car parks to QML as a list model, along with the stay, the sort
 * order and the point distances start from. The constructor subscribes to the area store, the map,
 * the device position and the parking time store; each arriving value updates a member or just
 * emits the signal that makes bindings read again. New lists go through setRows, which tells a
 * mere re-sort from a change of car parks. User actions only set flags or send a car park through
 * the view state.
 */
#include "parking/off_street_parking_list.h"

#include "backend/user_location_data_source.h"
#include "cards/card_presentation_view_state.h"
#include "parking/parking_area_store.h"
#include "parking/parking_filter_store.h"
#include "parking/parking_time_store.h"
#include "platform/string_table.h"

namespace parking {

OffStreetParkingList::OffStreetParkingList(map::MapArea& mapArea, ParkingAreaStore& area,
                                           cards::CardPresentationViewState& viewState,
                                           const backend::UserLocationDataSource& location, QObject* parent)
    : QAbstractListModel(parent)
    , m_map(mapArea)
    , m_area(area)
    , m_viewState(viewState)
    , m_location(location)
{
    // Published values arrive before the store holds them: each is kept as it comes.
    m_area.pOIAreaOffstreetParkingAnnotationsPublisher()
        .sink([this](const map::MapArea::OptionalParkingList& list) { setRows(list); })
        .storeIn(m_subscriptions);
    // The area can swap its whole filter store, so the sort order is followed through whichever
    // one is current.
    m_area.filterParkingStatePublisher()
        .sink([this](const std::shared_ptr<parking::ParkingFilterStore>& filter) { followSortOrder(filter); })
        .storeIn(m_subscriptions);
    m_map.selectedPlacePublisher()
        .sink([this](const map::MapArea::LocationSearchResultPtr& place) {
            // Kept before the signals go out, since fromLoc() and each row's estimate read it as
            // soon as views react.
            m_selectedSearchResult = place;
            Q_EMIT fromLocChanged();
            // An empty list has no first or last row to name. Only the estimate depends on the
            // chosen place, so the other roles are not read again.
            if (!m_rows.isEmpty())
                Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {EtaInfoRole});
        })
        .storeIn(m_subscriptions);
    m_location.usersLocation()
        .publisher()
        .sink([this](const auto&) { Q_EMIT fromLocChanged(); })
        .storeIn(m_subscriptions);

    parking::ParkingTimeStore& stay = m_area.parkingTimeStore();
    stay.parkingTimeRangePublisher()
        .sink([this](const QString& summary) {
            m_parkingTimeRange = summary;
            Q_EMIT stayChanged();
        })
        .storeIn(m_subscriptions);
    // The rows' times read the stay as shown: each written date tells them again.
    stay.startDatePublisher()
        .sink([this](const QDateTime&) { Q_EMIT stayChanged(); })
        .storeIn(m_subscriptions);
    stay.endDatePublisher().sink([this](const QDateTime&) { Q_EMIT stayChanged(); }).storeIn(m_subscriptions);
}

OffStreetParkingList::~OffStreetParkingList() = default;

void OffStreetParkingList::followSortOrder(const std::shared_ptr<parking::ParkingFilterStore>& filter)
{
    // Ends the old store's subscription first, so that it can no longer change the order. With no
    // new store the last known order stays in the header.
    m_sortSubscription.cancel();
    if (!filter)
        return;
    m_sortSubscription = filter->isSortByPublisher().sink([this](model::ParkingSortType order) {
        m_sortBy = order;
        Q_EMIT sortHeaderTextChanged();
    });
}

// Takes over a new list with as little disturbance to views as possible: a reset when the set of
// car parks differs, row moves when only their order does.
void OffStreetParkingList::setRows(const map::MapArea::OptionalParkingList& list)
{
    // An absent list is shown as an empty one.
    const map::MapArea::ParkingList next = list.value_or(map::MapArea::ParkingList{});
    auto ids = [](const map::MapArea::ParkingList& rows) {
        QStringList list;
        for (const auto& row : rows)
            list << row->pointID();
        return list;
    };
    QStringList current = ids(m_rows);
    const QStringList wanted = ids(next);
    QStringList sortedCurrent = current;
    QStringList sortedWanted = wanted;
    sortedCurrent.sort();
    sortedWanted.sort();
    // Sorted ids compare the two lists regardless of order: B,A against A,B counts as a re-sort,
    // A,B against A,C as a reset. Repeated ids also force a reset, because the moves below find a
    // row by its id and could not tell two equal ones apart.
    if (sortedCurrent != sortedWanted || sortedWanted.removeDuplicates() > 0) {
        beginResetModel();
        m_rows = next;
        endResetModel();
        return;
    }
    // The same car parks in another order: move each row to its place, so that views keep its item.
    for (int i = 0; i < wanted.size(); ++i) {
        // Rows before i are already in place, so the search starts at i and always finds the id at
        // i or later. From A,B,C to C,A,B: at i = 0, C is found at 2 and moved to 0; A and B then
        // already stand right.
        const int from = int(current.indexOf(wanted[i], i));
        if (from != i) {
            // The move is always upwards, so i is a valid target for beginMoveRows, which refuses
            // a target inside the moved range or just after it.
            beginMoveRows({}, from, from, {}, i);
            // The id list must follow each move of m_rows, or the next search would give a wrong
            // row.
            current.move(from, i);
            m_rows.move(from, i);
            endMoveRows();
        }
    }
    // The order now matches, but the new entries may carry other values under the same ids, so
    // they replace the old ones and all roles are announced as changed.
    m_rows = next;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

int OffStreetParkingList::rowCount(const QModelIndex& parent) const
{
    // A flat list: a row has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OffStreetParkingList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const map::POIParkingAnnotation& parking = *m_rows[index.row()];
    switch (role) {
    case PointIdRole:
        return parking.pointID();
    case NameRole:
        return parking.name;
    case AddressRole:
        return parking.address;
    case CostRole:
        return parking.cost;
    case FreeBaysRole:
        return parking.freeBays;
    case NumOfBaysRole:
        return parking.numOfBays;
    case EtaInfoRole:
        // Worked out at each read from the current chosen place, not stored with the row.
        return QVariant::fromValue(makeParkingDistanceInfo(parking));
    case PoiRole:
        return QVariant::fromValue(m_rows[index.row()]);
    default:
        return {};
    }
}

QHash<int, QByteArray> OffStreetParkingList::roleNames() const
{
    return {{PointIdRole, "pointID"},   {NameRole, "name"},
            {AddressRole, "address"},   {CostRole, "cost"},
            {FreeBaysRole, "freeBays"}, {NumOfBaysRole, "numOfBays"},
            {EtaInfoRole, "etaInfo"},   {PoiRole, "poi"}};
}

QString OffStreetParkingList::sortHeaderText() const
{
    // Any order other than price reads as sorted by distance.
    return platform::StringTable::text(m_sortBy == model::ParkingSortType::price
                                           ? QStringLiteral("sorted_by_price")
                                           : QStringLiteral("sorted_by_distance"));
}

QVariant OffStreetParkingList::fromLoc() const
{
    // The chosen place goes before the device's position, which serves only when no place is
    // chosen.
    if (m_selectedSearchResult) {
        const model::Geometry geometry = m_selectedSearchResult->geometry();
        return QVariantMap{{QStringLiteral("latitude"), geometry.latitude},
                           {QStringLiteral("longitude"), geometry.longitude}};
    }
    if (const auto& position = m_location.usersLocation().value())
        return QVariantMap{{QStringLiteral("latitude"), position->latitude},
                           {QStringLiteral("longitude"), position->longitude}};
    return {};
}

bool OffStreetParkingList::hasUserLocation() const
{
    return m_location.usersLocation().value().has_value();
}

ParkingETAInfo OffStreetParkingList::makeParkingDistanceInfo(const map::POIParkingAnnotation& parking) const
{
    ParkingETAInfo info;
    info.nearbyDestination = m_selectedSearchResult != nullptr;
    info.transportType = info.nearbyDestination ? model::JourneyLegType::walk : model::JourneyLegType::drive;
    // -1 stands for an unknown distance, either without an estimate or with one that has no
    // distance.
    info.distance = parking.eta && parking.eta->distance ? double(*parking.eta->distance) : -1;
    info.text = parking.eta ? parking.eta->etaText(info.transportType) : QString();
    // The estimate brings no price of its own; MyRatePresenter takes a negative cost as none.
    info.cost = -1;
    return info;
}

void OffStreetParkingList::openTimePicker()
{
    m_viewState.setIsParkingTimePickerPresented(true);
}

void OffStreetParkingList::openSortPicker()
{
    m_viewState.setShowSortByParkingTimePickerPresented(true);
}

void OffStreetParkingList::select(int row)
{
    // A row outside the current list, such as -1, does nothing.
    if (row >= 0 && row < m_rows.size())
        m_viewState.presentPOIParkingDetailsCard().send(m_rows[row]);
}

QDateTime OffStreetParkingList::startParkingAt() const
{
    // Asked of the store at each read, so no copy here can fall behind.
    return m_area.parkingTimeStore().currentStay().start;
}

QDateTime OffStreetParkingList::endParkingAt() const
{
    return m_area.parkingTimeStore().currentStay().end;
}

} // namespace parking
