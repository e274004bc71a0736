pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Parking

// The sheet for the planned parking stay: Now, the arriving/leaving segments and Done over the
// date-and-time wheels. It edits the state's scratch copy; Done writes the stay and runs doneAction.
FocusScope {
    id: root

    required property ParkingSearchTimePickerState pickerState
    // A function without arguments, run after Done has written the stay.
    property var doneAction: null
    property real bottomSafeAreaInset: 0
    // What had the keyboard's focus when the sheet opened: it has it again when the sheet goes.
    property Item opener: null

    objectName: "parking-stay-picker"
    width: parent ? parent.width : 390
    height: parent ? parent.height : sheet.height

    function done() {
        root.pickerState.done()
        if (typeof root.doneAction === "function")
            root.doneAction()
    }

    function showPicked() {
        day.show(root.pickerState.dayIndex)
        hour.show(root.pickerState.hour)
        minute.show(root.pickerState.minute)
    }

    function pick(dayIndex, hourValue, minuteValue) {
        root.pickerState.pick(dayIndex, hourValue, minuteValue)
        // A pick the rules hold back leaves the picked time as it was: the wheel goes back to it.
        root.showPicked()
    }

    function select(index) {
        segments.itemAt(index).forceActiveFocus()
        root.pickerState.selection = index
    }

    // Once in the window, the sheet takes the focus on its first control; its slot hands the focus back
    // to what opened it as it closes.
    function takeFocus() {
        nowButton.forceActiveFocus()
    }
    Component.onCompleted: {
        showPicked()
        Qt.callLater(root.takeFocus)
    }

    // The sheet closes through Done only, and so does Escape.
    Keys.onEscapePressed: root.done()

    Connections {
        target: root.pickerState
        function onPickerDateChanged() {
            if (!day.moving && !hour.moving && !minute.moving)
                root.showPicked()
        }
        // A new list of days puts the day wheel back at its start.
        function onRangeChanged() {
            if (!day.moving && !hour.moving && !minute.moving)
                root.showPicked()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: "black"
        opacity: 0.5
    }
    // Taps on the backdrop do nothing: the sheet closes through Done only.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
    }

    Rectangle {
        id: sheet
        objectName: "parking-stay-picker-sheet"
        anchors.bottom: parent.bottom
        width: parent.width
        height: column.height
        color: Theme.colors.appSystemBackground

        // Taps on the sheet stay on it.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }

        Column {
            id: column
            width: parent.width
            spacing: 4

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.colors.appTextColor
                opacity: 0.15
            }
            Item {
                width: parent.width
                height: 48

                Text {
                    id: nowButton
                    objectName: "stay-picker-now"
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: Theme.capitalized(Theme.text("shared_now"))
                    font: Theme.font(15)
                    color: Theme.colors.ModalActionText
                    Accessible.name: text
                    Pressable { radius: 4; tapMargin: 8; onActivated: root.pickerState.tapNow() }
                }
                Rectangle {
                    objectName: "stay-picker-kind"
                    anchors.left: nowButton.right
                    anchors.right: doneButton.left
                    anchors.leftMargin: 16
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    height: 32
                    radius: 8
                    color: Theme.colors.searchbarBackground

                    Row {
                        anchors.fill: parent
                        anchors.margins: 2
                        Repeater {
                            id: segments
                            model: root.pickerState.selectionTitles
                            Rectangle {
                                id: segment
                                required property string modelData
                                required property int index
                                readonly property bool selected: root.pickerState.selection === index
                                objectName: "stay-picker-kind-" + index
                                width: parent.width / 2
                                height: parent.height
                                radius: 7
                                color: selected ? Theme.colors.appSystemBackground : "transparent"
                                // One stop for the row: the selected segment; the arrows move along it.
                                Accessible.name: modelData
                                Accessible.selectable: true
                                Accessible.selected: selected
                                Keys.onLeftPressed: root.select(Math.max(0, index - 1))
                                Keys.onRightPressed: root.select(Math.min(segments.count - 1, index + 1))
                                Text {
                                    anchors.centerIn: parent
                                    text: segment.modelData
                                    font: Theme.font(16)
                                    color: Theme.colors.appTextColor
                                    Accessible.ignored: true
                                }
                                Pressable {
                                    radius: 7
                                    role: Accessible.PageTab
                                    focusable: segment.selected
                                    onActivated: root.pickerState.selection = segment.index
                                }
                            }
                        }
                    }
                }
                Text {
                    id: doneButton
                    objectName: "stay-picker-done"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: Theme.capitalized(Theme.text("shared_done"))
                    font: Theme.font(15)
                    color: Theme.colors.ModalActionText
                    Accessible.name: text
                    Pressable { radius: 4; tapMargin: 8; onActivated: root.done() }
                }
            }
            Row {
                objectName: "stay-picker-wheels"
                anchors.horizontalCenter: parent.horizontalCenter
                height: 180
                spacing: 8

                PickerWheel {
                    id: day
                    objectName: "stay-picker-day"
                    name: Theme.text("accessibility_picker_day")
                    width: 150
                    height: parent.height
                    wraps: false
                    model: root.pickerState.dayTitles
                    spokenValues: root.pickerState.spokenDayTitles
                    onPicked: index => root.pick(index, hour.value, minute.value)
                }
                PickerWheel {
                    id: hour
                    objectName: "stay-picker-hour"
                    name: Theme.text("accessibility_picker_hour")
                    height: parent.height
                    model: 24
                    // The hour as a person says it, without a leading zero.
                    spokenValues: Array.from({ length: 24 }, (_, value) => String(value))
                    onPicked: index => root.pick(day.value, index, minute.value)
                }
                PickerWheel {
                    id: minute
                    objectName: "stay-picker-minute"
                    name: Theme.text("accessibility_picker_minute")
                    height: parent.height
                    model: 60
                    onPicked: index => root.pick(day.value, hour.value, index)
                }
            }
            Item {
                width: parent.width
                height: Math.max(root.bottomSafeAreaInset, 16)
            }
        }
    }
}
