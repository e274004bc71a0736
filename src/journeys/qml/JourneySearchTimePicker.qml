pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumra.Kit
import Lumra.Journeys

// The bottom panel for when a planned journey leaves or arrives. It edits a copy of the planner's time
// and kind and writes both back only on Done; a time in the current minute goes back as null (now).
Item {
    id: root

    required property bool isPresented
    // A date, or null for now.
    required property var selectedDate
    // 0 depart at, 1 arrive by.
    required property int selectedDateSelectionType
    required property real bottomSafeAreaInset

    // After Done has written the three properties.
    signal confirmed(var date, int dateSelectionType)

    readonly property JourneyTimePickerState state: pickerState

    objectName: "journey-time-picker"
    width: parent ? parent.width : 390
    height: parent ? parent.height : panel.height

    JourneyTimePickerState {
        id: pickerState
    }

    // The wheels open on the copy at once, without turning there from the current time.
    Component.onCompleted: {
        pickerState.open(root.selectedDate, root.selectedDateSelectionType)
        day.positionViewAtIndex(pickerState.dayIndex, Tumbler.Center)
        hour.positionViewAtIndex(pickerState.hour, Tumbler.Center)
        minute.positionViewAtIndex(pickerState.minute, Tumbler.Center)
    }

    function pickFromWheels() {
        pickerState.pick(day.currentIndex, hour.currentIndex, minute.currentIndex)
    }

    function done() {
        const date = pickerState.confirmedDateValue()
        root.selectedDate = date
        root.selectedDateSelectionType = pickerState.dateSelection
        root.isPresented = false
        root.confirmed(date, pickerState.dateSelection)
    }

    Rectangle {
        id: panel
        objectName: "journey-time-picker-panel"
        anchors.bottom: parent.bottom
        width: parent.width
        height: content.height
        color: Theme.colors.appSystemBackground

        Column {
            id: content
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
                height: 44

                Text {
                    id: nowButton
                    objectName: "time-picker-now"
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: pickerState.nowEnabled
                    opacity: enabled ? 1 : 0.3
                    text: Theme.capitalized(Theme.text("shared_now"))
                    font: Theme.font(15, "regular")
                    color: Theme.colors.ModalActionText
                    Accessible.role: Accessible.Button
                    Accessible.name: text
                    Accessible.onPressAction: if (enabled) pickerState.tapNow()

                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -8
                        enabled: parent.enabled
                        onClicked: pickerState.tapNow()
                    }
                }

                Rectangle {
                    id: segments
                    objectName: "time-picker-kind"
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
                            model: pickerState.dateSelectionTitles

                            Rectangle {
                                id: segment
                                required property string modelData
                                required property int index
                                readonly property bool selected: pickerState.dateSelection === index
                                objectName: "time-picker-kind-" + index
                                width: parent.width / 2
                                height: parent.height
                                radius: 7
                                color: selected ? Theme.colors.appSystemBackground : "transparent"
                                Accessible.role: Accessible.Button
                                Accessible.name: modelData
                                Accessible.onPressAction: pickerState.dateSelection = index

                                Text {
                                    anchors.centerIn: parent
                                    text: segment.modelData
                                    font: Theme.font(16, "regular")
                                    color: Theme.colors.appTextColor
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: pickerState.dateSelection = segment.index
                                }
                            }
                        }
                    }
                }

                Text {
                    id: doneButton
                    objectName: "time-picker-done"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: Theme.capitalized(Theme.text("shared_done"))
                    font: Theme.font(15, "regular")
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
                id: wheels
                objectName: "time-picker-date"
                anchors.horizontalCenter: parent.horizontalCenter
                height: 180
                spacing: 8

                Tumbler {
                    id: day
                    objectName: "time-picker-day"
                    currentIndex: pickerState.dayIndex
                    width: 150
                    height: parent.height
                    wrap: false
                    visibleItemCount: 5
                    model: pickerState.dayTitles
                    onMovingChanged: if (!moving) root.pickFromWheels()
                    delegate: wheelLabel
                }
                Tumbler {
                    id: hour
                    objectName: "time-picker-hour"
                    currentIndex: pickerState.hour
                    width: 60
                    height: parent.height
                    visibleItemCount: 5
                    model: 24
                    onMovingChanged: if (!moving) root.pickFromWheels()
                    delegate: wheelLabel
                }
                Tumbler {
                    id: minute
                    objectName: "time-picker-minute"
                    currentIndex: pickerState.minute
                    width: 60
                    height: parent.height
                    visibleItemCount: 5
                    model: 60
                    onMovingChanged: if (!moving) root.pickFromWheels()
                    delegate: wheelLabel
                }
            }

            // The larger of the bottom safe area and 16 points.
            Item {
                objectName: "time-picker-bottom-space"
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
            font: Theme.font(20, "regular")
            color: Theme.colors.appTextColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
        }
    }
}
