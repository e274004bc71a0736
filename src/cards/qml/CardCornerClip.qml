pragma ComponentBehavior: Bound
import QtQuick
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
    // The mask lies in the scene, hidden, as a layer of its own: a mask item outside the scene, or a
    // hidden painted one without a layer, is never drawn on OpenGL, and an empty mask hides the whole card.
    layer.effect: AlphaMask {
        maskSource: mask
    }

    RoundedCorner {
        id: mask
        anchors.fill: parent
        visible: false
        layer.enabled: true
        radius: root.radius
        corners: root.corners
        color: "black"
    }

    Item {
        id: holder
        anchors.fill: parent
    }
}
