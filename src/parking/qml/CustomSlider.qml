pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Parking

// A slider drawn from its user's views: a track (which must size itself; it is measured), an optional
// fill up to the value and a thumb dragged along the track. The thumb follows the finger; the value
// moves in whole steps within the bounds and is written to valueTarget's valueProperty.
Item {
    id: root

    // The two-way value: read from and written to this object's property.
    required property QtObject valueTarget
    required property string valueProperty
    required property real lower
    required property real upper
    required property real step
    property Component minimumValueLabel: null
    property Component maximumValueLabel: null
    // Told true when a drag begins and false when it ends.
    property var editingChangedAction: null
    required property Component track
    property Component fill: null
    required property Component thumb
    required property size thumbSize

    readonly property real value: valueTarget ? valueTarget[valueProperty] : 0
    // Where the thumb frame's leading edge stands from the track's, and where it stood when the drag
    // began.
    property real xOffset: 0
    property real lastOffset: 0
    property size trackSize: Qt.size(0, 0)

    readonly property real percentage: SliderSteps.percentage(value, lower, upper)
    readonly property real fillWidth: trackSize.width * percentage
    readonly property real run: Math.max(0, trackSize.width - thumbSize.width)

    function trackMeasured(size) {
        const previous = root.trackSize
        root.trackSize = size
        if (previous.width === 0 && previous.height === 0) {
            root.xOffset = (size.width - root.thumbSize.width) * root.percentage
            root.lastOffset = root.xOffset
        }
    }
    function dragStarted() {
        root.lastOffset = root.xOffset
        if (typeof root.editingChangedAction === "function")
            root.editingChangedAction(true)
    }
    function dragChanged(translation) {
        root.xOffset = SliderSteps.clampedOffset(root.lastOffset + translation, root.run)
        root.valueTarget[root.valueProperty] = SliderSteps.valueAt(root.xOffset, root.run, root.lower, root.upper,
                                                                   root.step)
    }
    // Puts the thumb where the value lies, for a value set by a key or a screen reader.
    function placeThumb() {
        root.xOffset = root.run * root.percentage
        root.lastOffset = root.xOffset
    }
    function dragEnded() {
        if (typeof root.editingChangedAction === "function")
            root.editingChangedAction(false)
    }

    // Only a value of zero set from outside moves the thumb: back to the leading edge.
    onValueChanged: {
        if (value === 0)
            xOffset = 0
    }

    implicitWidth: row.implicitWidth
    implicitHeight: Math.max(trackSize.height, thumbSize.height)

    Row {
        id: row
        height: root.height
        spacing: 8

        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.minimumValueLabel
            active: root.minimumValueLabel !== null
        }
        Item {
            id: slider
            objectName: "custom-slider-track-area"
            width: root.trackSize.width
            height: root.trackSize.height
            anchors.verticalCenter: parent.verticalCenter

            Loader {
                id: trackLoader
                objectName: "custom-slider-track"
                sourceComponent: root.track
                anchors.centerIn: parent
                onLoaded: root.trackMeasured(Qt.size(item.width, item.height))
                Connections {
                    target: trackLoader.item
                    function onWidthChanged() { root.trackMeasured(Qt.size(trackLoader.item.width, trackLoader.item.height)) }
                    function onHeightChanged() { root.trackMeasured(Qt.size(trackLoader.item.width, trackLoader.item.height)) }
                }
            }
            Loader {
                objectName: "custom-slider-fill"
                active: root.fill !== null
                sourceComponent: root.fill
                x: 0
                y: 0
                width: root.fillWidth
                height: root.trackSize.height
                onLoaded: {
                    item.width = Qt.binding(() => width)
                    item.height = Qt.binding(() => height)
                }
            }
            Item {
                id: thumbFrame
                objectName: "custom-slider-thumb"
                x: root.xOffset
                width: root.thumbSize.width
                height: root.thumbSize.height
                anchors.verticalCenter: parent.verticalCenter

                Loader {
                    anchors.centerIn: parent
                    sourceComponent: root.thumb
                }
                MouseArea {
                    anchors.fill: parent
                    preventStealing: true
                    // The finger's handle only: a screen reader steps the slider itself.
                    Accessible.ignored: true
                    property real startX: 0
                    onPressed: mouse => {
                        startX = mapToItem(root, mouse.x, mouse.y).x
                        root.dragStarted()
                    }
                    onPositionChanged: mouse => root.dragChanged(mapToItem(root, mouse.x, mouse.y).x - startX)
                    onReleased: root.dragEnded()
                    onCanceled: root.dragEnded()
                }
            }
        }
        Loader {
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: root.maximumValueLabel
            active: root.maximumValueLabel !== null
        }
    }
}
