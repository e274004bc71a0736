#pragma once

#include <QRectF>
#include <QSizeF>
#include <vector>

namespace mapkit {

// Boxes already taken by placed symbols, bucketed in a coarse grid over the view.
class CollisionGrid {
public:
    explicit CollisionGrid(QSizeF viewport, double cellSize = 48);

    bool collides(const QRectF& box) const;
    void insert(const QRectF& box);

private:
    template <typename F>
    void forCells(const QRectF& box, F&& f) const;

    double m_cell;
    int m_columns;
    int m_rows;
    std::vector<std::vector<QRectF>> m_cells;
};

} // namespace mapkit
