pragma ComponentBehavior: Bound
import QtQuick

// A clear layer as large as its parent that pins its content to the bottom edge (or the top) and
// centres it across. It takes no input itself, so the map beneath stays usable around the card; there
// is no safe area to keep clear, so bottom-aligned content reaches the lower edge.
Item {
    id: root

    property bool alignBottom: true
    // One item; it keeps its own size.
    default property Item content: null

    objectName: "card-containing-view"
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0

    onContentChanged: place()
    onAlignBottomChanged: place()
    Component.onCompleted: place()

    function place() {
        const item = root.content
        if (!item)
            return
        item.parent = root
        item.anchors.horizontalCenter = root.horizontalCenter
        if (root.alignBottom) {
            item.anchors.top = undefined
            item.anchors.bottom = root.bottom
        } else {
            item.anchors.bottom = undefined
            item.anchors.top = root.top
        }
    }
}
