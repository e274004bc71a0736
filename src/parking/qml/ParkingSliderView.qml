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
            }
            Text {
                id: heightText
                objectName: "parking-slider-height"
                anchors.verticalCenter: parent.verticalCenter
                text: ParkingFilterTexts.heightText(root.heightValue)
                color: Theme.colors.appTextColor
                font: Theme.font(15, "medium")
            }
        }

        Item {
            id: sliderRow
            width: parent.width
            height: 30

            CustomSlider {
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
                    }
                }
            }
        }
    }
}
