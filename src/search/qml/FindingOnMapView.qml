pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Cards

// Picking a place on the map: a back button at the top, the map's floating controls, and a short card
// at the bottom that asks for a long press on the map. Everything else lets taps and long presses
// through to the map.
Item {
    id: root

    required property QtObject mapStore
    // A function without arguments: the way back to the search.
    required property var backAction
    property var proxySafeAreaInsets: ({ top: 0, leading: 0, bottom: 0, trailing: 0 })
    property real backButtonTop: 12

    objectName: "finding-on-map-view"

    MapCardBackButton {
        objectName: "finding-on-map-back-button"
        y: root.backButtonTop
        action: root.backAction
    }
    // The hint card's shadow, under the column that places the card.
    BlurredShadow {
        x: column.x + hintCard.x
        y: column.y + hintCard.y
        width: hintCard.width
        height: hintCard.height
        source: hintCard
        color: Qt.rgba(0, 0, 0, 0.07)
        radius: 17
        verticalOffset: -4
    }
    Column {
        id: column
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 16

        MapOverlayControlsView {
            width: column.width
            height: root.mapStore.hasUserLocation ? 120 : 60
            store: root.mapStore
            proxySafeAreaInsets: root.proxySafeAreaInsets
        }
        Rectangle {
            id: hintCard
            objectName: "finding-on-map-card"
            width: column.width
            height: hint.height
            color: Theme.colors.appSystemBackground
            radius: 9

            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }
            MouseArea {
                anchors.fill: parent
            }
            Column {
                id: hint
                width: parent.width
                spacing: 8
                bottomPadding: 30

                // A spacer, so that the stack's spacing follows it as it follows every child.
                Item {
                    width: 1
                    height: 27
                }
                // Drawn in the hand's colour set: the drawing's own navy is lost on the dark card.
                TintedImage {
                    objectName: "finding-on-map-icon"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 24
                    height: 29
                    source: Theme.image("hand_point_ic")
                    color: Theme.colors.HandIcon
                }
                Text {
                    objectName: "finding-on-map-title"
                    anchors.horizontalCenter: parent.horizontalCenter
                    topPadding: 12
                    text: Theme.text("choose_on_map")
                    font: Theme.font(20, "semibold")
                    color: Theme.colors.appTextColor
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "finding-on-map-hint"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Theme.text("long_press_to_drop_pin")
                    font: Theme.font(12, "regular")
                    color: Theme.colors.appTextColor
                    opacity: 0.7
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
    }
}
