#pragma once

#include "map/map_area.h"
#include "model/parking_sort_type.h"
#include "parking/parking_eta_info.h"
#include "parking/parking_filter_store.h"
#include "platform/clock.h"
#include "rx/cancellable.h"

#include <QAbstractListModel>
#include <QDateTime>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

namespace backend {
class UserLocationDataSource;
}

namespace cards {
class CardPresentationViewState;
}

namespace parking {

class ParkingAreaStore;

// The off-street car parks of the visible map area, in the order the area store keeps them, with the
// stay summary and the sort order above them. A re-sort moves the rows, so each keeps its identity (its
// pointID). Its headers raise the stay and sort pickers' flags; a row sends its car park to be opened.
class OffStreetParkingList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the dashboard")
    Q_PROPERTY(QString parkingTimeRange READ parkingTimeRange NOTIFY stayChanged)
    Q_PROPERTY(QDateTime startParkingAt READ startParkingAt NOTIFY stayChanged)
    Q_PROPERTY(QDateTime endParkingAt READ endParkingAt NOTIFY stayChanged)
    Q_PROPERTY(QString sortHeaderText READ sortHeaderText NOTIFY sortHeaderTextChanged)
    // The point the rows measure from, {latitude, longitude}; undefined when there is none.
    Q_PROPERTY(QVariant fromLoc READ fromLoc NOTIFY fromLocChanged)
    // Whether the device's position is known: a row's estimate from the user shows only then.
    Q_PROPERTY(bool hasUserLocation READ hasUserLocation NOTIFY fromLocChanged)

public:
    enum Role {
        PointIdRole = Qt::UserRole + 1,
        NameRole,
        AddressRole,
        CostRole,
        FreeBaysRole,
        NumOfBaysRole,
        EtaInfoRole,
        // The marker itself (a map::POIParkingAnnotationPtr), for a row that reads more of it.
        PoiRole,
    };
    Q_ENUM(Role)

    // All must outlive the list.
    OffStreetParkingList(map::MapArea& mapArea, ParkingAreaStore& area,
                         cards::CardPresentationViewState& viewState,
                         const backend::UserLocationDataSource& location, QObject* parent = nullptr);
    ~OffStreetParkingList() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    QString parkingTimeRange() const { return m_parkingTimeRange; }
    QDateTime startParkingAt() const;
    QDateTime endParkingAt() const;
    QString sortHeaderText() const;
    QVariant fromLoc() const;
    bool hasUserLocation() const;
    const map::MapArea::ParkingList& rows() const { return m_rows; }
    const platform::Clock& clock() const { return m_map.clock(); }

    // The travel estimate of one row: on foot from the chosen place, else by car; the backend's.
    ParkingETAInfo makeParkingDistanceInfo(const map::POIParkingAnnotation& parking) const;

    Q_INVOKABLE void openTimePicker();
    Q_INVOKABLE void openSortPicker();
    Q_INVOKABLE void select(int row);

Q_SIGNALS:
    void stayChanged();
    void sortHeaderTextChanged();
    void fromLocChanged();

private:
    void setRows(const map::MapArea::OptionalParkingList& list);
    void followSortOrder(const std::shared_ptr<parking::ParkingFilterStore>& filter);

    map::MapArea& m_map;
    ParkingAreaStore& m_area;
    cards::CardPresentationViewState& m_viewState;
    const backend::UserLocationDataSource& m_location;
    map::MapArea::ParkingList m_rows;
    map::MapArea::LocationSearchResultPtr m_selectedSearchResult;
    model::ParkingSortType m_sortBy = model::ParkingSortType::price;
    QString m_parkingTimeRange;
    rx::Cancellable m_sortSubscription;
    rx::CancellableSet m_subscriptions;
};

} // namespace parking
