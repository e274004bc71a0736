pragma ComponentBehavior: Bound
import QtQuick

// The placeholder of loading content: a dimmed copy of the content with a bright diagonal band that
// sweeps across it, from one width before to one width past the view, every 2 seconds. The content
// and the copy's opacity are taken once, when the view is made; later changes show nothing new.
Item {
    id: root

    // Made twice: the dimmed copy underneath and the bright band's copy.
    required property Component content
    // The dimmed copy's opacity.
    property real contentCopyOpacity: 0.3

    readonly property alias sweep: sweep
    property Component shownContent: null
    property real shownOpacity: 0.3
    // The band's horizontal travel, animated.
    property real travel: -width

    // Repeaters rather than loaders make the content: they can make components bound to the file
    // that declares them.
    readonly property bool hasContent: shownContent !== null

    Component.onCompleted: {
        shownOpacity = contentCopyOpacity
        shownContent = content
    }

    Item {
        id: copy
        objectName: root.objectName + "-copy"
        anchors.fill: parent
        opacity: root.shownOpacity

        Repeater {
            model: root.hasContent ? 1 : 0
            delegate: root.shownContent
            onItemAdded: (index, item) => item.anchors.fill = copy
        }
    }

    // The band lies along the view's diagonal and shows the content at full strength inside it: a
    // soft outer band and a bright core. The core stays just short of opaque: the software renderer
    // would take an opaque rotated clip for its whole bounding box and skip drawing what lies beneath.
    Repeater {
        model: [{ thickness: 0.55, strength: 0.5 }, { thickness: 0.25, strength: 0.99 }]

        Item {
            id: band
            required property var modelData
            readonly property real length: 2 * (root.width + root.height)

            visible: root.hasContent
            width: length
            height: Math.max(1, root.height * modelData.thickness)
            x: root.width / 2 + root.travel - width / 2
            y: (root.height - height) / 2
            rotation: 45
            clip: true
            opacity: modelData.strength

            Item {
                id: bright
                width: root.width
                height: root.height
                // Undoes the band's own placement, so the content lies exactly over the copy.
                transform: [
                    Translate { x: -band.x; y: -band.y },
                    Rotation { origin.x: band.width / 2; origin.y: band.height / 2; angle: -45 }
                ]

                Repeater {
                    model: root.hasContent ? 1 : 0
                    delegate: root.shownContent
                    onItemAdded: (index, item) => item.anchors.fill = bright
                }
            }
        }
    }

    NumberAnimation {
        id: sweep
        target: root
        property: "travel"
        from: -root.width
        to: root.width
        duration: 2000
        loops: Animation.Infinite
        running: root.hasContent
    }
    // Each new width starts the sweep again over the new width.
    onWidthChanged: if (sweep.running) sweep.restart()
}
