import QtQuick
import Lumra.Kit
import Lumra.Parking

// The vehicle-height row of the parking filter: its icon and title, the height as text ("Any" below
// 1 m) and a slider from 0.9 to 10 m in tenths, bound to heightProperty of heightTarget.
Item {
    id: root

    required property url icon
    required property string title
    required property QtObject heightTarget
    property string heightProperty: "heightValue"

    readonly property real heightValue: heightTarget ? heightTarget[heightProperty] : 0

    // A step of the slider by key or by a screen reader: a tenth of a metre, from "Any" (below 1 m) up
    // to 10 m.
    function setHeight(height) {
        if (!root.heightTarget)
            return
        const stepped = Math.round(Math.min(Math.max(height, 0.9), 10.0) * 10) / 10
        // Any height below 1 m is "Any": going down within it changes nothing.
        if (stepped === root.heightValue || (stepped < 1 && root.heightValue < 1))
            return
        root.heightTarget[root.heightProperty] = stepped
        slider.placeThumb()
    }
    function step(steps) {
        root.setHeight(Math.max(root.heightValue, 0.9) + steps * 0.1)
    }

    objectName: "parking-slider"
    implicitHeight: column.implicitHeight

    Column {
        id: column
        width: root.width
        spacing: 8

        Row {
            width: parent.width
            spacing: 8

            Image {
                id: icon
                objectName: "parking-slider-icon"
                anchors.verticalCenter: parent.verticalCenter
                source: root.icon
            }
            ParkingText {
                objectName: "parking-slider-title"
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - icon.width - heightText.width - 16
                text: root.title
                color: Theme.colors.Color_1C2F5E
                font: Theme.font(15, "medium")
                elide: Text.ElideRight
                Accessible.ignored: true
            }
            Text {
                id: heightText
                objectName: "parking-slider-height"
                anchors.verticalCenter: parent.verticalCenter
                text: ParkingFilterTexts.heightText(root.heightValue)
                color: Theme.colors.appTextColor
                font: Theme.font(15, "medium")
                Accessible.ignored: true
            }
        }

        // The slider for a screen reader and the keyboard: named by its title, its value read as drawn.
        Item {
            id: sliderRow
            objectName: "parking-slider-control"
            width: parent.width
            height: 30

            // The value of the value interface, where the thumb stands: "Any" is the slider's leading
            // end. A screen reader's write sets the height.
            readonly property real shownValue: Math.max(root.heightValue, minimumValue)
            property real value: shownValue
            readonly property real minimumValue: 0.9
            readonly property real maximumValue: 10.0
            readonly property real stepSize: 0.1
            onValueChanged: {
                if (value !== shownValue) {
                    root.setHeight(value)
                    value = Qt.binding(() => sliderRow.shownValue)
                }
            }

            activeFocusOnTab: true
            Accessible.role: Accessible.Slider
            Accessible.name: root.title
            Accessible.description: heightText.text
            Accessible.focusable: true
            Accessible.onIncreaseAction: root.step(1)
            Accessible.onDecreaseAction: root.step(-1)
            Keys.onRightPressed: root.step(1)
            Keys.onUpPressed: root.step(1)
            Keys.onLeftPressed: root.step(-1)
            Keys.onDownPressed: root.step(-1)
            FocusRing {
                radius: 15
            }

            CustomSlider {
                id: slider
                objectName: "parking-slider-slider"
                anchors.verticalCenter: parent.verticalCenter
                width: sliderRow.width
                valueTarget: root.heightTarget
                valueProperty: root.heightProperty
                lower: 0.9
                upper: 10.0
                step: 0.1
                editingChangedAction: function(editing) {}
                thumbSize: Qt.size(24, 24)
                track: Component {
                    Rectangle {
                        width: sliderRow.width
                        height: 5
                        radius: 2.5
                        color: Qt.rgba(0.9, 0.9, 0.9, 1)
                    }
                }
                fill: Component {
                    Rectangle {
                        radius: height / 2
                        color: "#007AFF"
                    }
                }
                thumb: Component {
                    Image {
                        objectName: "parking-slider-handle"
                        width: 32
                        height: 32
                        source: Theme.image(root.heightValue >= 1.0 ? "icnHandle_active" : "icnHandle_inactive")
                        sourceSize: Qt.size(64, 64)

                        // A soft dark halo under the handle lifts it off the pale track.
                        RoundShadow {
                            objectName: "parking-slider-handle-shadow"
                            anchors.centerIn: parent
                            z: -1
                            // The picture's disc: 13.5 of its 28 units.
                            discRadius: parent.width * 13.5 / 28
                            radius: 30
                            color: Qt.rgba(0, 0, 0, 0.33)
                        }
                    }
                }
            }
        }
    }
}
