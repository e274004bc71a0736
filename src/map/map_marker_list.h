#pragma once

#include "map/map_view_controller.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace map {

// The markers the map draws now, as a screen reader and the keyboard reach them: stops, car parks
// and their clusters, dropped pins, favourite places, the chosen place and a journey's ends, each with
// what a person would call it and where it is drawn, in reading order (top to bottom, then left to
// right). It follows the map: a move, a zoom, a new answer or another filter changes it on the next
// turn of the loop. Pressing one taps the map where it is drawn, so it does what a tap on it does.
class MapMarkerList : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        map::MapViewController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, PressableRole, RectRole };

    struct Marker {
        QString name;
        // A tap on it does something; the others are only read.
        bool pressable = false;
        QRectF rect;
        QPointF tapPoint;
        friend bool operator==(const Marker&, const Marker&) = default;
    };

    explicit MapMarkerList(QObject* parent = nullptr);

    MapViewController* controller() const { return m_controller; }
    void setController(MapViewController* controller);
    int count() const { return int(m_markers.size()); }
    const std::vector<Marker>& markers() const { return m_markers; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Taps the marker of that row as a finger would.
    Q_INVOKABLE void press(int row);
    // Reads the map again now.
    void refresh();

Q_SIGNALS:
    void controllerChanged();
    void countChanged();

private:
    void observe();
    void scheduleRefresh();
    std::vector<Marker> read() const;

    QPointer<MapViewController> m_controller;
    mapkit::MapEngine* m_observed = nullptr;
    bool m_refreshPending = false;
    std::vector<Marker> m_markers;
};

} // namespace map
