#pragma once

#include <QList>

namespace kit {

// A vertical position in window coordinates, reported by the scroll view: `moving` goes with the
// content, `fixed` stays with the scroll view's frame.
struct Position {
    enum class PositionType { fixed, moving };

    PositionType type = PositionType::fixed;
    double y = 0;

    bool operator==(const Position&) const = default;

    // Positions gathered from a view tree, in order: the next ones are appended.
    static QList<Position> reduce(QList<Position> value, const QList<Position>& next)
    {
        value.append(next);
        return value;
    }

    // How far the content is pulled down: the first moving y minus the first fixed y (each 0 when none
    // was reported).
    static double offset(const QList<Position>& positions);
};

} // namespace kit
