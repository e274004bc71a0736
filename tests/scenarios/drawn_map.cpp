/*
 * Answers questions about the visible map by walking the layers of the engine's current frame, so
 * a marker counts only if that frame draws its icon. The constructor looks the map up once through
 * shownMap and keeps the bare pointer, so each object describes the map found at that moment.
 * Layers are picked by source id, and points leave through mapToScene in window coordinates, ready
 * for a tap. Without a map, counts are 0 and the other answers are empty.
 */
#include "drawn_map.h"

#include "mapkit/map_item.h"
#include "platform/geodesic.h"

#include <QLineF>
#include <QQuickWindow>

#include <algorithm>

namespace scenarios {

namespace {

// The stop markers are the annotations of the map's stop manager, drawn as a layer of that name.
const QString stopLayer = QStringLiteral("POIShapeSourceIdentifier");
// A shown journey's legs are lines whose sources are named after the leg.
const QString journeyLinePrefix = QStringLiteral("polyline-");

} // namespace

mapkit::MapItem* shownMap(QQuickItem* item)
{
    if (!item || !item->isVisible())
        return nullptr;
    // A map without width or height is passed over, but the search still goes on into its children
    // and then its siblings.
    if (auto* map = qobject_cast<mapkit::MapItem*>(item); map && map->width() > 0 && map->height() > 0)
        return map;
    for (QQuickItem* child : item->childItems()) {
        if (auto* map = shownMap(child))
            return map;
    }
    return nullptr;
}

DrawnMap::DrawnMap(QQuickWindow* window)
    : m_map(window ? shownMap(window->contentItem()) : nullptr)
{
}

int DrawnMap::stopMarkers() const
{
    if (!m_map)
        return 0;
    int drawn = 0;
    for (const auto& layer : m_map->engine().frame().layers) {
        if (layer.sourceId != stopLayer)
            continue;
        for (const auto& marker : layer.items)
            drawn += marker.iconShown ? 1 : 0;
    }
    return drawn;
}

std::optional<QPointF> DrawnMap::stopMarkerWithin(const QRectF& area, double clearance) const
{
    if (!m_map)
        return std::nullopt;
    QList<QPointF> drawn;
    for (const auto& layer : m_map->engine().frame().layers) {
        if (layer.sourceId != stopLayer)
            continue;
        for (const auto& marker : layer.items) {
            if (marker.iconShown)
                drawn.append(m_map->mapToScene(marker.point));
        }
    }
    for (const QPointF& candidate : drawn) {
        const bool clear = std::none_of(drawn.begin(), drawn.end(), [&](const QPointF& other) {
            // Compares addresses, which works because both loops walk the same list by reference.
            // Two markers at the same point are 0 apart and so rule each other out. With a
            // clearance of 40, a neighbour 39 away blocks the candidate and one exactly 40 away
            // does not, even if that neighbour lies outside the area.
            return &other != &candidate && QLineF(candidate, other).length() < clearance;
        });
        if (clear && area.contains(candidate))
            return candidate;
    }
    return std::nullopt;
}

int DrawnMap::journeyLines() const
{
    if (!m_map)
        return 0;
    int drawn = 0;
    for (const auto& layer : m_map->engine().frame().layers) {
        if (!layer.sourceId.startsWith(journeyLinePrefix))
            continue;
        // One layer counts once however many paths it holds, and not at all while its paths are
        // empty.
        drawn += std::any_of(layer.items.begin(), layer.items.end(),
                             [](const auto& line) { return !line.paths.empty(); })
                     ? 1
                     : 0;
    }
    return drawn;
}

std::optional<double> DrawnMap::metresFromCentreTo(double latitude, double longitude) const
{
    if (!m_map)
        return std::nullopt;
    const auto centre = m_map->engine().cameraState().center;
    return platform::geodesicDistance(centre.latitude, centre.longitude, latitude, longitude);
}

std::optional<QPointF> DrawnMap::stopMarkerWithin(const QRectF& area, double clearance,
                                                  const QSet<QString>& among) const
{
    if (!m_map)
        return std::nullopt;
    // A marker's identifier is its stop's id.
    QList<std::pair<QPointF, QString>> drawn;
    for (const auto& layer : m_map->engine().frame().layers) {
        if (layer.sourceId != stopLayer)
            continue;
        for (const auto& marker : layer.items) {
            if (marker.iconShown)
                drawn.append({m_map->mapToScene(marker.point), marker.identifier.toString()});
        }
    }
    for (const auto& entry : drawn) {
        // Named apart, not bound: clang 14 does not let a lambda capture a structured binding.
        const QPointF& candidate = entry.first;
        const QString& id = entry.second;
        // The ids narrow the candidates only; markers of other stops still count as neighbours
        // below.
        if (!among.contains(id) || !area.contains(candidate))
            continue;
        const bool clear = std::none_of(drawn.begin(), drawn.end(), [&](const auto& other) {
            // Compares ids, not addresses, so two drawn markers with the same id do not crowd each
            // other out.
            return other.second != id && QLineF(candidate, other.first).length() < clearance;
        });
        if (clear)
            return candidate;
    }
    return std::nullopt;
}

std::optional<QPointF> DrawnMap::windowPointOf(double latitude, double longitude) const
{
    if (!m_map)
        return std::nullopt;
    // The point is not checked against the window's bounds, so a place out of view still gets one.
    return m_map->mapToScene(m_map->engine().pointFor({latitude, longitude}));
}

} // namespace scenarios
