#include "map/map_marker_list.h"

#include "kit/localized_string.h"
#include "map/map_store.h"
#include "map/parking_kind.h"
#include "rx/scheduler.h"

#include <QColor>
#include <QKeyEvent>
#include <QLineF>
#include <QQuickWindow>
#include <QSet>
#include <QtMath>

#include <QHash>

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace map {

namespace {

// A marker's name and the whole point its middle lies in.
struct PlaceKey {
    QString name;
    int x = 0;
    int y = 0;
    friend bool operator==(const PlaceKey&, const PlaceKey&) = default;
};

size_t qHash(const PlaceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.x, key.y);
}

const QString stopSource = QStringLiteral("POIShapeSourceIdentifier");
const QString parkingSource = QStringLiteral("POIShapeSourceParkingIdentifier");
const QString pinSource = QStringLiteral("pinOnMap");
const QString favouriteSource = QStringLiteral("favouriteItem");
const QString chosenPlaceSource = QStringLiteral("searchDestinationResult");
const QString journeyEndSource = QStringLiteral("journeyRoute");

QString kindText(model::PointOfInterestType type)
{
    using T = model::PointOfInterestType;
    using Texts = kit::LocalizedString::TransportType;
    switch (type) {
    case T::train_station:
        return Texts::accessibility_train_station();
    case T::tram_stop:
        return Texts::accessibility_tram_stop();
    case T::bus_stop:
        return Texts::accessibility_bus_stop();
    case T::ferry_stop:
        return Texts::accessibility_ferry_stop();
    case T::night_bus_stop:
        return Texts::accessibility_night_bus_stop();
    case T::vline_station:
        return Texts::accessibility_vline_station();
    }
    return {};
}

// "Name, kind": the kind read on in lower case after a name, as one says it; alone it stays as written.
QString withKind(const QString& name, const QString& kind)
{
    if (name.trimmed().isEmpty())
        return kind;
    if (kind.isEmpty())
        return name;
    QString lowered = kind;
    // An acronym ("V/Line") keeps its capitals.
    if (lowered.size() < 2 || !lowered.at(1).isUpper())
        lowered[0] = lowered.at(0).toLower();
    return name + QStringLiteral(", ") + lowered;
}

// The markers by their identifier, the first of each: a read looks up every drawn marker.
template <class Ptr, class Identifier>
QHash<QString, Ptr> byId(const QList<Ptr>& markers, Identifier identifier)
{
    QHash<QString, Ptr> out;
    out.reserve(markers.size());
    for (const Ptr& marker : markers) {
        if (!marker)
            continue;
        const QString id = identifier(*marker);
        if (!out.contains(id))
            out.insert(id, marker);
    }
    return out;
}

template <class Ptr>
QHash<QString, Ptr> byAnnotationId(const QList<Ptr>& markers)
{
    return byId(markers, [](const auto& marker) { return marker.pointAnnotation().id(); });
}

// Drawn whole in one colour that nothing shows through: what the screen's cards, sheets and pages
// are backed with.
bool drawnOpaque(const QQuickItem& item)
{
    if (!item.inherits("QQuickRectangle") && !item.inherits("kit::RoundedCorner"))
        return false;
    const QColor color = item.property("color").value<QColor>();
    return color.isValid() && color.alphaF() >= 0.99;
}

// The opaque areas of the window drawn after the map (in the window's coordinates), walked in the
// order the scene is drawn.
class CoverWalk {
public:
    explicit CoverWalk(const QQuickItem& map)
        : m_map(map)
    {
    }

    void visit(QQuickItem& item, const QRectF& clip, qreal opacity)
    {
        if (!item.isVisible())
            return;
        opacity *= item.opacity();
        if (opacity <= 0.001)
            return;
        if (&item == &m_map) {
            // Its own children are the markers: all that is drawn from here on lies over them.
            m_passed = true;
            return;
        }
        const bool covers = m_passed && opacity >= 0.99 && drawnOpaque(item);
        QRectF rect;
        if (covers || item.clip())
            rect = item.mapRectToScene(QRectF(0, 0, item.width(), item.height()));
        QList<QQuickItem*> children = item.childItems();
        std::stable_sort(children.begin(), children.end(),
                         [](const QQuickItem* a, const QQuickItem* b) { return a->z() < b->z(); });
        const QRectF childClip = item.clip() ? clip.intersected(rect) : clip;
        qsizetype next = 0;
        for (; next < children.size() && children.at(next)->z() < 0; ++next)
            visit(*children.at(next), childClip, opacity);
        if (covers && !rect.intersected(clip).isEmpty())
            m_covers.append(rect.intersected(clip));
        for (; next < children.size(); ++next)
            visit(*children.at(next), childClip, opacity);
    }

    bool covered(const QPointF& point) const
    {
        return std::any_of(m_covers.begin(), m_covers.end(),
                           [&](const QRectF& cover) { return cover.contains(point); });
    }

private:
    const QQuickItem& m_map;
    bool m_passed = false;
    QList<QRectF> m_covers;
};

bool screenReaderAssumed = false;

// How often the list follows a camera that keeps moving.
constexpr std::chrono::milliseconds kMovingRefreshInterval{1000};
// How long the camera rests before the list is read: each notch of a wheel or step of a zoom is a move
// of its own, and the next one's frame does not wait for a reading of the last one.
constexpr std::chrono::milliseconds kRestBeforeReading{150};

} // namespace

bool MapMarkerList::screenReaderOn()
{
    return screenReaderAssumed || QAccessible::isActive();
}

void MapMarkerList::actAsIfScreenReaderOn(bool on)
{
    screenReaderAssumed = on;
}

MapMarkerList::MapMarkerList(QObject* parent)
    : QAbstractListModel(parent)
{
    QAccessible::installActivationObserver(this);
}

MapMarkerList::~MapMarkerList()
{
    QAccessible::removeActivationObserver(this);
}

void MapMarkerList::accessibilityActiveChanged(bool active)
{
    if (active)
        recheckCovers();
}

void MapMarkerList::setMapItem(QQuickItem* item)
{
    if (m_mapItem == item)
        return;
    if (m_mapItem)
        disconnect(m_mapItem, nullptr, this, nullptr);
    m_mapItem = item;
    if (item)
        connect(item, &QQuickItem::windowChanged, this, &MapMarkerList::watchWindow);
    Q_EMIT mapItemChanged();
    watchWindow();
}

void MapMarkerList::watchWindow()
{
    QQuickWindow* window = m_mapItem ? m_mapItem->window() : nullptr;
    if (m_window == window)
        return;
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_window, nullptr, this, nullptr);
    }
    m_window = window;
    if (!window)
        return;
    window->installEventFilter(this);
    // Cards slide, open and are dragged over the map without the map moving: each frame may have
    // moved what covers the markers.
    connect(window, &QQuickWindow::afterAnimating, this, [this] {
        if (screenReaderOn())
            recheckCovers();
    });
}

bool MapMarkerList::eventFilter(QObject* watched, QEvent* event)
{
    // Before the window moves the focus on: a covered marker is passed over.
    if (watched == m_window && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
            recheckCovers();
    }
    return QAbstractListModel::eventFilter(watched, event);
}

void MapMarkerList::markCovered(std::vector<Marker>& markers)
{
    if (!m_mapItem || !m_window || !m_window->contentItem())
        return;
    CoverWalk walk(*m_mapItem);
    const QRectF windowRect(QPointF(0, 0), QSizeF(m_window->size()));
    walk.visit(*m_window->contentItem(), windowRect, 1.0);
    const QRectF mapRect = m_mapItem->mapRectToScene(QRectF(0, 0, m_mapItem->width(), m_mapItem->height()))
                               .intersected(windowRect);
    for (Marker& marker : markers)
        marker.covered = walk.covered(m_mapItem->mapRectToScene(marker.rect).intersected(mapRect).center());
    const bool mapCovered = walk.covered(mapRect.center());
    if (mapCovered != m_mapCovered) {
        m_mapCovered = mapCovered;
        Q_EMIT mapCoveredChanged();
    }
}

void MapMarkerList::recheckCovers()
{
    std::vector<Marker> fresh = m_markers;
    markCovered(fresh);
    apply(std::move(fresh));
}

void MapMarkerList::setController(MapViewController* controller)
{
    if (m_controller == controller)
        return;
    m_controller = controller;
    Q_EMIT controllerChanged();
    observe();
    scheduleRefresh();
}

void MapMarkerList::observe()
{
    if (!m_controller || !m_controller->hasMapView())
        return;
    mapkit::MapEngine& engine = m_controller->mapView();
    if (m_observed == &engine)
        return;
    m_observed = &engine;
    engine.observeFrame(this, [this] { frameChanged(); });
    engine.on(mapkit::MapEvent::MapIdle, this, [this](const mapkit::MapEventInfo&) {
        if (!std::exchange(m_waitingForRest, false))
            return;
        const QPointer<MapMarkerList> self(this);
        m_resting = rx::Scheduler::main().postAfter(kRestBeforeReading, [self] {
            if (self)
                self->scheduleRefresh();
        });
    });
}

void MapMarkerList::frameChanged()
{
    // Each frame of a moving camera would read every marker again on the way: the list waits for the
    // camera to rest, and meanwhile follows it once a second.
    if (m_observed && m_observed->isMoving()) {
        // Not at rest after all.
        m_resting.cancel();
        m_waitingForRest = true;
        if (!m_whileMoving.isActive()) {
            const QPointer<MapMarkerList> self(this);
            m_whileMoving = rx::Scheduler::main().postAfter(kMovingRefreshInterval, [self] {
                if (self)
                    self->scheduleRefresh();
            });
        }
        return;
    }
    scheduleRefresh();
}

void MapMarkerList::scheduleRefresh()
{
    m_whileMoving.cancel();
    m_resting.cancel();
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    const QPointer<MapMarkerList> self(this);
    rx::Scheduler::main().post([self] {
        if (!self)
            return;
        self->m_refreshPending = false;
        self->refresh();
    });
}

int MapMarkerList::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : count();
}

QVariant MapMarkerList::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= count())
        return {};
    const Marker& marker = m_markers[std::size_t(index.row())];
    switch (role) {
    case NameRole:
        return marker.name;
    case PressableRole:
        return marker.pressable;
    case RectRole:
        return marker.rect;
    case CoveredRole:
        return marker.covered;
    default:
        return {};
    }
}

QHash<int, QByteArray> MapMarkerList::roleNames() const
{
    return {
        {NameRole, "name"}, {PressableRole, "pressable"}, {RectRole, "markerRect"}, {CoveredRole, "covered"}};
}

void MapMarkerList::press(int row)
{
    if (row < 0 || row >= count() || !m_controller || !m_controller->hasMapView())
        return;
    const Marker marker = m_markers[std::size_t(row)];
    if (marker.pressable)
        m_controller->mapView().tap(marker.tapPoint, marker.feature);
}

void MapMarkerList::refresh()
{
    observe();
    std::vector<Marker> fresh = read();
    if (screenReaderOn())
        markCovered(fresh);
    apply(std::move(fresh));
}

void MapMarkerList::apply(std::vector<Marker> fresh)
{
    // A row stays with its marker: the proxy that has the keyboard's focus goes on naming and pressing
    // the marker it was focused on, whatever came, went or moved around it. Rows that come or go side by
    // side come or go together: each change moves the rows after it, and a view renumbers every one of
    // them, so a dense map's refresh tells a few ranges, not a change for each marker.
    const int before = count();
    // Where each key is wanted: the first marker of a key drawn twice.
    QHash<QString, int> wantedAt;
    wantedAt.reserve(qsizetype(fresh.size()));
    for (int i = int(fresh.size()) - 1; i >= 0; --i)
        wantedAt.insert(fresh[std::size_t(i)].key, i);

    // The rows kept: the first row of each wanted key.
    std::vector<bool> keep(m_markers.size(), false);
    {
        QSet<QString> seen;
        seen.reserve(qsizetype(m_markers.size()));
        for (std::size_t row = 0; row < m_markers.size(); ++row) {
            const QString& key = m_markers[row].key;
            if (wantedAt.contains(key) && !seen.contains(key)) {
                seen.insert(key);
                keep[row] = true;
            }
        }
    }
    for (int last = count() - 1; last >= 0; --last) {
        if (keep[std::size_t(last)])
            continue;
        int first = last;
        while (first > 0 && !keep[std::size_t(first - 1)])
            --first;
        beginRemoveRows({}, first, last);
        m_markers.erase(m_markers.begin() + first, m_markers.begin() + last + 1);
        endRemoveRows();
        last = first;
    }
    QSet<QString> kept;
    kept.reserve(qsizetype(m_markers.size()));
    for (const Marker& marker : m_markers)
        kept.insert(marker.key);

    int firstChanged = -1;
    int lastChanged = -1;
    const int wanted = int(fresh.size());
    for (int target = 0; target < wanted;) {
        Marker& next = fresh[std::size_t(target)];
        const bool isNew = !kept.contains(next.key) || wantedAt.value(next.key) != target;
        if (isNew) {
            // The markers that come here side by side, inserted as one range.
            int end = target + 1;
            while (end < wanted && (!kept.contains(fresh[std::size_t(end)].key) ||
                                    wantedAt.value(fresh[std::size_t(end)].key) != end))
                ++end;
            beginInsertRows({}, target, end - 1);
            m_markers.insert(m_markers.begin() + target, std::make_move_iterator(fresh.begin() + target),
                             std::make_move_iterator(fresh.begin() + end));
            endInsertRows();
            target = end;
            continue;
        }
        if (m_markers[std::size_t(target)].key != next.key) {
            // Kept, but further on: the rows in between come after it now.
            int at = target + 1;
            while (m_markers[std::size_t(at)].key != next.key)
                ++at;
            beginMoveRows({}, at, at, {}, target);
            Marker moved = std::move(m_markers[std::size_t(at)]);
            m_markers.erase(m_markers.begin() + at);
            m_markers.insert(m_markers.begin() + target, std::move(moved));
            endMoveRows();
        }
        if (!(m_markers[std::size_t(target)] == next)) {
            m_markers[std::size_t(target)] = std::move(next);
            // Later moves and inserts land past this row: it keeps its place to the end.
            if (firstChanged < 0)
                firstChanged = target;
            lastChanged = target;
        }
        ++target;
    }
    if (firstChanged >= 0)
        Q_EMIT dataChanged(index(firstChanged), index(lastChanged));
    if (count() != before)
        Q_EMIT countChanged();
}

std::vector<MapMarkerList::Marker> MapMarkerList::read() const
{
    std::vector<Marker> out;
    if (!m_controller || !m_controller->hasMapView())
        return out;
    const MapStore* store = m_controller->store();
    if (!store)
        return out;
    const mapkit::MapEngine& engine = m_controller->mapView();
    const auto drawn = engine.drawnMarkers(
        {stopSource, parkingSource, pinSource, favouriteSource, chosenPlaceSource, journeyEndSource});
    const bool journeyShown = store->polylineRoutes() && !store->polylineRoutes()->isEmpty();
    // What of the map the screen shows: a marker mostly past its edge is not on the screen.
    QRectF onScreen(QPointF(0, 0), engine.viewportSize());
    if (m_mapItem && m_window)
        onScreen = onScreen.intersected(m_mapItem->mapRectFromScene(QRectF(QPointF(0, 0), m_window->size())));
    // Made when the first marker of their kind is read.
    std::optional<QHash<QString, PointOfInterestAnnotationPtr>> stops;
    std::optional<QHash<QString, POIParkingAnnotationPtr>> carParks;
    std::optional<QHash<QString, PinOnMapAnnotationPtr>> pins;
    std::optional<QHash<QString, FavouriteItemAnnotationPtr>> favourites;
    for (const mapkit::DrawnMarker& marker : drawn) {
        if (!onScreen.contains(marker.rect.center()))
            continue;
        const QString id = marker.identifier.toString();
        Marker m{{},
                 false,
                 marker.rect,
                 marker.tapPoint,
                 false,
                 marker.sourceId + QLatin1Char('/') + id,
                 {marker.sourceId, marker.identifier}};
        if (marker.sourceId == stopSource) {
            if (!stops)
                stops =
                    byAnnotationId(store->pointAnnotations().value_or(QList<PointOfInterestAnnotationPtr>()));
            const auto stop = stops->value(id);
            if (!stop)
                continue;
            m.name = withKind(stop->name(), kindText(stop->type()));
            // Marker taps wait while a journey's lines are drawn.
            m.pressable = !journeyShown;
        } else if (marker.sourceId == parkingSource) {
            if (marker.properties.value(QStringLiteral("cluster")).toBool()) {
                m.name = kit::LocalizedString::countFormat(
                    QStringLiteral("accessibility_parking_cluster"),
                    marker.properties.value(QStringLiteral("point_count")).toInteger());
            } else {
                if (!carParks)
                    carParks = byId(store->pOIParkingAnnotations().value_or(MapStore::ParkingList()),
                                    [](const POIParkingAnnotation& item) { return item.reuseIdentifier(); });
                const POIParkingAnnotationPtr parking = carParks->value(id);
                if (!parking)
                    continue;
                m.name = withKind(parking->name, parkingKind(parking->type()).spokenKind());
                if (!marker.text.isEmpty())
                    m.name += QStringLiteral(", ") + marker.text;
                m.pressable = true;
            }
        } else if (marker.sourceId == pinSource) {
            if (!pins)
                pins = byAnnotationId(store->pins());
            const auto pin = pins->value(id);
            if (!pin)
                continue;
            m.name = pin->name().trimmed().isEmpty()
                         ? kit::LocalizedString::text(QStringLiteral("dropped_pin"))
                         : pin->name();
            m.pressable = !journeyShown;
        } else if (marker.sourceId == favouriteSource) {
            if (!favourites)
                favourites = byAnnotationId(store->favouriteItemsAnnotations());
            const auto favourite = favourites->value(id);
            if (!favourite)
                continue;
            // "Home" tells which home with its address.
            const QString address = favourite->address().trimmed();
            m.name = favourite->name().trimmed().isEmpty() ? address : favourite->name();
            if (!address.isEmpty() && m.name != address)
                m.name += QStringLiteral(", ") + address;
            m.pressable = !journeyShown;
        } else if (marker.sourceId == chosenPlaceSource) {
            m.name = kit::LocalizedString::text(QStringLiteral("accessibility_selected_place"));
        } else if (marker.sourceId == journeyEndSource) {
            const bool start = marker.properties.value(QStringLiteral("icon-image"))
                                   .toString()
                                   .startsWith(QLatin1String("from"));
            m.name = kit::LocalizedString::text(start ? QStringLiteral("accessibility_journey_start")
                                                      : QStringLiteral("accessibility_journey_end"));
        }
        if (m.name.isEmpty())
            continue;
        out.push_back(std::move(m));
    }
    // Reading order: by the top of each, then from the left.
    std::stable_sort(out.begin(), out.end(), [](const Marker& a, const Marker& b) {
        if (a.rect.top() != b.rect.top())
            return a.rect.top() < b.rect.top();
        return a.rect.left() < b.rect.left();
    });
    // Pins of one name drawn at one place are one pin to a person: read once. Found through a grid of
    // whole points, so a dense centre's thousands of markers are not compared pair by pair.
    QMultiHash<PlaceKey, QPointF> places;
    places.reserve(qsizetype(out.size()));
    std::vector<Marker> once;
    once.reserve(out.size());
    for (Marker& m : out) {
        const QPointF centre = m.rect.center();
        const int x = qFloor(centre.x());
        const int y = qFloor(centre.y());
        bool repeated = false;
        for (int dx = -1; dx <= 1 && !repeated; ++dx) {
            for (int dy = -1; dy <= 1 && !repeated; ++dy) {
                const auto [first, last] = places.equal_range(PlaceKey{m.name, x + dx, y + dy});
                repeated = std::any_of(
                    first, last, [&](const QPointF& place) { return QLineF(place, centre).length() < 1; });
            }
        }
        if (repeated)
            continue;
        places.insert(PlaceKey{m.name, x, y}, centre);
        once.push_back(std::move(m));
    }
    return once;
}

} // namespace map
