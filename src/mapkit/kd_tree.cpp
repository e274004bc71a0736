/*
 * Builds a k-d tree in place over two arrays, ids and interleaved coordinates, and answers box and
 * radius queries from it. The constructor copies the points, and sort splits them around medians,
 * alternating x and y. No child links are stored: range and within find the splits again by
 * repeating sort's midpoint and leaf size, so all three must agree on both. Each query walks an
 * explicit stack and appends its hits to the caller's vector without clearing it.
 */
#include "mapkit/kd_tree.h"

#include <cmath>
#include <utility>

namespace mapkit {

// ys must hold at least as many values as xs, since both are read up to the length of xs. An id is
// the point's position in the input.
KdTree::KdTree(const std::vector<double>& xs, const std::vector<double>& ys, int nodeSize)
    : m_nodeSize(nodeSize)
{
    const std::size_t n = xs.size();
    m_ids.resize(n);
    m_coords.resize(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        m_ids[i] = std::uint32_t(i);
        m_coords[2 * i] = xs[i];
        m_coords[2 * i + 1] = ys[i];
    }
    // With no points, n - 1 would wrap round to the largest size_t.
    if (n > 0)
        sort(0, n - 1, 0);
}

void KdTree::swapItems(std::size_t i, std::size_t j)
{
    std::swap(m_ids[i], m_ids[j]);
    std::swap(m_coords[2 * i], m_coords[2 * j]);
    std::swap(m_coords[2 * i + 1], m_coords[2 * j + 1]);
}

// The middle item becomes the split and stays there; the halves are then sorted along the other
// axis. With 200 points and a node size of 64, items 0 to 199 split at 99, 0 to 98 split at 49,
// and 0 to 48 stays unsorted as a leaf.
void KdTree::sort(std::size_t left, std::size_t right, int axis)
{
    if (right - left <= std::size_t(m_nodeSize))
        return;
    const std::size_t m = (left + right) >> 1;
    select(m, left, right, axis);
    sort(left, m - 1, 1 - axis);
    sort(m + 1, right, 1 - axis);
}

// Floyd-Rivest selection: puts the k-th smallest along the axis at k, smaller ones before it.
void KdTree::select(std::size_t k, std::size_t left, std::size_t right, int axis)
{
    while (right > left) {
        // In a long range the k-th item is first sought in a narrower window around k, so that the
        // pivot taken from k below is already a close one.
        if (right - left > 600) {
            const double n = double(right - left + 1);
            const double m = double(k - left + 1);
            const double z = std::log(n);
            const double s = 0.5 * std::exp(2 * z / 3);
            const double sd = 0.5 * std::sqrt(z * s * (n - s) / n) * (m - n / 2 < 0 ? -1 : 1);
            const double newLeft = std::max(double(left), std::floor(double(k) - m * s / n + sd));
            const double newRight = std::min(double(right), std::floor(double(k) + (n - m) * s / n + sd));
            select(k, std::size_t(newLeft), std::size_t(newRight), axis);
        }
        const double t = m_coords[2 * k + axis];
        std::size_t i = left;
        std::size_t j = right;
        swapItems(left, k);
        if (m_coords[2 * right + axis] > t)
            swapItems(left, right);
        while (i < j) {
            swapItems(i, j);
            ++i;
            --j;
            while (m_coords[2 * i + axis] < t)
                ++i;
            while (m_coords[2 * j + axis] > t)
                --j;
        }
        if (m_coords[2 * left + axis] == t) {
            swapItems(left, j);
        } else {
            ++j;
            swapItems(j, right);
        }
        if (j <= k)
            left = j + 1;
        if (k <= j) {
            // Here k is 0 as well and in its place; j - 1 would wrap.
            if (j == 0)
                break;
            right = j - 1;
        }
    }
}

void KdTree::range(double minX, double minY, double maxX, double maxY, std::vector<std::uint32_t>& out) const
{
    if (m_ids.empty())
        return;
    struct Frame {
        std::size_t left, right;
        int axis;
    };
    std::vector<Frame> stack{{0, m_ids.size() - 1, 0}};
    while (!stack.empty()) {
        const Frame f = stack.back();
        stack.pop_back();
        if (f.right - f.left <= std::size_t(m_nodeSize)) {
            for (std::size_t i = f.left; i <= f.right; ++i) {
                const double x = m_coords[2 * i], y = m_coords[2 * i + 1];
                if (x >= minX && x <= maxX && y >= minY && y <= maxY)
                    out.push_back(m_ids[i]);
            }
            continue;
        }
        const std::size_t m = (f.left + f.right) >> 1;
        const double x = m_coords[2 * m], y = m_coords[2 * m + 1];
        if (x >= minX && x <= maxX && y >= minY && y <= maxY)
            out.push_back(m_ids[m]);
        const double v = f.axis == 0 ? x : y;
        const double lo = f.axis == 0 ? minX : minY;
        const double hi = f.axis == 0 ? maxX : maxY;
        // Both comparisons admit equality, because items equal to the split value may lie on
        // either side of it.
        if (lo <= v && m > f.left)
            stack.push_back({f.left, m - 1, 1 - f.axis});
        if (hi >= v)
            stack.push_back({m + 1, f.right, 1 - f.axis});
    }
}

void KdTree::within(double qx, double qy, double r, std::vector<std::uint32_t>& out) const
{
    if (m_ids.empty())
        return;
    const double r2 = r * r;
    struct Frame {
        std::size_t left, right;
        int axis;
    };
    std::vector<Frame> stack{{0, m_ids.size() - 1, 0}};
    auto inside = [&](std::size_t i) {
        const double dx = m_coords[2 * i] - qx, dy = m_coords[2 * i + 1] - qy;
        return dx * dx + dy * dy <= r2;
    };
    while (!stack.empty()) {
        const Frame f = stack.back();
        stack.pop_back();
        if (f.right - f.left <= std::size_t(m_nodeSize)) {
            for (std::size_t i = f.left; i <= f.right; ++i)
                if (inside(i))
                    out.push_back(m_ids[i]);
            continue;
        }
        const std::size_t m = (f.left + f.right) >> 1;
        if (inside(m))
            out.push_back(m_ids[m]);
        const double v = m_coords[2 * m + f.axis];
        const double q = f.axis == 0 ? qx : qy;
        // The circle spans q - r to q + r along the split axis: with q 10, r 3 and a split at 14,
        // only the left half is visited.
        if (q - r <= v && m > f.left)
            stack.push_back({f.left, m - 1, 1 - f.axis});
        if (q + r >= v)
            stack.push_back({m + 1, f.right, 1 - f.axis});
    }
}

} // namespace mapkit
