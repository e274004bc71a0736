pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Journeys

// The bottom panel for when a planned journey leaves or arrives. It edits a copy of the planner's time
// and kind and writes both back only on Done; a time in the current minute goes back as null (now).
// From the keyboard: Tab through Now, the two kinds, Done and the wheels; Up and Down turn a wheel;
// Escape closes it as a tap beside it does, without Done.
FocusScope {
    id: root

    required property bool isPresented
    // A date, or null for now.
    required property var selectedDate
    // 0 depart at, 1 arrive by.
    required property int selectedDateSelectionType
    required property real bottomSafeAreaInset
    // The picker's state, on the device's clock; handed down by the planner's view state.
    required property JourneyTimePickerState pickerState

    // After Done has written the three properties.
    signal confirmed(var date, int dateSelectionType)

    readonly property JourneyTimePickerState state: root.pickerState

    objectName: "journey-time-picker"
    width: parent ? parent.width : 390
    height: parent ? parent.height : panel.height

    Keys.onEscapePressed: root.isPresented = false

    // The wheels open on the copy at once, without turning there from the current time.
    Component.onCompleted: {
        root.pickerState.open(root.selectedDate, root.selectedDateSelectionType)
        root.showPicked()
        // The keyboard's focus goes in, to the first control in reading order.
        const first = root.pickerState.nowEnabled ? nowButton : kinds.itemAt(root.pickerState.dateSelection)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    function showPicked() {
        day.show(root.pickerState.dayIndex)
        hour.show(root.pickerState.hour)
        minute.show(root.pickerState.minute)
    }
    // Through the state, so that the wheels keep following it (Now turns them back).
    function pick(dayIndex, hourIndex, minuteIndex) {
        root.pickerState.pick(dayIndex, hourIndex, minuteIndex)
        // A pick the range holds back leaves the time as it was: the wheel goes back to it.
        root.showPicked()
    }

    Connections {
        target: root.pickerState
        function onPickerDateChanged() {
            if (!day.moving && !hour.moving && !minute.moving)
                root.showPicked()
        }
        function onDaysChanged() {
            if (!day.moving && !hour.moving && !minute.moving)
                root.showPicked()
        }
    }

    // A button of the panel's top row, for the keyboard and a screen reader as for a tap.
    component PanelButton: Text {
        id: panelButton
        signal pressed()
        font: Theme.font(15, "regular")
        color: Theme.colors.ModalActionText
        Accessible.name: text

        Pressable { radius: 4; tapMargin: 8; onActivated: panelButton.pressed() }
    }

    function done() {
        const date = root.pickerState.confirmedDateValue()
        root.selectedDate = date
        root.selectedDateSelectionType = root.pickerState.dateSelection
        root.isPresented = false
        root.confirmed(date, root.pickerState.dateSelection)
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

                PanelButton {
                    id: nowButton
                    objectName: "time-picker-now"
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    enabled: root.pickerState.nowEnabled
                    opacity: enabled ? 1 : 0.3
                    text: Theme.capitalized(Theme.text("shared_now"))
                    onPressed: root.pickerState.tapNow()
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
                            id: kinds
                            model: root.pickerState.dateSelectionTitles

                            Rectangle {
                                id: segment
                                required property string modelData
                                required property int index
                                readonly property bool selected: root.pickerState.dateSelection === index
                                objectName: "time-picker-kind-" + index
                                width: parent.width / 2
                                height: parent.height
                                radius: 7
                                color: selected ? Theme.colors.appSystemBackground : "transparent"
                                // One of two: the keyboard reaches the chosen one and Left or Right
                                // chooses the other.
                                Accessible.name: modelData
                                Accessible.checkable: true
                                Accessible.checked: selected
                                Keys.onLeftPressed: segment.choose(index - 1)
                                Keys.onRightPressed: segment.choose(index + 1)

                                function choose(other) {
                                    const next = kinds.itemAt(other)
                                    if (!next)
                                        return
                                    root.pickerState.dateSelection = other
                                    next.forceActiveFocus(Qt.TabFocusReason)
                                }

                                Pressable {
                                    radius: 7
                                    role: Accessible.RadioButton
                                    focusable: segment.selected || segment.activeFocus
                                    onActivated: root.pickerState.dateSelection = segment.index
                                }

                                Text {
                                    anchors.centerIn: parent
                                    Accessible.ignored: true
                                    text: segment.modelData
                                    font: Theme.font(16, "regular")
                                    color: Theme.colors.appTextColor
                                }
                            }
                        }
                    }
                }

                PanelButton {
                    id: doneButton
                    objectName: "time-picker-done"
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: Theme.capitalized(Theme.text("shared_done"))
                    onPressed: root.done()
                }
            }

            Row {
                id: wheels
                objectName: "time-picker-date"
                anchors.horizontalCenter: parent.horizontalCenter
                height: 180
                spacing: 8

                PickerWheel {
                    id: day
                    objectName: "time-picker-day"
                    width: 150
                    height: parent.height
                    wraps: false
                    model: root.pickerState.dayTitles
                    name: Theme.text("accessibility_picker_day")
                    firstValue: -root.pickerState.todayIndex
                    spokenValues: root.pickerState.spokenDayTitles
                    onPicked: index => root.pick(index, hour.currentIndex, minute.currentIndex)
                }
                PickerWheel {
                    id: hour
                    objectName: "time-picker-hour"
                    height: parent.height
                    model: 24
                    name: Theme.text("accessibility_picker_hour")
                    onPicked: index => root.pick(day.currentIndex, index, minute.currentIndex)
                }
                PickerWheel {
                    id: minute
                    objectName: "time-picker-minute"
                    height: parent.height
                    model: 60
                    name: Theme.text("accessibility_picker_minute")
                    onPicked: index => root.pick(day.currentIndex, hour.currentIndex, index)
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
}
