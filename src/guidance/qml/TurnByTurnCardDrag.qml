import QtQuick
import Lumra.Cards

// The guidance card's rests: pulled up, its top at fullPadding, or low, at lowPadding, from the top of
// the screen. Its top follows the finger after 20 points, up from low and down from up.
CardDrag {
    property real lowPadding: 0
    property real fullPadding: 116
    readonly property bool isUp: restIndex === 0

    rests: [fullPadding, lowPadding]
    startThreshold: 20
    follows: [CardDrag.FollowDown, CardDrag.FollowUp]

    // The card starts low and keeps to the low rest while it rests there.
    onRestsChanged: if (!isUp) placeAtRest(1)
    Component.onCompleted: if (!isUp) placeAtRest(1)
}
