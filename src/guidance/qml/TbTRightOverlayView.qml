pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Guidance

// The round buttons at the right-hand edge of guidance: back onto the user (while the position is
// known; outlined while the map is turned from north) and spoken prompts on or off. The column's size
// goes to the guidance map store.
Item {
    id: root

    required property TurnByTurnNavigationStore store
    readonly property MapStore mapStore: store.mapStore
    readonly property bool showUserLocationIcon: mapStore.hasUserLocation
    readonly property bool showOutline: !mapStore.isMapOnNorth

    objectName: "guidance-side-buttons"
    implicitHeight: column.height

    component RoundButton: Item {
        id: button
        required property url icon
        property real shift: 0
        signal tapped()
        width: 40
        height: 40

        Rectangle {
            anchors.fill: parent
            radius: 20
            color: Theme.colors.appSystemBackground
            border.width: 1
            border.color: Qt.rgba(0, 0, 0, 0.06)
        }
        TintedImage {
            x: 11 - button.shift
            y: 11 + button.shift
            width: 18
            height: 18
            source: button.icon
            color: Theme.colors.appTextColor
        }
        Pressable {
            radius: 20
            onActivated: button.tapped()
        }
    }

    Column {
        id: column
        anchors.right: parent.right
        anchors.rightMargin: 10
        spacing: 15

        RoundButton {
            objectName: "guidance-recenter-button"
            visible: root.showUserLocationIcon
            icon: Theme.image(root.showOutline ? "icnLocation-outlined" : "icn_location")
            shift: 1
            Accessible.name: Theme.text("accessibility_reposition_location")
            onTapped: root.store.repositionWithUsersLocation()
        }
        RoundButton {
            objectName: "guidance-sound-button"
            icon: Theme.image(root.store.isPlaySoundOpen ? "icnAudioOn" : "icnAudioOff")
            Accessible.name: Theme.text(root.store.isPlaySoundOpen ? "accessibility_mute_spoken_directions"
                                                                   : "accessibility_unmute_spoken_directions")
            onTapped: root.store.isPlaySoundOpen = !root.store.isPlaySoundOpen
        }

        onWidthChanged: root.mapStore.overlayControlsViewSize = Qt.size(width, height)
        onHeightChanged: root.mapStore.overlayControlsViewSize = Qt.size(width, height)
    }
}
