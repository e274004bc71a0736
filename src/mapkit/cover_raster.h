#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <cstdint>
#include <vector>

namespace mapkit {

// Where a hit surely meets something: a raster of the view in cells of 2 points, a cell marked only
// when every point of it lies where a hit within the tolerance reaches a rectangle or a disc, as
// HitGrid::rectHit and HitGrid::discHit tell. What it leaves unmarked may still be hit.
class CoverRaster {
public:
    explicit CoverRaster(QSizeF viewport);

    void addRect(const QRectF& rect, double tolerance);
    void addDisc(QPointF centre, double radius, double tolerance);
    bool covers(QPointF point) const { return covers(column(point.x()), row(point.y())); }
    // The same told by a point's column and row, for many points on few of each; -1 is outside.
    int column(double x) const { return cell(x, m_columns); }
    int row(double y) const { return cell(y, m_rows); }
    bool covers(int column, int row) const
    {
        if (column < 0 || row < 0)
            return false;
        const std::size_t c = std::size_t(column);
        return (m_bits[std::size_t(row) * m_words + c / 64] >> (c % 64)) & 1;
    }

private:
    // A power of two: a coordinate divided by it, and a cell's edge, are exact.
    static constexpr double kCell = 4;
    static constexpr double kPerCell = 1 / kCell;

    static int cell(double at, int count)
    {
        // Written so that a coordinate that is no number is outside.
        const double scaled = at * kPerCell;
        return scaled >= 0 && scaled < count ? int(scaled) : -1;
    }
    // Marks the cells that lie whole inside the closed box.
    void fill(double left, double top, double right, double bottom);

    int m_columns = 0;
    int m_rows = 0;
    std::size_t m_words = 0; // of each row
    std::vector<std::uint64_t> m_bits;
};

} // namespace mapkit
