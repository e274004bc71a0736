#pragma once

#include "map/home_card_height.h"

#include <QtGlobal>

namespace dashboard {

// Where the home card rests on a screen of a given height and safe-area insets. The map-controls row
// takes the first topExtraAppendingViewHeight points of the card's content, above its visible edge.
struct DashboardLayout {
    static constexpr qreal topExtraAppendingViewHeight = 120;
    static constexpr qreal searchBarHeight = 36;
    // The card's docked height on a screen at least this tall; smaller screens scale it down.
    static constexpr qreal fullDockedHeight = 367;
    static constexpr qreal referenceScreenHeight = 829;

    qreal screenHeight = 0;
    qreal safeTop = 0;
    qreal safeBottom = 0;
    // How far a stay summary wrapped onto further lines lifts the lowest rest, so that none of it is cut
    // at the bottom of the screen.
    qreal restLift = 0;

    qreal kMinDashboardVisibleHeight() const { return safeBottom + map::kHomeCardLowestHeightAboveSafeArea; }
    // The lowest position (minimize) and the one the card starts at.
    qreal maximumTopPadding() const
    {
        return screenHeight - (kMinDashboardVisibleHeight() + safeTop + topExtraAppendingViewHeight);
    }
    // Where the card rests at its lowest, lifted for a wrapped stay summary.
    qreal lowestTopPadding() const { return maximumTopPadding() - restLift; }
    qreal dockedHeight() const
    {
        return qMin(fullDockedHeight, screenHeight * (fullDockedHeight / referenceScreenHeight));
    }
    qreal middleTopPadding() const { return screenHeight - dockedHeight() - topExtraAppendingViewHeight; }
    static constexpr qreal maximizeTopPadding() { return 40 - topExtraAppendingViewHeight; }
};

} // namespace dashboard
