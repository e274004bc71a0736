/*
 * Finds points on the plan's streets and the cheapest ways between them. The constructor turns the
 * plan into links, heights and running distances, which the queries then only read. A route takes
 * two steps: treeFrom snaps the origin to a street and spreads costs outward with Dijkstra's
 * algorithm, then wayTo snaps a target and walks the tree back from it. One tree can serve many
 * targets, and it carries its origin, snapped spot and costs so that both steps use the same ones.
 */
#include "street_graph.h"

#include "city_plan.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace sample {

namespace {

constexpr double kInfinite = std::numeric_limits<double>::infinity();
constexpr double kMetresPerDegree = 6371008.8 * M_PI / 180.0;

// Where p falls on segment a-b, on a plane around p: (fraction, metres off).
std::pair<double, double> projectOnSegment(GeoPoint p, GeoPoint a, GeoPoint b)
{
    // A degree of longitude shrinks with the cosine of the latitude, to half its length at 60
    // degrees. Taking p's latitude for the whole segment is accurate for segments near p.
    const double east = std::cos(p.lat * M_PI / 180.0) * kMetresPerDegree;
    const double ax = (a.lon - p.lon) * east, ay = (a.lat - p.lat) * kMetresPerDegree;
    const double bx = (b.lon - p.lon) * east, by = (b.lat - p.lat) * kMetresPerDegree;
    const double dx = bx - ax, dy = by - ay;
    const double length2 = dx * dx + dy * dy;
    // p is the origin of this plane. With a = (-30, 40) and b = (70, 40), t is 3000 / 10000 = 0.3
    // and p lies 40 m off. Clamping keeps the foot between a and b; a segment of no length gives 0
    // instead of a division by zero.
    const double t = length2 == 0 ? 0 : std::clamp(-(ax * dx + ay * dy) / length2, 0.0, 1.0);
    return {t, std::hypot(ax + dx * t, ay + dy * t)};
}

// Builds a path point by point, leaving out stretches too short to matter.
struct PathBuilder {
    StreetPath path;

    void add(GeoPoint p, int street)
    {
        // The first point has no stretch behind it, so its street is dropped; this keeps streets
        // one shorter than points. A skipped point adds nothing to either list, and the next
        // distance is measured from the last point kept.
        if (!path.points.isEmpty()) {
            const double meters = wire::distanceMeters(path.points.last(), p);
            if (meters < 0.05)
                return;
            path.streets.append(street);
            path.meters += meters;
        }
        path.points.append(p);
    }

    StreetPath finish(int street)
    {
        // Even a way that goes nowhere is a line of two points.
        if (path.points.size() == 1) {
            path.points.append(path.points.first());
            path.streets.append(street);
        }
        return path;
    }
};

} // namespace

StreetPath StreetPath::reversed() const
{
    StreetPath out = *this;
    std::reverse(out.points.begin(), out.points.end());
    // Stretch i lies between points i and i + 1, so reversing both lists keeps each street with
    // its stretch. The length stays the same.
    std::reverse(out.streets.begin(), out.streets.end());
    return out;
}

StreetGraph::StreetGraph(const CityPlan& plan, const std::function<double(GeoPoint)>& heightAt)
    : m_nodes(plan.nodes)
    , m_streets(plan.streets)
    , m_links(plan.nodes.size())
    , m_heightAt(heightAt)
{
    for (const GeoPoint& node : m_nodes)
        m_heights.append(heightAt(node));
    for (int s = 0; s < m_streets.size(); ++s) {
        const QList<int>& nodes = m_streets[s].nodes;
        // One entry per node, beginning with 0: stretches of 100 m and 50 m give 0, 100, 150.
        QList<double> along{0};
        for (int i = 1; i < nodes.size(); ++i) {
            const double meters = wire::distanceMeters(m_nodes[nodes[i - 1]], m_nodes[nodes[i]]);
            along.append(along.last() + meters);
            // Both directions are linked with the same length. The climb depends on the direction,
            // so it is worked out from m_heights when a link is followed.
            m_links[nodes[i - 1]].append({nodes[i], s, meters});
            m_links[nodes[i]].append({nodes[i - 1], s, meters});
        }
        m_along.append(along);
    }
}

StreetGraph::Spot StreetGraph::nearest(GeoPoint p, bool piers) const
{
    Spot best;
    // When no street qualifies, the spot keeps street -1 and this infinite distance; callers must
    // check the street before using it as an index.
    best.meters = kInfinite;
    for (int s = 0; s < m_streets.size(); ++s) {
        if (m_streets[s].pier && !piers)
            continue;
        const QList<int>& nodes = m_streets[s].nodes;
        for (int i = 0; i + 1 < nodes.size(); ++i) {
            const auto [t, off] = projectOnSegment(p, m_nodes[nodes[i]], m_nodes[nodes[i + 1]]);
            // The strict comparison keeps the first of equally near stretches, so the order of the
            // plan decides ties, for instance at a shared node.
            if (off < best.meters) {
                best = {s, i, t, wire::interpolate(m_nodes[nodes[i]], m_nodes[nodes[i + 1]], t), off};
            }
        }
    }
    return best;
}

int StreetGraph::nearestOtherStreet(GeoPoint p, const QString& name) const
{
    int best = -1;
    double bestMeters = kInfinite;
    for (int s = 0; s < m_streets.size(); ++s) {
        // Compared by name and not by index, so another entry of the same street does not count as
        // a crossing street.
        if (m_streets[s].name == name || m_streets[s].pier)
            continue;
        const QList<int>& nodes = m_streets[s].nodes;
        for (int i = 0; i + 1 < nodes.size(); ++i) {
            const double off = projectOnSegment(p, m_nodes[nodes[i]], m_nodes[nodes[i + 1]]).second;
            if (off < bestMeters) {
                bestMeters = off;
                best = s;
            }
        }
    }
    return best;
}

double StreetGraph::alongStreet(const Spot& spot) const
{
    const QList<double>& along = m_along[spot.street];
    // Needs a spot that was found (street not -1). Halfway between nodes at 100 m and 150 m gives
    // 125.
    return along[spot.segment] + (along[spot.segment + 1] - along[spot.segment]) * spot.fraction;
}

double StreetGraph::costOf(const StreetCosts& costs, int street, double meters, double climb) const
{
    // Only climbing costs; going down is free, so a way and its reverse can differ. At factor 1.5
    // and 8 per metre climbed, 200 m rising 10 m cost 300 + 80 = 380, and 300 the other way.
    // Factors must not be negative, since treeFrom relies on costs that never fall along a way.
    return meters * (m_streets[street].major ? costs.major : costs.minor) +
           costs.perMetreClimbed * std::max(0.0, climb);
}

double StreetGraph::partialCost(const StreetCosts& costs, const Spot& spot, int node) const
{
    // The climb is taken from the spot towards the node, so this serves only for leaving the
    // origin; wayTo works out the opposite direction itself.
    return costOf(costs, spot.street, wire::distanceMeters(spot.at, m_nodes[node]),
                  m_heights[node] - m_heightAt(spot.at));
}

StreetGraph::Tree StreetGraph::treeFrom(GeoPoint origin, const StreetCosts& costs) const
{
    Tree tree;
    tree.origin = origin;
    tree.costs = costs;
    tree.spot = nearest(origin, costs.piers);
    tree.cost.fill(kInfinite, m_nodes.size());
    tree.previous.fill(-1, m_nodes.size());
    tree.street.fill(-1, m_nodes.size());
    using Entry = std::pair<double, int>;
    // Smallest cost on top, and among equal costs the lower node number.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> queue;
    if (tree.spot.street < 0)
        return tree;
    const QList<int>& nodes = m_streets[tree.spot.street].nodes;
    // The origin lies inside a stretch, so the search starts from both its ends, each with the
    // cost of getting there. The walk from the origin to the street is left out, being the same
    // for every way.
    for (int node : {nodes[tree.spot.segment], nodes[tree.spot.segment + 1]}) {
        const double cost = partialCost(costs, tree.spot, node);
        if (cost < tree.cost[node]) {
            tree.cost[node] = cost;
            tree.street[node] = tree.spot.street;
            queue.push({cost, node});
        }
    }
    while (!queue.empty()) {
        const auto [cost, node] = queue.top();
        queue.pop();
        // A node is queued again when a cheaper way to it turns up; the older, dearer entry is
        // skipped here.
        if (cost > tree.cost[node])
            continue;
        for (const Link& link : m_links[node]) {
            if (m_streets[link.street].pier && !costs.piers)
                continue;
            const double next =
                cost + costOf(costs, link.street, link.meters, m_heights[link.node] - m_heights[node]);
            if (next < tree.cost[link.node]) {
                tree.cost[link.node] = next;
                tree.previous[link.node] = node;
                tree.street[link.node] = link.street;
                queue.push({next, link.node});
            }
        }
    }
    return tree;
}

StreetPath StreetGraph::wayTo(const Tree& tree, GeoPoint target) const
{
    // Uses the tree's own pier setting, so the target does not snap to a pier the search was
    // barred from.
    const Spot end = nearest(target, tree.costs.piers);
    PathBuilder builder;
    builder.add(tree.origin, tree.spot.street);
    // Without a street to use, the way is a straight line from origin to target.
    if (tree.spot.street < 0 || end.street < 0) {
        builder.add(target, end.street);
        return builder.finish(end.street);
    }
    builder.add(tree.spot.at, tree.spot.street);
    // Along one stretch there is no need to go round by a node.
    double bestCost = kInfinite;
    // Stays -1 when the direct stretch is cheapest or neither end node was reached, as an infinite
    // cost is not below kInfinite; the two spots are then joined directly.
    int bestNode = -1;
    if (end.street == tree.spot.street && end.segment == tree.spot.segment) {
        bestCost = costOf(tree.costs, end.street, wire::distanceMeters(tree.spot.at, end.at),
                          m_heightAt(end.at) - m_heightAt(tree.spot.at));
    }
    const QList<int>& nodes = m_streets[end.street].nodes;
    // The target's stretch can be entered from either end, so the cost to each node plus the
    // remaining part decides.
    for (int node : {nodes[end.segment], nodes[end.segment + 1]}) {
        const double cost =
            tree.cost[node] + costOf(tree.costs, end.street, wire::distanceMeters(m_nodes[node], end.at),
                                     m_heightAt(end.at) - m_heights[node]);
        if (cost < bestCost) {
            bestCost = cost;
            bestNode = node;
        }
    }
    if (bestNode >= 0) {
        QList<int> chain;
        // The previous links lead from the target back to the origin, hence the prepending. The
        // chain ends at a node reached straight from the origin's spot, whose previous is -1.
        for (int node = bestNode; node >= 0; node = tree.previous[node])
            chain.prepend(node);
        for (int node : chain)
            builder.add(m_nodes[node], tree.street[node]);
    }
    builder.add(end.at, end.street);
    builder.add(target, end.street);
    return builder.finish(end.street);
}

} // namespace sample
