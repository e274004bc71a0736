/*
 * Tells whether a box overlaps one stored earlier. Storing lists a box in every cell it spans, so
 * a query has to look only through the lists of its own cells. Both go through the same cell walk,
 * which keeps their idea of the spanned cells equal.
 */
#include "mapkit/collision_grid.h"

#include <algorithm>
#include <cmath>

namespace mapkit {

CollisionGrid::CollisionGrid(QSizeF viewport, double cellSize)
    : m_cell(cellSize)
    , m_columns(std::max(1, int(std::ceil(viewport.width() / cellSize))))
    , m_rows(std::max(1, int(std::ceil(viewport.height() / cellSize))))
    , m_cells(std::size_t(m_columns * m_rows))
{
}

template <typename F>
void CollisionGrid::forCells(const QRectF& box, F&& f) const
{
    // Clamping sends whatever lies past the view to the edge cells, so such boxes still meet. With
    // cells of 48, left 50 and right 100 give columns 1 to 2.
    const int x0 = std::clamp(int(std::floor(box.left() / m_cell)), 0, m_columns - 1);
    const int x1 = std::clamp(int(std::floor(box.right() / m_cell)), 0, m_columns - 1);
    const int y0 = std::clamp(int(std::floor(box.top() / m_cell)), 0, m_rows - 1);
    const int y1 = std::clamp(int(std::floor(box.bottom() / m_cell)), 0, m_rows - 1);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (f(std::size_t(y * m_columns + x)))
                return;
}

bool CollisionGrid::collides(const QRectF& box) const
{
    bool hit = false;
    forCells(box, [&](std::size_t cell) {
        for (const QRectF& r : m_cells[cell])
            if (r.intersects(box)) {
                hit = true;
                // True ends the walk at the first overlap.
                return true;
            }
        return false;
    });
    return hit;
}

void CollisionGrid::insert(const QRectF& box)
{
    auto& cells = const_cast<std::vector<std::vector<QRectF>>&>(m_cells);
    forCells(box, [&](std::size_t cell) {
        cells[cell].push_back(box);
        return false;
    });
}

} // namespace mapkit
