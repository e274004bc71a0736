pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The order of the off-street car parks: a titled panel of radio rows over a dimmed screen. A tap on a
// row applies its order at once; a tap outside the panel cancels. The picker changes nothing itself:
// its creator's actions do, and close it.
FocusScope {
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
    function cancel() {
        if (typeof root.cancelBtnClick === "function")
            root.cancelBtnClick()
    }

    // Once in the window, the picker takes the focus on the order in force; its slot hands the focus
    // back to what opened it as it closes.
    function takeFocus() {
        const marked = root.titles.indexOf(root.title(root.currentSelectedItem))
        const first = rows.itemAt(Math.max(0, marked))
        if (first)
            first.forceActiveFocus()
    }
    Component.onCompleted: Qt.callLater(root.takeFocus)
    Keys.onEscapePressed: root.cancel()

    objectName: "sort-picker"

    Rectangle {
        objectName: "sort-picker-backdrop"
        anchors.fill: parent
        color: Qt.rgba(0, 0, 0, 0.3)

        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
            onClicked: root.cancel()
        }
        // To a screen reader the backdrop is the close button it is to a finger, read where the panel
        // leaves it in sight: above the panel.
        Item {
            objectName: "sort-picker-close-area"
            width: parent.width
            height: panel.y
            Accessible.name: Theme.text("shared_close")
            // Escape closes the picker from the keyboard; the backdrop above takes a finger's tap.
            Pressable {
                focusable: false
                tappable: false
                onActivated: root.cancel()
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
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Item {
                width: 1
                height: 8
            }
            Repeater {
                id: rows
                model: root.titles
                delegate: Item {
                    id: row
                    required property int index
                    required property string modelData
                    readonly property bool marked: modelData === root.title(root.currentSelectedItem)

                    objectName: "sort-picker-row-" + index
                    width: content.width
                    height: 44
                    Accessible.name: modelData
                    Accessible.checkable: true
                    Accessible.checked: marked
                    Keys.onUpPressed: rows.itemAt(Math.max(0, index - 1)).forceActiveFocus()
                    Keys.onDownPressed: rows.itemAt(Math.min(rows.count - 1, index + 1)).forceActiveFocus()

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
                        Accessible.ignored: true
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
                    Pressable { radius: 4; role: Accessible.RadioButton; onActivated: root.tapRow(row.index) }
                }
            }
        }
    }
}
