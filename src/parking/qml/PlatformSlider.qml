import QtQuick
import QtQuick.Controls
import Lumra.Parking

// The platform's own slider with a thumb image that shows whether a value is set; its coordinator
// forwards each move to the bound property and reports the steps from the minimum.
Slider {
    id: root

    property url imageActive
    property url imageInActive
    property color thumbColor: "white"
    property color minTrackColor: "#007AFF"
    property color maxTrackColor: Qt.rgba(0.9, 0.9, 0.9, 1)
    required property QtObject valueTarget
    property string valueProperty: "value"

    signal valueStepped(double steps)

    objectName: "platform-slider"
    value: valueTarget ? valueTarget[valueProperty] : 0
    stepSize: coordinator.step
    onMoved: coordinator.valueChanged(root.value, root.from)

    PlatformSliderCoordinator {
        id: coordinator
        valueTarget: root.valueTarget
        valueProperty: root.valueProperty
        imageActive: root.imageActive
        imageInActive: root.imageInActive
        onValueStepsChanged: steps => root.valueStepped(steps)
    }

    background: Rectangle {
        x: root.leftPadding
        y: root.topPadding + root.availableHeight / 2 - height / 2
        width: root.availableWidth
        height: 4
        radius: 2
        color: root.maxTrackColor
        Rectangle {
            width: root.visualPosition * parent.width
            height: parent.height
            radius: 2
            color: root.minTrackColor
        }
    }
    handle: Image {
        x: root.leftPadding + root.visualPosition * (root.availableWidth - width)
        y: root.topPadding + root.availableHeight / 2 - height / 2
        width: 28
        height: 28
        source: coordinator.thumbImage.toString() !== "" ? coordinator.thumbImage
                                                         : (root.value === 0 ? root.imageInActive : root.imageActive)
    }
}
