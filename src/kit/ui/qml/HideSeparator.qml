pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// A list row's decoration: the row's content stretched across the row within the row insets (negative
// insets reach past the row's edges, over where separators would be) and centred down a row taller than
// it, the background colour filling the whole row behind it, and no separator lines above or below the
// row.
Item {
    id: root

    // { top, leading, bottom, trailing } in points.
    property var insets: ({ top: 0, leading: 0, bottom: 0, trailing: 0 })
    property color backgroundColor: "transparent"
    // One item: the row's content, as tall as it wants to be.
    default property Item content: null

    readonly property bool hidesSeparators: true

    implicitHeight: (content ? content.implicitHeight || content.height : 0) + (insets.top ?? 0) + (insets.bottom ?? 0)

    Rectangle {
        objectName: root.objectName.length > 0 ? root.objectName + "-background" : ""
        anchors.fill: parent
        color: root.backgroundColor
    }

    onContentChanged: place()
    Component.onCompleted: place()

    function place() {
        if (!root.content)
            return
        root.content.parent = root
        root.content.x = Qt.binding(() => root.insets.leading ?? 0)
        root.content.y = Qt.binding(() => {
            const top = root.insets.top ?? 0
            const room = root.height - top - (root.insets.bottom ?? 0)
            return top + Math.max(0, (room - root.content.height) / 2)
        })
        root.content.width = Qt.binding(() => root.width - (root.insets.leading ?? 0) - (root.insets.trailing ?? 0))
    }
}
