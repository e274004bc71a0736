#pragma once

#include <cstdint>
#include <vector>

namespace mapkit {

// A static two-dimensional k-d tree over points, stored flat: built once, then queried by box or by
// radius. Returns indexes into the points it was built from.
class KdTree {
public:
    KdTree() = default;
    KdTree(const std::vector<double>& xs, const std::vector<double>& ys, int nodeSize = 64);

    void range(double minX, double minY, double maxX, double maxY, std::vector<std::uint32_t>& out) const;
    void within(double x, double y, double radius, std::vector<std::uint32_t>& out) const;
    std::size_t size() const { return m_ids.size(); }

private:
    void sort(std::size_t left, std::size_t right, int axis);
    void select(std::size_t k, std::size_t left, std::size_t right, int axis);
    void swapItems(std::size_t i, std::size_t j);

    int m_nodeSize = 64;
    std::vector<std::uint32_t> m_ids;
    std::vector<double> m_coords; // x0, y0, x1, y1, ...
};

} // namespace mapkit
