#pragma once

#include "mapkit/frame_layer.h"

#include <QRectF>
#include <QSizeF>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace mapkit {

// The items of one frame bucketed by where a hit can reach them: a grid over the view and a margin
// around it, each cell listing, in drawing order, every item whose hit area comes within kReach points
// of the cell. A query then looks at the few items near its point rather than at all of them, and
// finds what it tests of a symbol or a circle beside the grid, in a few bytes in a row, rather than in
// the frame's items scattered over the heap.
class HitGrid {
public:
    // An item, with a box around all it can be hit at (a tolerance aside): a point beside the box
    // needs no closer look.
    struct Entry {
        std::uint32_t layer;
        std::uint32_t item;
        std::uint32_t shape; // of the grid's copies, or kNoShape
        float left, top, right, bottom;
        bool mayReach(QPointF point, double tolerance) const
        {
            return point.x() >= left - tolerance && point.x() <= right + tolerance &&
                   point.y() >= top - tolerance && point.y() <= bottom + tolerance;
        }
        friend bool operator==(const Entry& a, const Entry& b)
        {
            return a.layer == b.layer && a.item == b.item;
        }
        // An item with no box nor copy: looked at in the frame.
        static Entry unbounded(std::uint32_t layer, std::uint32_t item)
        {
            constexpr float all = std::numeric_limits<float>::infinity();
            return {layer, item, kNoShape, -all, -all, all, all};
        }
    };
    static constexpr std::uint32_t kNoShape = std::numeric_limits<std::uint32_t>::max();
    // The tolerance that one cell answers; a wider one gathers the cells around.
    static constexpr double kReach = 4;

    // The items of the flagged layers only, when flags are given (one for each layer).
    HitGrid(const std::vector<FrameLayer>& layers, QSizeF viewport,
            const std::vector<bool>* layerFlags = nullptr);

    // The one cell that answers a hit within the tolerance of the point, when one does.
    std::optional<std::size_t> cellAt(QPointF point, double tolerance) const
    {
        if (tolerance <= kReach && m_everywhere.empty() && point.x() >= m_area.left() &&
            point.x() < m_area.right() && point.y() >= m_area.top() && point.y() < m_area.bottom())
            return std::size_t(int((point.y() - m_area.top()) * kPerCell)) * std::size_t(m_columns) +
                   std::size_t(int((point.x() - m_area.left()) * kPerCell));
        return std::nullopt;
    }
    // Where a cell's entries start in entry(), and where the next cell's do.
    std::uint32_t cellBegin(std::size_t c) const { return m_starts[c]; }
    std::uint32_t cellEnd(std::size_t c) const { return m_starts[c + 1]; }
    const Entry& entry(std::uint32_t at) const { return m_entries[at]; }
    // Of the entries [from, to), at most 32, those whose box grown by kReach holds the point, as bits
    // from the lowest: a hit within kReach reaches no other. Boxes and point are compared as floats,
    // the boxes' slack being far wider than their rounding; four at a time, without a branch.
    std::uint32_t reachMask(std::uint32_t from, std::uint32_t to, float x, float y) const
    {
        std::uint32_t mask = 0;
        std::uint32_t k = from;
#if defined(__SSE2__)
        const __m128 vx = _mm_set1_ps(x), vy = _mm_set1_ps(y);
        for (; k + 4 <= to; k += 4) {
            const __m128 inX = _mm_and_ps(_mm_cmpge_ps(vx, _mm_loadu_ps(m_reachLeft.data() + k)),
                                          _mm_cmple_ps(vx, _mm_loadu_ps(m_reachRight.data() + k)));
            const __m128 inY = _mm_and_ps(_mm_cmpge_ps(vy, _mm_loadu_ps(m_reachTop.data() + k)),
                                          _mm_cmple_ps(vy, _mm_loadu_ps(m_reachBottom.data() + k)));
            mask |= std::uint32_t(_mm_movemask_ps(_mm_and_ps(inX, inY))) << (k - from);
        }
#endif
        for (; k < to; ++k)
            if (x >= m_reachLeft[k] && x <= m_reachRight[k] && y >= m_reachTop[k] && y <= m_reachBottom[k])
                mask |= std::uint32_t(1) << (k - from);
        return mask;
    }

    // Every item a hit within the tolerance of the point may reach, in drawing order (bottom first), or
    // nothing when the grid cannot tell (the point, or its tolerance, reaches past the grid): then
    // every item is to be looked at. The answer may live in scratch.
    std::optional<std::span<const Entry>> near(QPointF point, double tolerance,
                                               std::vector<Entry>& scratch) const
    {
        // The usual query, within one cell, at once.
        if (tolerance <= kReach && m_everywhere.empty() && point.x() >= m_area.left() &&
            point.x() < m_area.right() && point.y() >= m_area.top() && point.y() < m_area.bottom()) {
            const std::size_t c =
                std::size_t(int((point.y() - m_area.top()) * kPerCell)) * std::size_t(m_columns) +
                std::size_t(int((point.x() - m_area.left()) * kPerCell));
            return std::span<const Entry>(m_entries.data() + m_starts[c], m_starts[c + 1] - m_starts[c]);
        }
        return nearCells(point, tolerance, scratch);
    }
    // Whether a hit at the point reaches the entry's item, as itemHit answers.
    bool hits(const std::vector<FrameLayer>& layers, const Entry& entry, QPointF point,
              double tolerance) const
    {
        if (entry.shape == kNoShape)
            return itemHit(layers[entry.layer], layers[entry.layer].items[entry.item], point, tolerance);
        const Shape& shape = m_shapes[entry.shape];
        if (shape.disc)
            return discHit(shape.centre, shape.radius, point, tolerance);
        return (shape.iconShown && rectHit(shape.icon, point, tolerance)) ||
               (shape.textShown && rectHit(shape.text, point, tolerance));
    }

    // The points of a lattice (each of ys, row by row, with each of xs) where a hit reaches the entry's
    // item, as bits from the lowest up: what hits would answer for each, told for a symbol by its
    // columns and rows.
    template <std::size_t N>
    std::uint64_t latticeHits(const std::vector<FrameLayer>& layers, const Entry& entry,
                              const std::array<double, N>& xs, const std::array<double, N>& ys,
                              double tolerance) const
    {
        static_assert(N * N <= 64);
        const auto each = [&] {
            std::uint64_t bits = 0;
            for (std::size_t row = 0; row < N; ++row)
                for (std::size_t column = 0; column < N; ++column)
                    if (hits(layers, entry, QPointF(xs[column], ys[row]), tolerance))
                        bits |= std::uint64_t(1) << (row * N + column);
            return bits;
        };
        if (entry.shape == kNoShape || m_shapes[entry.shape].disc)
            return each();
        const Shape& shape = m_shapes[entry.shape];
        std::uint64_t bits = 0;
        for (const bool text : {false, true}) {
            if (!(text ? shape.textShown : shape.iconShown))
                continue;
            const QRectF grown =
                (text ? shape.text : shape.icon).adjusted(-tolerance, -tolerance, tolerance, tolerance);
            const double left = grown.x(), right = grown.x() + grown.width();
            const double top = grown.y(), bottom = grown.y() + grown.height();
            if (!(right > left && bottom > top))
                return each();
            // Inside a rectangle is inside its columns and its rows, tested as rectHit does.
            std::uint64_t columns = 0;
            for (std::size_t column = 0; column < N; ++column)
                columns |= std::uint64_t(!(xs[column] < left || xs[column] > right)) << column;
            for (std::size_t row = 0; row < N; ++row)
                if (!(ys[row] < top || ys[row] > bottom))
                    bits |= columns << (row * N);
        }
        return bits;
    }

    // Whether a hit at the point, within the tolerance, reaches the item as the layer draws it.
    static bool itemHit(const FrameLayer& layer, const FramePrimitive& item, QPointF point, double tolerance);
    // Inside the rings, even-odd.
    static bool insideRings(QPointF point, const std::vector<QPolygonF>& rings);
    // The tests of a symbol's rectangle and of a circle, kept here so that a symbol or a circle of the
    // grid's own copies answers as the item itself does, to the last bit.
    static bool rectHit(const QRectF& rect, QPointF point, double tolerance)
    {
        const QRectF grown = rect.adjusted(-tolerance, -tolerance, tolerance, tolerance);
        // QRectF::contains (inside or on the edge), without its call for a rectangle of some size.
        const double left = grown.x(), right = grown.x() + grown.width();
        const double top = grown.y(), bottom = grown.y() + grown.height();
        if (!(right > left && bottom > top))
            return grown.contains(point);
        // Written as its test is, so that a coordinate that is no number answers alike.
        return !(point.x() < left || point.x() > right || point.y() < top || point.y() > bottom);
    }
    static bool discHit(QPointF centre, double radius, QPointF point, double tolerance)
    {
        const QPointF d = point - centre;
        const double reach = radius + tolerance;
        // Farther along one axis is farther: no root to take.
        if (std::abs(d.x()) > reach || std::abs(d.y()) > reach)
            return false;
        return std::hypot(d.x(), d.y()) <= reach;
    }

private:
    static constexpr double kCell = 32;
    // A power of two: multiplying by it is dividing by kCell to the last bit.
    static constexpr double kPerCell = 1 / kCell;

    std::optional<std::span<const Entry>> nearCells(QPointF point, double tolerance,
                                                    std::vector<Entry>& scratch) const;

    // What a hit tests of a symbol (its rectangles shown) or a circle (its disc, stroke included).
    struct Shape {
        bool disc = false;
        bool iconShown = false;
        bool textShown = false;
        QRectF icon;
        QRectF text;
        QPointF centre;
        double radius = 0;
    };

    QRectF m_area;
    int m_columns = 1;
    int m_rows = 1;
    std::vector<std::uint32_t> m_starts; // of each cell's entries, and the end of the last
    std::vector<Entry> m_entries;
    // Each entry's box grown by kReach, side by side for a scan of a cell.
    std::vector<float> m_reachLeft, m_reachTop, m_reachRight, m_reachBottom;
    std::vector<Shape> m_shapes;
    // Items whose extent is no number: looked at for every point.
    std::vector<Entry> m_everywhere;
};

} // namespace mapkit
