import QtQuick
import Lumra.Cards

// The journey details card's rests, from the top: full screen, normal and minimized (viewMode numbers
// them so). The finger holds the card just below its top strip; the card follows it only from full
// screen, down once past the strip, and from minimized, up; a finger below the screen is not followed.
CardDrag {
    enum ViewMode { FullScreen, Normal, Minimized }

    property real topPaddingForFullScreen: 0
    property real topPaddingForNormal: 0
    property real topPaddingForMinimized: 0
    property real topExtraAppendingViewHeight: 0
    // The height of the main screen.
    property real screenHeight: 0

    // Minimized until the card is first placed.
    readonly property int viewMode: restIndex < 0 ? JourneyExpandableCardDrag.Minimized : restIndex
    // Whether more than the summary shows.
    readonly property bool isExpanded: viewMode !== JourneyExpandableCardDrag.Minimized

    rests: [topPaddingForFullScreen, topPaddingForNormal, topPaddingForMinimized]
    follows: [CardDrag.FollowDown, CardDrag.FollowNone, CardDrag.FollowUp]
    followsAfter: [topExtraAppendingViewHeight, 0, 0]
    grabOffset: topExtraAppendingViewHeight
    followLimit: screenHeight

    // A request from outside: true shows the map (minimized), false covers it (full screen).
    function showMap(show: bool) {
        goToRest(show ? JourneyExpandableCardDrag.Minimized : JourneyExpandableCardDrag.FullScreen)
    }
}
