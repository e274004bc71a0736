#pragma once

#include "map/map_view_controller.h"
#include "rx/cancellable.h"

#include <QAbstractListModel>
#include <QAccessible>
#include <QPointer>
#include <QQuickItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace map {

// The markers the map draws now, as a screen reader and the keyboard reach them: stops, car parks
// and their clusters, dropped pins, favourite places, the chosen place and a journey's ends, each with
// what a person would call it and where it is drawn, in reading order (top to bottom, then left to
// right). It follows the map: a move, a zoom, a new answer or another filter changes it on the next
// turn of the loop, once for all the changes of a turn. While the camera moves (an animation, a
// finger on the map, a wheel turning) it is read again at most once a second, and once more when the
// map has come to rest and stayed so a moment. Pressing one taps the map where it is drawn, so it does what a
// tap on it does, except that it taps that marker alone: what else lies there (a street's parking line,
// which a finger's tap prefers under the parking filter, or a marker beside it) is passed over, so the
// press opens what its name says. A marker drawn mostly past the edge of the screen (its middle off it) is
// not on the screen, and one whose middle lies under something opaque drawn over the map (a card, a sheet, a
// page) is covered: a tap there would not reach either, so neither is read nor tabbed to. That is worked out
// on each frame only while a screen reader is on, and otherwise only when Tab is pressed.
class MapMarkerList : public QAbstractListModel, private QAccessible::ActivationObserver {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        map::MapViewController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The item the markers are drawn on; what is drawn after it may cover them.
    Q_PROPERTY(QQuickItem* mapItem READ mapItem WRITE setMapItem NOTIFY mapItemChanged)
    // The middle of the map lies under something opaque: a full-screen view is over it.
    Q_PROPERTY(bool mapCovered READ mapCovered NOTIFY mapCoveredChanged)

public:
    enum Role { NameRole = Qt::UserRole + 1, PressableRole, RectRole, CoveredRole };

    struct Marker {
        QString name;
        // A tap on it does something; the others are only read.
        bool pressable = false;
        QRectF rect;
        QPointF tapPoint;
        bool covered = false;
        // Which marker it is (its source and identifier): a row keeps its marker across refreshes.
        QString key;
        // What pressing it taps, and nothing else there.
        mapkit::FeatureRef feature;
        friend bool operator==(const Marker&, const Marker&) = default;
    };

    explicit MapMarkerList(QObject* parent = nullptr);
    ~MapMarkerList() override;

    MapViewController* controller() const { return m_controller; }
    void setController(MapViewController* controller);
    int count() const { return int(m_markers.size()); }
    const std::vector<Marker>& markers() const { return m_markers; }
    QQuickItem* mapItem() const { return m_mapItem; }
    void setMapItem(QQuickItem* item);
    bool mapCovered() const { return m_mapCovered; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Taps the marker of that row as a finger would.
    Q_INVOKABLE void press(int row);
    // Reads the map again now.
    void refresh();
    // Works out again now which markers are covered.
    void recheckCovers();
    // Whether a screen reader is on: then what is covered is followed frame by frame. A platform with no
    // accessibility of its own (offscreen) can be told to act as if one were.
    static bool screenReaderOn();
    static void actAsIfScreenReaderOn(bool on);

Q_SIGNALS:
    void controllerChanged();
    void countChanged();
    void mapItemChanged();
    void mapCoveredChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void accessibilityActiveChanged(bool active) override;
    void observe();
    void frameChanged();
    void scheduleRefresh();
    void watchWindow();
    std::vector<Marker> read() const;
    // Marks the markers covered, and the map itself.
    void markCovered(std::vector<Marker>& markers);
    void apply(std::vector<Marker> fresh);

    QPointer<MapViewController> m_controller;
    QPointer<QQuickItem> m_mapItem;
    QPointer<QQuickWindow> m_window;
    bool m_mapCovered = false;
    mapkit::MapEngine* m_observed = nullptr;
    bool m_refreshPending = false;
    // Frames changed while the camera moved: read once it rests, or when the timer fires.
    bool m_waitingForRest = false;
    rx::Cancellable m_whileMoving;
    // The camera came to rest: read once it stays so a moment.
    rx::Cancellable m_resting;
    std::vector<Marker> m_markers;
};

} // namespace map
