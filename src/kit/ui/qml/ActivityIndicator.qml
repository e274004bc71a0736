pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// A spinner of eight spokes. Its style and colour are taken once, when it is made; it spins while
// isAnimating is true and, unless hidesWhenStopped is false, is hidden while it does not.
Item {
    id: root

    enum Style { Medium, Large }

    required property bool isAnimating
    property int style: ActivityIndicator.Medium
    property color color: Theme.colors.gray
    property bool hidesWhenStopped: true

    readonly property bool animating: spin.running
    property int shownStyle: ActivityIndicator.Medium
    property color shownColor: "transparent"

    implicitWidth: shownStyle === ActivityIndicator.Large ? 37 : 20
    implicitHeight: implicitWidth
    width: implicitWidth
    height: implicitHeight
    visible: isAnimating || !hidesWhenStopped

    Component.onCompleted: {
        shownStyle = style
        shownColor = color
    }

    Item {
        id: spokes
        anchors.fill: parent

        Repeater {
            model: 8
            Rectangle {
                required property int index
                width: Math.max(2, root.width / 9)
                height: root.height * 0.28
                radius: width / 2
                x: (root.width - width) / 2
                y: 0
                color: root.shownColor
                opacity: 1 - index * 0.1
                transform: Rotation {
                    origin.x: width / 2
                    origin.y: root.height / 2
                    angle: -index * 45
                }
            }
        }

        RotationAnimation on rotation {
            id: spin
            from: 0
            to: 360
            duration: 1000
            loops: Animation.Infinite
            running: root.isAnimating
        }
    }
}
