pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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
        day.positionViewAtIndex(root.pickerState.dayIndex, Tumbler.Center)
        hour.positionViewAtIndex(root.pickerState.hour, Tumbler.Center)
        minute.positionViewAtIndex(root.pickerState.minute, Tumbler.Center)
        // The keyboard's focus goes in, to the first control in reading order.
        const first = root.pickerState.nowEnabled ? nowButton : kinds.itemAt(root.pickerState.dateSelection)
        if (first)
            first.forceActiveFocus(Qt.TabFocusReason)
    }

    function pickFromWheels() {
        root.pickerState.pick(day.currentIndex, hour.currentIndex, minute.currentIndex)
    }
    // Turns a wheel by whole steps, as a finger's flick that stops there does; it stops at the ends.
    function turn(wheel, steps) {
        turnTo(wheel, wheel.currentIndex + steps)
    }
    function turnTo(wheel, wanted) {
        const index = Math.max(0, Math.min(wheel.count - 1, Math.round(wanted)))
        if (index === wheel.currentIndex)
            return
        // Through the state, so that the wheels keep following it (Now turns them back).
        root.pickerState.pick(wheel === day ? index : day.currentIndex, wheel === hour ? index : hour.currentIndex,
                         wheel === minute ? index : minute.currentIndex)
    }
    // The text a wheel shows for a value.
    function wheelText(value) {
        return typeof value === "number" ? (value < 10 ? "0" + value : "" + value) : value
    }

    // A wheel of the panel, a spin button to a screen reader and the keyboard: Up and its Increase
    // action turn it to the next value, Down and Decrease back, and a screen reader may write its value.
    // The wheel inside takes no role of its own: a control's own role would replace the one given here.
    component Wheel: Item {
        id: wheelItem
        property alias model: tumbler.model
        property alias currentIndex: tumbler.currentIndex
        property alias wrap: tumbler.wrap
        property string label
        property string valueText
        // The value of the first row: the day wheel counts its days from today.
        property int firstValue: 0
        readonly property int count: tumbler.count
        readonly property int shownValue: tumbler.currentIndex + firstValue
        property int value: shownValue
        readonly property int minimumValue: firstValue
        readonly property int maximumValue: tumbler.count - 1 + firstValue
        readonly property int stepSize: 1
        onValueChanged: {
            if (value !== shownValue) {
                const wanted = value
                value = Qt.binding(() => wheelItem.shownValue)
                root.turnTo(wheelItem, wanted - firstValue)
            }
        }

        function positionViewAtIndex(index, mode) {
            tumbler.positionViewAtIndex(index, mode)
        }

        activeFocusOnTab: true
        Accessible.role: Accessible.SpinBox
        Accessible.name: wheelItem.label
        Accessible.description: wheelItem.valueText
        Accessible.onIncreaseAction: root.turn(wheelItem, 1)
        Accessible.onDecreaseAction: root.turn(wheelItem, -1)
        Keys.onUpPressed: root.turn(wheelItem, 1)
        Keys.onDownPressed: root.turn(wheelItem, -1)

        Tumbler {
            id: tumbler
            anchors.fill: parent
            focusPolicy: Qt.NoFocus
            activeFocusOnTab: false
            Accessible.ignored: true
            visibleItemCount: 5
            delegate: wheelLabel
            onMovingChanged: if (!moving) root.pickFromWheels()
        }
        FocusRing {
            radius: 8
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

                Wheel {
                    id: day
                    objectName: "time-picker-day"
                    currentIndex: root.pickerState.dayIndex
                    width: 150
                    height: parent.height
                    wrap: false
                    model: root.pickerState.dayTitles
                    label: Theme.text("accessibility_picker_day")
                    firstValue: -root.pickerState.todayIndex
                    valueText: root.pickerState.spokenDayTitles[day.currentIndex] ?? ""
                }
                Wheel {
                    id: hour
                    objectName: "time-picker-hour"
                    currentIndex: root.pickerState.hour
                    width: 60
                    height: parent.height
                    model: 24
                    label: Theme.text("accessibility_picker_hour")
                    valueText: root.wheelText(hour.currentIndex)
                }
                Wheel {
                    id: minute
                    objectName: "time-picker-minute"
                    currentIndex: root.pickerState.minute
                    width: 60
                    height: parent.height
                    model: 60
                    label: Theme.text("accessibility_picker_minute")
                    valueText: root.wheelText(minute.currentIndex)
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
            // The wheel reads its value.
            Accessible.ignored: true
            text: root.wheelText(modelData)
            font: Theme.font(20, "regular")
            color: Theme.colors.appTextColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
        }
    }
}
