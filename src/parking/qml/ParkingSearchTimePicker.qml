pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumra.Kit
import Lumra.Parking

// The sheet for the planned parking stay: Now, the arriving/leaving segments and Done over the
// date-and-time wheels. It edits the state's scratch copy; Done writes the stay and runs doneAction.
Item {
    id: root

    required property ParkingSearchTimePickerState pickerState
    // The planned stay (map::ParkingTimeStore), written on Done.
    required property QtObject stay
    // A function without arguments, run after Done has written the stay.
    property var doneAction: null
    property real bottomSafeAreaInset: 0

    objectName: "parking-stay-picker"
    width: parent ? parent.width : 390
    height: parent ? parent.height : sheet.height

    function done() {
        root.pickerState.done(root.stay)
        if (typeof root.doneAction === "function")
            root.doneAction()
    }

    function showPicked() {
        day.currentIndex = root.pickerState.dayIndex
        hour.currentIndex = root.pickerState.hour
        minute.currentIndex = root.pickerState.minute
        day.positionViewAtIndex(root.pickerState.dayIndex, Tumbler.Center)
        hour.positionViewAtIndex(root.pickerState.hour, Tumbler.Center)
        minute.positionViewAtIndex(root.pickerState.minute, Tumbler.Center)
    }

    function pickFromWheels() {
        root.pickerState.pick(day.currentIndex, hour.currentIndex, minute.currentIndex)
    }

    Component.onCompleted: showPicked()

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
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: root.pickerState.tapNow()
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        onClicked: root.pickerState.tapNow()
                    }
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
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData
                                Accessible.onPressAction: root.pickerState.selection = index
                                Text {
                                    anchors.centerIn: parent
                                    text: segment.modelData
                                    font: Theme.font(16)
                                    color: Theme.colors.appTextColor
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: root.pickerState.selection = segment.index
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
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: root.done()
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        onClicked: root.done()
                    }
                }
            }
            Row {
                objectName: "stay-picker-wheels"
                anchors.horizontalCenter: parent.horizontalCenter
                height: 180
                spacing: 8

                Tumbler {
                    id: day
                    objectName: "stay-picker-day"
                    Accessible.name: Theme.text("accessibility_picker_day")
                    width: 150
                    height: parent.height
                    wrap: false
                    visibleItemCount: 5
                    model: root.pickerState.dayTitles
                    onMovingChanged: if (!moving) root.pickFromWheels()
                    delegate: wheelLabel
                }
                Tumbler {
                    id: hour
                    objectName: "stay-picker-hour"
                    Accessible.name: Theme.text("accessibility_picker_hour")
                    width: 60
                    height: parent.height
                    visibleItemCount: 5
                    model: 24
                    onMovingChanged: if (!moving) root.pickFromWheels()
                    delegate: wheelLabel
                }
                Tumbler {
                    id: minute
                    objectName: "stay-picker-minute"
                    Accessible.name: Theme.text("accessibility_picker_minute")
                    width: 60
                    height: parent.height
                    visibleItemCount: 5
                    model: 60
                    onMovingChanged: if (!moving) root.pickFromWheels()
                    delegate: wheelLabel
                }
            }
            Item {
                width: parent.width
                height: Math.max(root.bottomSafeAreaInset, 16)
            }
        }
    }

    Component {
        id: wheelLabel
        Text {
            required property var modelData
            required property int index
            text: typeof modelData === "number" ? (modelData < 10 ? "0" + modelData : "" + modelData) : modelData
            font: Theme.font(20)
            color: Theme.colors.appTextColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
        }
    }
}
