pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Search

// One place of the destination search lists: the kind's round badge with the distance under it, then
// the name and the address, above a divider. The row is a button's label: it takes no taps itself.
Column {
    id: root

    required property SearchDestinationListItemRow row
    // The name, the address and the distance, for the button this row is the label of.
    // A row's model may go a turn before the row does: every read below allows for none.
    readonly property string accessibleText: row ? [row.name, row.hasAddress ? row.address : "", row.distanceAccessibleName]
                                                   .filter(part => part !== "").join(", ") : ""

    width: parent ? parent.width : 390
    spacing: 0

    Item {
        width: root.width
        height: Math.max(badgeColumn.height, texts.height) + 32

        Column {
            id: badgeColumn
            x: 16
            y: 16
            width: 50
            spacing: 3

            Rectangle {
                objectName: "search-row-badge"
                anchors.horizontalCenter: parent.horizontalCenter
                width: 22
                height: 22
                radius: 11
                color: root.row ? Theme.colors[root.row.bgIconColor] : "transparent"
                border.color: "white"
                border.width: 1

                // The station and airport pictures carry their own white mark on a disc: they fill the
                // badge as drawn; the location mark is tinted on the badge's colour.
                TintedImage {
                    objectName: "search-row-icon"
                    readonly property bool shown: (root.row?.fgIconColor ?? "white") !== "white"
                    visible: shown
                    anchors.centerIn: parent
                    width: 11
                    height: 11
                    source: root.row ? Theme.image(root.row.locationIcon) : ""
                    color: shown ? Theme.colors[root.row.fgIconColor] : "white"
                }
                Image {
                    readonly property bool shown: root.row?.fgIconColor === "white"
                    visible: shown
                    anchors.fill: parent
                    source: shown ? Theme.image(root.row.locationIcon) : ""
                    sourceSize: Qt.size(44, 44)
                }
            }
            Text {
                objectName: "search-row-distance"
                width: parent.width
                text: root.row?.distanceText ?? ""
                font: Theme.font(12, "regular")
                color: Theme.colors.secondaryAppTextColor
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 1
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: font.pixelSize / 2
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize + 2
                // The row's button reads it with the rest.
                Accessible.ignored: true
            }
        }
        Column {
            id: texts
            x: badgeColumn.x + badgeColumn.width + 16
            y: 16
            width: root.width - x - 16
            spacing: 2

            Text {
                objectName: "search-row-name"
                width: parent.width
                text: root.row?.name ?? ""
                Accessible.ignored: true
                font: Theme.font(17, "regular")
                color: Theme.colors.appTextColor
                maximumLineCount: 1
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize + 5
            }
            Text {
                objectName: "search-row-address"
                visible: root.row?.hasAddress ?? false
                width: parent.width
                text: root.row?.address ?? ""
                Accessible.ignored: true
                font: Theme.font(15, "regular")
                color: Theme.colors.secondaryAppTextColor
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize + 5
            }
        }
    }
    // A whole point: half a point lands between pixels on every second row, where a renderer drops it.
    Rectangle {
        x: 16
        width: root.width - 16
        height: 1
        color: Theme.colors.secondaryAppTextColor
        opacity: 0.4
    }
}
