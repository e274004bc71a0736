pragma ComponentBehavior: Bound
import QtQuick

// The shadow of a rounded shape of this item's size, drawn behind it: layers grown and shrunk around
// the shape's edge by up to the blur radius, whose stack gives the colour's opacity where they all
// overlap. Shader effects do not run on the software renderer, so the blur is layered.
Item {
    id: root

    required property color color
    // The corner radius of the shape.
    required property real radius
    property real blur: 2
    property real offsetX: 0
    property real offsetY: 0

    readonly property int layers: Math.max(2, Math.min(6, Math.ceil(blur * 2)))
    // Each layer's opacity, such that all of them stacked give the colour's own.
    readonly property real layerOpacity: 1 - Math.pow(1 - color.a, 1 / layers)

    Repeater {
        model: root.layers

        Rectangle {
            required property int index
            // From the blur radius outside the edge to the blur radius inside it.
            readonly property real grow: root.blur - 2 * root.blur * (index + 0.5) / root.layers

            x: root.offsetX - grow
            y: root.offsetY - grow
            width: Math.max(0, root.width + 2 * grow)
            height: Math.max(0, root.height + 2 * grow)
            radius: Math.max(0, Math.min(root.radius + grow, Math.min(width, height) / 2))
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, root.layerOpacity)
        }
    }
}
