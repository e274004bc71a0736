/*
 * Answers which drawn items a point may hit without testing them all. The constructor turns each
 * item into boxes, lists it in the cells those boxes come near, and then packs the lists into one
 * array ordered by cell, with m_starts marking where each begins. A query finds its cell from the
 * point; nearCells serves the wider ones by merging several cells with the items that have no
 * usable box. The grid only narrows the choice: itemHit, or the same tests on the grid's copies,
 * decides. The boxes must therefore never be smaller than what those tests accept.
 */
#include "mapkit/hit_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace mapkit {

namespace {

// Past the view, where a tap with a wide tolerance may still reach.
constexpr double kMargin = 64;
// Room for rounding: an item listed in a cell it does not reach costs a test, one left out a hit.
constexpr double kSlack = 1;

// Sides rather than a size, so that boxes are grown and joined side by side. One side that is
// infinite or no number makes the whole box not finite.
struct Box {
    double left, top, right, bottom;
    bool finite() const
    {
        return std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom);
    }
};

// A box that is no number: its item is looked at for every point.
constexpr Box kNoNumber{std::numeric_limits<double>::quiet_NaN(), 0, 0, 0};

Box around(QPointF a, QPointF b, double reach)
{
    return {std::min(a.x(), b.x()) - reach, std::min(a.y(), b.y()) - reach, std::max(a.x(), b.x()) + reach,
            std::max(a.y(), b.y()) + reach};
}

Box around(const QRectF& rect, double reach)
{
    // A rectangle of negative width or height has its sides swapped here; otherwise growing it by
    // reach would shrink it.
    const QRectF r = rect.normalized();
    return {r.left() - reach, r.top() - reach, r.right() + reach, r.bottom() + reach};
}

// Calls add with each box that together cover everywhere a hit with no tolerance reaches the item.
template <typename Add>
void hitBoxes(LayerType type, const FramePrimitive& item, Add&& add)
{
    switch (type) {
    case LayerType::Background:
        return;
    case LayerType::Fill:
        // Inside a ring's outline only: inside its box.
        for (const QPolygonF& ring : item.paths) {
            if (ring.isEmpty())
                continue;
            // A point inside by the even-odd rule is inside at least one ring, so a box for each
            // ring is enough and the space between distant rings stays free.
            Box box{ring[0].x(), ring[0].y(), ring[0].x(), ring[0].y()};
            bool finite = true;
            for (const QPointF& p : ring) {
                // This must be noted apart from the box: std::min and std::max pass over a later
                // coordinate that is no number, and the box would look finite.
                finite = finite && std::isfinite(p.x() + p.y());
                box.left = std::min(box.left, p.x());
                box.top = std::min(box.top, p.y());
                box.right = std::max(box.right, p.x());
                box.bottom = std::max(box.bottom, p.y());
            }
            add(finite ? Box{box.left - kSlack, box.top - kSlack, box.right + kSlack, box.bottom + kSlack}
                       : kNoNumber);
        }
        return;
    case LayerType::Line:
        // Segment by segment: a long street crossing the view is near few cells.
        for (const QPolygonF& line : item.paths)
            for (qsizetype i = 1; i < line.size(); ++i) {
                // A line of fewer than two points has no segment, gets no box and so is not
                // listed, just as itemHit finds nothing to test in it.
                const QPointF& a = line[i - 1];
                const QPointF& b = line[i];
                const bool finite = std::isfinite(a.x() + a.y() + b.x() + b.y());
                add(finite ? around(a, b, item.width / 2 + kSlack) : kNoNumber);
            }
        return;
    case LayerType::Circle:
        add(around(item.point, item.point, item.radius + item.strokeWidth + kSlack));
        return;
    case LayerType::Symbol:
    case LayerType::LocationIndicator:
        if (item.iconShown)
            add(around(item.iconRect, kSlack));
        if (item.textShown)
            add(around(item.textRect, kSlack));
        return;
    }
}

// The nearest point is held between the ends: for the segment (0, 0) to (10, 0) and the point (13,
// 4), t is 1.3, clamped to 1, and the distance is 5. A segment of no length is measured from a.
double distanceToSegment(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a;
    const double len2 = QPointF::dotProduct(ab, ab);
    double t = len2 > 0 ? QPointF::dotProduct(p - a, ab) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF d = p - (a + ab * t);
    return std::hypot(d.x(), d.y());
}

// Entry's equality compares the same two numbers, so after sorting by this, copies of an item lie
// side by side for std::unique.
bool byDrawingOrder(const HitGrid::Entry& a, const HitGrid::Entry& b)
{
    return a.layer != b.layer ? a.layer < b.layer : a.item < b.item;
}

} // namespace

// A view of 400 by 300 gives an area of 528 by 428 with its margins, hence 17 columns and 14 rows.
// The last ones may stick out past the area, and an empty view still has a cell.
HitGrid::HitGrid(const std::vector<FrameLayer>& layers, QSizeF viewport, const std::vector<bool>* layerFlags)
    : m_area(-kMargin, -kMargin, viewport.width() + 2 * kMargin, viewport.height() + 2 * kMargin)
    , m_columns(std::max(1, int(std::ceil(m_area.width() / kCell))))
    , m_rows(std::max(1, int(std::ceil(m_area.height() / kCell))))
{
    const std::size_t cells = std::size_t(m_columns) * std::size_t(m_rows);
    // Each item once per cell, however many of its boxes reach the cell: the last item a cell took.
    std::vector<std::uint32_t> taken(cells, std::numeric_limits<std::uint32_t>::max());
    std::vector<std::pair<std::uint32_t, Entry>> placed; // cell and item, in drawing order
    std::vector<Box> boxes;
    // Boxes are kept as floats within the grid and a point beyond it, which every query point is.
    const auto bound = [](double at, double low, double high) {
        // Clamping keeps the numbers small enough that rounding to float stays well below the
        // slack. With the area's right side at 464, an item reaching to 100000 is kept as 466,
        // still beyond every point a cell answers for.
        return float(std::clamp(at, low - 2 * kSlack, high + 2 * kSlack));
    };
    std::uint32_t serial = 0;
    for (std::size_t l = 0; l < layers.size(); ++l) {
        if (layerFlags && !(*layerFlags)[l])
            continue;
        const FrameLayer& layer = layers[l];
        for (std::size_t i = 0; i < layer.items.size(); ++i, ++serial) {
            boxes.clear();
            hitBoxes(layer.type, layer.items[i], [&](const Box& box) { boxes.push_back(box); });
            if (boxes.empty())
                continue;
            Entry entry{std::uint32_t(l), std::uint32_t(i), kNoShape, 0, 0, 0, 0};
            // One such box takes the whole item out of the cells. While m_everywhere holds
            // anything, queries can't be answered from a single cell and go through nearCells.
            if (!std::all_of(boxes.begin(), boxes.end(), [](const Box& b) { return b.finite(); })) {
                m_everywhere.push_back(Entry::unbounded(entry.layer, entry.item));
                continue;
            }
            const FramePrimitive& item = layer.items[i];
            if (layer.type == LayerType::Symbol || layer.type == LayerType::LocationIndicator) {
                // The copy must hold just what itemHit reads for this type, since HitGrid::hits
                // tests it in place of the frame's item. Fills and lines keep kNoShape and are
                // tested in the frame.
                entry.shape = std::uint32_t(m_shapes.size());
                m_shapes.push_back(
                    {false, item.iconShown, item.textShown, item.iconRect, item.textRect, {}, 0});
            } else if (layer.type == LayerType::Circle) {
                entry.shape = std::uint32_t(m_shapes.size());
                m_shapes.push_back({true, false, false, {}, {}, item.point, item.radius + item.strokeWidth});
            }
            // The entry carries one box around all of the item, while the cells below are chosen
            // box by box. A diagonal line thus has a large box but is listed only near its
            // segments.
            Box all = boxes[0];
            for (const Box& b : boxes)
                all = {std::min(all.left, b.left), std::min(all.top, b.top), std::max(all.right, b.right),
                       std::max(all.bottom, b.bottom)};
            entry.left = bound(all.left, m_area.left(), m_area.right());
            entry.right = bound(all.right, m_area.left(), m_area.right());
            entry.top = bound(all.top, m_area.top(), m_area.bottom());
            entry.bottom = bound(all.bottom, m_area.top(), m_area.bottom());
            for (const Box& raw : boxes) {
                // Growing by kReach here is what lets a single cell answer for any tolerance up to
                // kReach, even for a point at the cell's edge.
                const Box box{raw.left - kReach, raw.top - kReach, raw.right + kReach, raw.bottom + kReach};
                // Without this, clamping would list items far outside the area in the cells along
                // its border.
                if (box.right < m_area.left() || box.left > m_area.right() || box.bottom < m_area.top() ||
                    box.top > m_area.bottom())
                    continue;
                // Clamped as numbers first: a box far off the view would overflow an int.
                const auto cell = [](double at, double origin, int count) {
                    // With the origin at -64, a side at 0 is 64 / 32, column 2; one at 100000 ends
                    // in the last column.
                    return int(std::clamp(std::floor((at - origin) * kPerCell), 0.0, double(count - 1)));
                };
                const int x0 = cell(box.left, m_area.left(), m_columns);
                const int x1 = cell(box.right, m_area.left(), m_columns);
                const int y0 = cell(box.top, m_area.top(), m_rows);
                const int y1 = cell(box.bottom, m_area.top(), m_rows);
                for (int y = y0; y <= y1; ++y)
                    for (int x = x0; x <= x1; ++x) {
                        const std::size_t c = std::size_t(y) * std::size_t(m_columns) + std::size_t(x);
                        // Neighbouring segments often share a cell. The serial rises with each
                        // item looked at, so an equal number means that this same item is already
                        // there.
                        if (taken[c] == serial)
                            continue;
                        taken[c] = serial;
                        placed.emplace_back(std::uint32_t(c), entry);
                    }
            }
        }
    }
    // Bucketed by cell, keeping the drawing order within each.
    m_starts.assign(cells + 1, 0);
    // Counts go one place up, so that the running sum leaves each cell's start in its own place:
    // counts of 2, 0 and 1 become 0, 2, 2, 3. An empty cell starts where the next one does.
    for (const auto& [c, entry] : placed)
        ++m_starts[c + 1];
    for (std::size_t c = 0; c < cells; ++c)
        m_starts[c + 1] += m_starts[c];
    m_entries.resize(placed.size(), Entry{0, 0, kNoShape, 0, 0, 0, 0});
    // A copy to advance while filling, as m_starts itself must stay as it is for queries.
    std::vector<std::uint32_t> next(m_starts.begin(), m_starts.end() - 1);
    m_reachLeft.resize(placed.size());
    m_reachTop.resize(placed.size());
    m_reachRight.resize(placed.size());
    m_reachBottom.resize(placed.size());
    for (const auto& [c, entry] : placed) {
        const std::uint32_t at = next[c]++;
        m_entries[at] = entry;
        // Same position as in m_entries, which lets a bit of reachMask be traced back to its
        // entry.
        m_reachLeft[at] = float(entry.left - kReach);
        m_reachTop[at] = float(entry.top - kReach);
        m_reachRight[at] = float(entry.right + kReach);
        m_reachBottom[at] = float(entry.bottom + kReach);
    }
}

std::optional<std::span<const HitGrid::Entry>> HitGrid::nearCells(QPointF point, double tolerance,
                                                                  std::vector<Entry>& scratch) const
{
    // Past kReach the cells around are gathered, as far as the tolerance goes past it.
    const double beyond = std::max(0.0, tolerance - kReach);
    const double left = point.x() - beyond, right = point.x() + beyond;
    const double top = point.y() - beyond, bottom = point.y() + beyond;
    // Written so that a point that is no number is not inside.
    if (!(left >= m_area.left() && right < m_area.right() && top >= m_area.top() && bottom < m_area.bottom()))
        return std::nullopt;
    // The check above rules out negative values, so cutting off the fraction rounds down, and the
    // cells exist. At x = 30 with a tolerance of 10, beyond is 6 and the span 24 to 36 covers
    // columns 2 and 3.
    const int x0 = int((left - m_area.left()) * kPerCell), x1 = int((right - m_area.left()) * kPerCell);
    const int y0 = int((top - m_area.top()) * kPerCell), y1 = int((bottom - m_area.top()) * kPerCell);
    auto cell = [&](int x, int y) {
        const std::size_t c = std::size_t(y) * std::size_t(m_columns) + std::size_t(x);
        return std::span<const Entry>(m_entries.data() + m_starts[c], m_starts[c + 1] - m_starts[c]);
    };
    // This span leads into the grid itself and leaves scratch untouched; the one returned at the
    // end lasts only while scratch is unchanged.
    if (x0 == x1 && y0 == y1 && m_everywhere.empty())
        return cell(x0, y0);
    scratch.assign(m_everywhere.begin(), m_everywhere.end());
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const auto entries = cell(x, y);
            scratch.insert(scratch.end(), entries.begin(), entries.end());
        }
    // An item may come from several cells, and those from m_everywhere were put in front. Sorting
    // restores the drawing order and brings repeats together.
    std::sort(scratch.begin(), scratch.end(), byDrawingOrder);
    scratch.erase(std::unique(scratch.begin(), scratch.end()), scratch.end());
    return std::span<const Entry>(scratch);
}

bool HitGrid::itemHit(const FrameLayer& layer, const FramePrimitive& item, QPointF p, double tol)
{
    switch (layer.type) {
    case LayerType::Background:
        return false;
    case LayerType::Fill:
        // The tolerance plays no part for a fill, which is why hitBoxes need not allow for one.
        return insideRings(p, item.paths);
    case LayerType::Line:
        for (const QPolygonF& line : item.paths)
            for (qsizetype i = 1; i < line.size(); ++i)
                if (distanceToSegment(p, line[i - 1], line[i]) <= item.width / 2 + tol)
                    return true;
        return false;
    case LayerType::Circle:
        return discHit(item.point, item.radius + item.strokeWidth, p, tol);
    case LayerType::Symbol:
    case LayerType::LocationIndicator:
        return (item.iconShown && rectHit(item.iconRect, p, tol)) ||
               (item.textShown && rectHit(item.textRect, p, tol));
    }
    return false;
}

// Counts the edges crossed going right from the point; an odd count is inside. With a square from
// 0 to 10 and a hole from 4 to 6, (5, 5) crosses at 6 and 10 and is outside, while (2, 5) crosses
// three times and is inside.
bool HitGrid::insideRings(QPointF p, const std::vector<QPolygonF>& rings)
{
    bool inside = false;
    for (const QPolygonF& ring : rings) {
        const qsizetype n = ring.size();
        for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
            const QPointF& a = ring[i];
            const QPointF& b = ring[j];
            // Comparing with > on both ends counts a vertex level with the point once where the
            // outline passes through, and skips level edges, so the division is never by zero.
            if ((a.y() > p.y()) != (b.y() > p.y()) &&
                p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
                inside = !inside;
        }
    }
    return inside;
}

} // namespace mapkit
