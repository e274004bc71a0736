pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumra.Kit

// One wheel of the stay picker, also a spin button for a screen reader and the keyboard: it reads its
// value as a person says it, and Up, Down and the Increase and Decrease actions turn it one step. A
// turn is handed to turned(); the wheel itself moves only when the picked time comes back to it.
Item {
    id: root

    required property string name
    required property var model
    // The wheel's value as a person says it, for each of its values.
    required property var spokenValues
    // The hour and minute wheels turn round; the day wheel stops at its ends.
    property bool wraps: true
    property real wheelWidth: 60

    // The value on the wheel; a screen reader may write it, which picks it as a turn does.
    property int value: 0
    readonly property int minimumValue: 0
    readonly property int maximumValue: Math.max(0, count - 1)
    readonly property int stepSize: 1
    readonly property int count: typeof model === "number" ? model : (model ? model.length : 0)
    readonly property bool moving: wheel.moving

    // A value picked by a turn, a drag of the wheel or a screen reader's write.
    signal picked(int value)

    // Shows the value without picking it.
    function show(value) {
        showing = true
        root.value = value
        wheel.currentIndex = value
        wheel.positionViewAtIndex(value, Tumbler.Center)
        showing = false
    }
    function turn(step) {
        if (count === 0)
            return
        const next = wraps ? (value + step + count) % count : Math.min(Math.max(value + step, 0), count - 1)
        if (next !== value)
            picked(next)
    }

    property bool showing: false
    onValueChanged: if (!showing) picked(value)

    width: wheelWidth
    activeFocusOnTab: true
    Accessible.role: Accessible.SpinBox
    Accessible.name: name
    Accessible.description: spokenValues[value] ?? ""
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
            text: typeof modelData === "number" ? (modelData < 10 ? "0" + modelData : "" + modelData) : modelData
            font: Theme.font(20)
            color: Theme.colors.appTextColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2)
            Accessible.ignored: true
        }
    }
    FocusRing {
        radius: 8
    }
}
