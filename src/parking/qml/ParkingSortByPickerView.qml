pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The order of the off-street car parks: a titled panel of radio rows over a dimmed screen. A tap on a
// row applies its order at once; a tap outside the panel cancels. The picker changes nothing itself:
// its creator's actions do, and close it.
Item {
    id: root

    // The orders offered (sort type values: 0 distance, 1 price), in display order.
    required property var sorbyItems
    // The order in force when the picker was built; its row carries the mark.
    required property int currentSelectedItem
    // Run on a tap outside the panel.
    property var cancelBtnClick: null
    // Run with the picked order on a tap on a row.
    property var applyBtnClick: null

    readonly property int distance: 0
    readonly property int price: 1
    readonly property var titles: sorbyItems.map(type => root.title(type))
    // The title of the row tapped last.
    property string tmpSelectedItem: title(currentSelectedItem)

    function title(type) {
        return Theme.text(type === root.distance ? "parking_distance" : "parking_price")
    }
    // The mark and the picked order go by the rows' titles.
    function tapRow(index) {
        root.tmpSelectedItem = root.titles[index]
        const picked = root.tmpSelectedItem === root.title(root.distance) ? root.distance : root.price
        if (typeof root.applyBtnClick === "function")
            root.applyBtnClick(picked)
    }

    objectName: "sort-picker"

    Rectangle {
        objectName: "sort-picker-backdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)

        MouseArea {
            anchors.fill: parent
            Accessible.role: Accessible.Button
            Accessible.name: Theme.text("shared_close")
            Accessible.onPressAction: if (typeof root.cancelBtnClick === "function") root.cancelBtnClick()
            onClicked: {
                if (typeof root.cancelBtnClick === "function")
                    root.cancelBtnClick()
            }
        }
    }

    Rectangle {
        id: panel
        objectName: "sort-picker-panel"
        x: 20
        width: root.width - 40
        height: content.implicitHeight + 40
        anchors.verticalCenter: parent.verticalCenter
        radius: 10
        antialiasing: true
        color: Theme.colors.appSystemBackground

        // Taps on the panel do not reach the backdrop.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }

        Column {
            id: content
            x: 20
            y: 20
            width: panel.width - 40
            spacing: 0

            ParkingText {
                objectName: "sort-picker-title"
                width: parent.width
                text: Theme.text("sort_by")
                font: Theme.font(15, "medium")
            }
            Item {
                width: 1
                height: 8
            }
            Repeater {
                model: root.titles
                delegate: Item {
                    id: row
                    required property int index
                    required property string modelData
                    readonly property bool marked: modelData === root.title(root.currentSelectedItem)

                    objectName: "sort-picker-row-" + index
                    width: content.width
                    height: 44
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: modelData
                    Accessible.checked: marked
                    Accessible.onPressAction: root.tapRow(index)

                    Rectangle {
                        anchors.fill: parent
                        color: Theme.colors.appSystemBackground
                    }
                    ParkingText {
                        objectName: row.objectName + "-title"
                        anchors.left: parent.left
                        anchors.right: mark.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: row.modelData
                        font: Theme.font(15)
                        elide: Text.ElideRight
                    }
                    Image {
                        id: mark
                        objectName: row.objectName + "-mark"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        source: Theme.image("radio_button_selected")
                        opacity: row.marked ? 1 : 0
                    }
                    // Drawn over the row's neighbours, and hidden above the first row.
                    Rectangle {
                        objectName: row.objectName + "-divider"
                        z: 1
                        width: parent.width
                        height: 1
                        color: Qt.rgba(0.5, 0.5, 0.5, 0.3)
                        opacity: row.index === 0 ? 0 : 1
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.tapRow(row.index)
                    }
                }
            }
        }
    }
}
