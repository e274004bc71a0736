#pragma once

#include "mapkit/kd_tree.h"

#include <QPointF>
#include <QRectF>
#include <cstdint>
#include <vector>

namespace mapkit {

// Hierarchical greedy clustering of points over zoom levels. Level z holds the clusters seen at zoom
// z; the level above maxZoom holds the points themselves, so no clusters are drawn above maxZoom.
// Each level is built from the one above it: every point not yet taken gathers the untaken
// neighbours within the radius (in points at that zoom) into one cluster at their weighted centre.
class ClusterIndex {
public:
    struct Options {
        double radius = 50; // points
        int minZoom = 0;
        int maxZoom = 16;
    };

    // One drawable item of a level: a cluster, or one of the input points (pointIndex >= 0).
    struct Item {
        QPointF unit;
        int pointCount = 1;
        std::int64_t clusterId = -1;
        int pointIndex = -1;
        bool isCluster() const { return pointIndex < 0; }
    };

    ClusterIndex() = default;
    // Points in unit Mercator space.
    ClusterIndex(const std::vector<QPointF>& points, const Options& options);

    // Items of the level for this zoom whose position lies in the unit-space box.
    std::vector<Item> items(const QRectF& unitBox, double zoom) const;
    int levelFor(double zoom) const;
    const Options& options() const { return m_options; }

private:
    struct Level {
        std::vector<double> xs, ys;
        std::vector<int> counts;
        std::vector<std::int64_t> ids; // cluster id, or -1 for an input point
        std::vector<int> pointIndexes; // input point index, or -1 for a cluster
        std::vector<int> takenAt;      // the lowest zoom at which the item was folded into a cluster
        KdTree tree;
    };

    Level clusterLevel(Level& above, int zoom, std::size_t totalPoints) const;

    Options m_options;
    std::vector<Level> m_levels; // index: zoom - minZoom, up to maxZoom + 1
};

} // namespace mapkit
