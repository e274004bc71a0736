/*
 * Precomputes point clusters for every zoom in the range, so that a query only has to pick a level
 * and search its tree. The constructor fills the last level with the input points, then works down
 * from maxZoom, each level merging the items of the one above. Weights carry over, so a cluster's
 * count is the number of input points under it. After construction the levels are only read.
 */
#include "mapkit/cluster_index.h"

#include "mapkit/map_types.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace mapkit {

ClusterIndex::ClusterIndex(const std::vector<QPointF>& points, const Options& options)
    : m_options(options)
{
    m_options.maxZoom = std::max(m_options.maxZoom, m_options.minZoom);
    // One level per zoom plus one for the bare points: zooms 0 to 16 need 18. Sizing the vector
    // now also keeps the reference to the level above valid while lower ones are filled.
    const int levels = m_options.maxZoom - m_options.minZoom + 2;
    m_levels.resize(levels);

    Level& top = m_levels.back();
    const std::size_t n = points.size();
    top.xs.reserve(n);
    top.ys.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        top.xs.push_back(points[i].x());
        top.ys.push_back(points[i].y());
    }
    top.counts.assign(n, 1);
    top.ids.assign(n, -1);
    top.pointIndexes.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        top.pointIndexes[i] = int(i);
    // INT_MAX stands for not yet taken, as it exceeds any zoom compared with it.
    top.takenAt.assign(n, INT_MAX);
    top.tree = KdTree(top.xs, top.ys);

    for (int z = m_options.maxZoom; z >= m_options.minZoom; --z) {
        Level& above = m_levels[z - m_options.minZoom + 1];
        Level level = clusterLevel(above, z, n);
        level.tree = KdTree(level.xs, level.ys);
        m_levels[z - m_options.minZoom] = std::move(level);
    }
}

// Goes through the items in order, so an earlier item claims a neighbour that a later one could
// also reach. Claims are written to the level above, which is why it is not const. A new cluster's
// id combines index, zoom and point total: index 3 at zoom 4 with 100 points gives 96 + 5 + 100 =
// 201.
ClusterIndex::Level ClusterIndex::clusterLevel(Level& above, int zoom, std::size_t totalPoints) const
{
    Level out;
    // Converts the radius from points to unit space; it doubles with each zoom level down, so
    // clusters grow as the map zooms out.
    const double r = m_options.radius / (kTileSize * std::exp2(zoom));
    const std::size_t n = above.xs.size();
    out.xs.reserve(n);
    out.ys.reserve(n);
    std::vector<std::uint32_t> neighbours;
    for (std::size_t i = 0; i < n; ++i) {
        if (above.takenAt[i] <= zoom)
            continue;
        // Marked before the search, so the item is not counted twice if it turns up among its own
        // neighbours.
        above.takenAt[i] = zoom;
        const double x = above.xs[i], y = above.ys[i];
        neighbours.clear();
        above.tree.within(x, y, r, neighbours);
        int count = above.counts[i];
        double wx = x * count, wy = y * count;
        for (std::uint32_t j : neighbours) {
            if (above.takenAt[j] <= zoom)
                continue;
            above.takenAt[j] = zoom;
            const int c = above.counts[j];
            wx += above.xs[j] * c;
            wy += above.ys[j] * c;
            count += c;
        }
        // An unchanged count means no neighbour joined, so the item passes down with its id and
        // point index intact.
        if (count == above.counts[i]) {
            out.xs.push_back(x);
            out.ys.push_back(y);
            out.counts.push_back(count);
            out.ids.push_back(above.ids[i]);
            out.pointIndexes.push_back(above.pointIndexes[i]);
        } else {
            // The centre is weighted by count: 3 points at 0.2 and 1 at 0.6 give 1.2 / 4 = 0.3.
            out.xs.push_back(wx / count);
            out.ys.push_back(wy / count);
            out.counts.push_back(count);
            // Unique across levels: the item's index, the level and the number of input points.
            out.ids.push_back((std::int64_t(i) << 5) + (zoom + 1) + std::int64_t(totalPoints));
            out.pointIndexes.push_back(-1);
        }
        out.takenAt.push_back(INT_MAX);
    }
    return out;
}

int ClusterIndex::levelFor(double zoom) const
{
    // With a maxZoom of 16, zoom 16.7 still shows the clusters of level 16, and 17 or more shows
    // the bare points.
    const int z = int(std::floor(zoom));
    return std::clamp(z, m_options.minZoom, m_options.maxZoom + 1);
}

std::vector<ClusterIndex::Item> ClusterIndex::items(const QRectF& box, double zoom) const
{
    std::vector<Item> out;
    // A default-constructed index has no levels to look in.
    if (m_levels.empty())
        return out;
    const Level& level = m_levels[levelFor(zoom) - m_options.minZoom];
    std::vector<std::uint32_t> hits;
    level.tree.range(box.left(), box.top(), box.right(), box.bottom(), hits);
    std::sort(hits.begin(), hits.end()); // keep the data's order for drawing
    out.reserve(hits.size());
    for (std::uint32_t i : hits)
        out.push_back(
            {QPointF(level.xs[i], level.ys[i]), level.counts[i], level.ids[i], level.pointIndexes[i]});
    return out;
}

} // namespace mapkit
