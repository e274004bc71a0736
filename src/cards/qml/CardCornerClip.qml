pragma ComponentBehavior: Bound
import QtQuick
import Qt5Compat.GraphicalEffects
import Lumra.Kit

// Clips its children to its rectangle with the chosen corners rounded. The software scene graph clips
// to rectangles only and runs no shader effects: there the corners stay square.
Item {
    id: root

    property real radius: 20
    property int corners: RoundedCorner.TopLeft | RoundedCorner.TopRight
    default property alias content: holder.data

    readonly property bool roundsCorners: GraphicsInfo.api !== GraphicsInfo.Software && root.radius > 0

    clip: true
    layer.enabled: root.roundsCorners
    layer.effect: OpacityMask {
        maskSource: RoundedCorner {
            width: root.width
            height: root.height
            radius: root.radius
            corners: root.corners
            color: "black"
        }
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
