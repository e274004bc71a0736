#pragma once

#include "mapkit/frame_layer.h"
#include "mapkit/hit_grid.h"
#include "mapkit/projection.h"
#include "mapkit/style.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QRectF>
#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace mapkit {

// What one frame shows: every visible layer's features projected into the view, symbols placed with
// collision. Drawing and hit queries both read it, so a query hits exactly what is drawn.
class FrameLayout {
public:
    struct Hit {
        QString layerId;
        QString sourceId;
        QJsonValue identifier;
        QJsonObject properties;
    };

    // Only the layers from firstLayer up to endLayer are laid out; the others are left empty.
    static FrameLayout build(const Style& style, const Projection& projection, std::size_t firstLayer = 0,
                             std::size_t endLayer = std::numeric_limits<std::size_t>::max());

    // Topmost first: layers from the top down, and within a layer the last-drawn feature first.
    std::vector<Hit> hitsAt(QPointF point, double tolerance) const;
    // The same hits, handed to visit one by one until it returns false: the entry of each names its
    // layer and item, with a box around it.
    template <typename Visit>
    void visitHitsAt(QPointF point, double tolerance, Visit&& visit) const;
    // The same over the given layers and a grid of them (or none): only the flagged layers are looked
    // at, when flags are given (one for each layer), and the grid is to hold those.
    template <typename Visit>
    static void visitHitsAt(const std::vector<FrameLayer>& layers, const HitGrid* grid,
                            const std::vector<bool>* layerFlags, QPointF point, double tolerance,
                            Visit&& visit);
    // Whether a hit at the point, within the tolerance, reaches the item as the layer draws it.
    static bool hits(const FrameLayer& layer, const FramePrimitive& item, QPointF point, double tolerance)
    {
        return HitGrid::itemHit(layer, item, point, tolerance);
    }

    std::vector<FrameLayer> layers;

private:
    // The grid of this frame's items once it has one.
    const HitGrid* hitGrid() const;

    QSizeF m_viewport;
    // Made on the second query of the frame: a single tap looks at every item as cheaply.
    mutable std::shared_ptr<const HitGrid> m_hitGrid;
    mutable int m_queries = 0;
};

template <typename Visit>
void FrameLayout::visitHitsAt(QPointF point, double tolerance, Visit&& visit) const
{
    visitHitsAt(layers, hitGrid(), nullptr, point, tolerance, std::forward<Visit>(visit));
}

template <typename Visit>
void FrameLayout::visitHitsAt(const std::vector<FrameLayer>& layers, const HitGrid* grid,
                              const std::vector<bool>* layerFlags, QPointF point, double tolerance,
                              Visit&& visit)
{
    if (const auto cell = grid ? grid->cellAt(point, tolerance) : std::nullopt) {
        // The usual query: the cell's entries from the top, those whose box holds the point only, four
        // at a time, as the first hit is mostly among the topmost few.
        const std::uint32_t begin = grid->cellBegin(*cell);
        const float x = float(point.x()), y = float(point.y());
        for (std::uint32_t to = grid->cellEnd(*cell); to > begin;) {
            const std::uint32_t from = to - std::min<std::uint32_t>(4, to - begin);
            for (std::uint32_t mask = grid->reachMask(from, to, x, y); mask;) {
                const int bit = 31 - std::countl_zero(mask);
                mask &= ~(std::uint32_t(1) << bit);
                const HitGrid::Entry& entry = grid->entry(from + std::uint32_t(bit));
                if (grid->hits(layers, entry, point, tolerance) && !visit(entry))
                    return;
            }
            to = from;
        }
        return;
    }
    std::vector<HitGrid::Entry> scratch;
    const auto near = grid ? grid->near(point, tolerance, scratch) : std::nullopt;
    if (!near) {
        for (std::size_t l = layers.size(); l-- > 0;) {
            if (layerFlags && !(*layerFlags)[l])
                continue;
            const FrameLayer& layer = layers[l];
            for (std::size_t i = layer.items.size(); i-- > 0;)
                if (hits(layer, layer.items[i], point, tolerance) &&
                    !visit(HitGrid::Entry::unbounded(std::uint32_t(l), std::uint32_t(i))))
                    return;
        }
        return;
    }
    for (auto entry = near->rbegin(); entry != near->rend(); ++entry) {
        if (!entry->mayReach(point, tolerance))
            continue;
        if (grid->hits(layers, *entry, point, tolerance) && !visit(*entry))
            return;
    }
}

} // namespace mapkit
