#include "mapkit/cover_raster.h"

#include <algorithm>
#include <cmath>

namespace mapkit {

CoverRaster::CoverRaster(QSizeF viewport)
    : m_columns(std::max(0, int(std::floor(viewport.width() * kPerCell)) + 1))
    , m_rows(std::max(0, int(std::floor(viewport.height() * kPerCell)) + 1))
    , m_words((std::size_t(m_columns) + 63) / 64)
    , m_bits(m_words * std::size_t(m_rows), 0)
{
}

void CoverRaster::addRect(const QRectF& rect, double tolerance)
{
    // The edges as rectHit works them out, so that a marked cell holds only points it counts in.
    const QRectF grown = rect.adjusted(-tolerance, -tolerance, tolerance, tolerance);
    const double left = grown.x(), right = grown.x() + grown.width();
    const double top = grown.y(), bottom = grown.y() + grown.height();
    if (right > left && bottom > top)
        fill(left, top, right, bottom);
}

void CoverRaster::addDisc(QPointF centre, double radius, double tolerance)
{
    // The square inside the disc, drawn in a little further than rounding can reach.
    const double half = (radius + tolerance) * 0.7071;
    if (half > 0)
        fill(centre.x() - half, centre.y() - half, centre.x() + half, centre.y() + half);
}

void CoverRaster::fill(double left, double top, double right, double bottom)
{
    // Written so that a box with an edge that is no number marks nothing.
    if (!(left <= right && top <= bottom))
        return;
    // Cell c spans [c, c + 1) cells: whole inside when its low edge is at or past the box's low one
    // and its high edge at or before the box's high one. Clamped as numbers, before any int; rounded
    // by hand, as a call to round costs more than the rest.
    const auto low = [](double edge, int count) {
        const double at = edge * kPerCell;
        if (!(at > 0))
            return 0;
        if (at >= count)
            return count;
        const int whole = int(at);
        return whole < at ? whole + 1 : whole;
    };
    const auto high = [](double edge, int count) {
        const double at = edge * kPerCell;
        return at >= count ? count - 1 : at < 1 ? -1 : int(at) - 1;
    };
    const int c0 = low(left, m_columns), c1 = high(right, m_columns);
    const int r0 = low(top, m_rows), r1 = high(bottom, m_rows);
    if (c0 > c1 || r0 > r1)
        return;
    const std::size_t first = std::size_t(c0), last = std::size_t(c1);
    const std::size_t firstWord = first / 64, lastWord = last / 64;
    // The bits from the first column on in its word, and up to the last in its.
    const std::uint64_t all = ~std::uint64_t(0);
    const std::uint64_t from = all << (first % 64), upTo = all >> (63 - last % 64);
    std::uint64_t* words = m_bits.data() + std::size_t(r0) * m_words;
    for (std::size_t row = std::size_t(r0); row <= std::size_t(r1); ++row, words += m_words) {
        if (firstWord == lastWord) {
            words[firstWord] |= from & upTo;
            continue;
        }
        words[firstWord] |= from;
        for (std::size_t w = firstWord + 1; w < lastWord; ++w)
            words[w] = all;
        words[lastWord] |= upTo;
    }
}

} // namespace mapkit
