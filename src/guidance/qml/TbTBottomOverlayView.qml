pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Guidance

// The card at the bottom of guidance: the header with the remaining time and distance and the end
// button, over the directions still ahead. It rests low, under the map, or pulled up to just below
// the banner; the user drags it between the two.
Item {
    id: root

    required property TurnByTurnNavigationStore store
    // A function without arguments, run by the end button; or null.
    property var endAction: null

    function focusEnd() {
        header.focusEnd()
    }
    // The low rest's top, from the top of the screen.
    required property real lowPadding
    readonly property real fullPadding: 116
    readonly property TurnByTurnCardDrag drag: rules

    objectName: "guidance-card"

    TurnByTurnCardDrag {
        id: rules
        lowPadding: root.lowPadding
        fullPadding: root.fullPadding
    }
    TbTDirectionRows {
        id: directionRows
        store: root.store
    }

    Item {
        id: card
        objectName: "guidance-card-body"
        property real shownPadding: rules.topPadding
        Behavior on shownPadding {
            enabled: rules.settling
            NumberAnimation {
                duration: 200
                easing.type: Easing.OutQuad
            }
        }
        y: shownPadding
        width: root.width
        height: root.height - root.fullPadding

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: Theme.colors.listViewBackground
        }
        CardCornerClip {
            anchors.fill: parent
            radius: 10
            corners: RoundedCorner.TopLeft | RoundedCorner.TopRight

            ListView {
                id: list
                objectName: "guidance-directions"
                y: header.height
                width: parent.width
                height: parent.height - header.height
                clip: true
                visible: directionRows.hasDirections
                model: directionRows.rows
                interactive: rules.isUp
                delegate: GuidanceDirectionRow {
                    required property var modelData
                    required property int index
                    objectName: "guidance-direction-" + index
                    width: ListView.view.width
                    row: modelData
                }
            }
            TbTCardHeaderView {
                id: header
                width: parent.width
                store: root.store
                endAction: () => {
                    if (typeof root.endAction === "function")
                        root.endAction()
                }

                DragHandler {
                    id: dragger
                    target: null
                    yAxis.enabled: true
                    xAxis.enabled: false
                    onTranslationChanged: rules.dragChanged(translation.y,
                                                            centroid.scenePosition.y - root.mapToItem(null, 0, 0).y)
                    onActiveChanged: if (!active) rules.dragEnded(translation.y,
                                                                  centroid.scenePosition.y - root.mapToItem(null, 0, 0).y)
                }
            }
        }
    }
}
