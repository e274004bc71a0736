pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Lumra.Kit

// One wheel of a date-and-time picker, also a spin button for a screen reader and the keyboard: it
// reads its value as a person says it, and Up, Down and the Increase and Decrease actions turn it one
// step. A turn, a finger's turn and a screen reader's write are handed to picked(); the wheel itself
// moves only when its owner shows the picked row with show().
Item {
    id: root

    required property string name
    // A count of numbered rows (read "00", "01", ...) or a list of texts.
    required property var model
    // Each row as a person says it, where that differs from what the wheel shows.
    property var spokenValues: null
    // A wheel of hours or minutes turns round; a wheel of days stops at its ends.
    property bool wraps: true
    // The value of the first row: a day wheel may count its days from today.
    property int firstValue: 0

    // The value of the row shown; a screen reader may write it, which picks it as a turn does.
    property int value: firstValue
    readonly property int minimumValue: firstValue
    readonly property int maximumValue: firstValue + Math.max(0, count - 1)
    readonly property int stepSize: 1
    readonly property int count: typeof model === "number" ? model : (model ? model.length : 0)
    // The row under the middle line, also while a finger turns the wheel.
    readonly property int currentIndex: wheel.currentIndex
    readonly property bool moving: wheel.moving

    // A row picked by a turn, a finger's turn or a screen reader's write.
    signal picked(int index)

    // What the wheel shows for a row's model value.
    function textOf(modelValue) {
        return typeof modelValue === "number" ? (modelValue < 10 ? "0" + modelValue : "" + modelValue) : modelValue
    }
    // Shows the row without picking it.
    function show(index) {
        showing = true
        wheel.currentIndex = index
        wheel.positionViewAtIndex(index, Tumbler.Center)
        root.value = index + firstValue
        showing = false
    }
    function turn(step) {
        if (count === 0)
            return
        const index = value - firstValue
        const next = wraps ? (index + step + count) % count : Math.min(Math.max(index + step, 0), count - 1)
        if (next !== index)
            picked(next)
    }

    // Until the wheel is made, a value comes from its bindings, not from a person.
    property bool showing: true
    Component.onCompleted: showing = false
    onValueChanged: {
        if (showing)
            return
        const wanted = Math.min(Math.max(value - firstValue, 0), Math.max(0, count - 1))
        // The shown row until the owner shows the picked one (it may hold the pick back).
        show(wheel.currentIndex)
        picked(wanted)
    }

    implicitWidth: 60
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.name: name
    Accessible.description: {
        const index = value - firstValue
        if (spokenValues)
            return spokenValues[index] ?? ""
        if (index < 0 || index >= count)
            return ""
        return textOf(typeof model === "number" ? index : model[index])
    }
    Accessible.focusable: true
    Accessible.onIncreaseAction: turn(1)
    Accessible.onDecreaseAction: turn(-1)
    Keys.onUpPressed: turn(1)
    Keys.onDownPressed: turn(-1)

    Tumbler {
        id: wheel
        anchors.fill: parent
        focusPolicy: Qt.NoFocus
        activeFocusOnTab: false
        wrap: root.wraps
        visibleItemCount: 5
        model: root.model
        Accessible.ignored: true
        onMovingChanged: if (!moving) root.picked(currentIndex)
        delegate: Text {
            required property var modelData
            required property int index
            text: root.textOf(modelData)
            font: Theme.font(20)
            color: Theme.colors.appTextColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
            // The wheel reads its value.
            Accessible.ignored: true
        }
    }
    FocusRing {
        radius: 8
    }
}
