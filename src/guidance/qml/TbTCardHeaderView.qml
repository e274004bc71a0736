pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Guidance

// The guidance card's header: the remaining time, the remaining distance with the arrival time, and
// the button that ends guidance.
Rectangle {
    id: root

    required property TurnByTurnNavigationStore store
    property bool isDraggable: true
    // A function without arguments; the end button shows while one is set.
    property var endAction: null

    objectName: "guidance-header"

    function focusEnd() {
        endButton.forceActiveFocus(Qt.OtherFocusReason)
    }
    height: 108
    color: Theme.colors.HeaderCarBG

    GrabBar {
        visible: root.isDraggable
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 16
        Accessible.ignored: true
    }

    Item {
        x: 16
        y: 20
        width: root.width - 32
        height: 88

        Column {
            objectName: "guidance-remaining"
            anchors.verticalCenter: endButton.verticalCenter
            width: parent.width - (endButton.shown ? endButton.width + 10 : 0)
            spacing: 4

            Text {
                objectName: "guidance-remain-time"
                visible: root.store.hasUserLocation
                width: parent.width
                text: root.store.remainTime
                color: Theme.colors.appTextColor
                font: Theme.font(24, "semibold")
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: Theme.spokenDuration(text)
            }
            Text {
                objectName: "guidance-remain-distance"
                visible: root.store.hasUserLocation
                width: parent.width
                text: root.store.remainDistance + root.store.remainDistanceLbl + " • " + root.store.arrivalTime
                color: Theme.colors.appTextColor
                font: Theme.font(18, "medium")
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            // Until a first position nothing is measured from where the user is, so no figures.
            Text {
                objectName: "guidance-awaiting-position"
                visible: !root.store.hasUserLocation
                width: parent.width
                text: Theme.text("error_location_title")
                color: Theme.colors.appTextColor
                font: Theme.font(18, "medium")
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Rectangle {
            id: endButton
            objectName: "guidance-end-button"
            readonly property bool shown: root.endAction !== null
            visible: shown
            anchors.right: parent.right
            y: 6
            width: 88
            height: 44
            radius: 22
            color: Theme.colors.red
            Accessible.name: label.text

            Text {
                id: label
                anchors.centerIn: parent
                text: Theme.capitalized(Theme.text("turnbyturn_end")).toUpperCase()
                color: "white"
                font: Theme.font(15, "semibold")
            }
            Pressable {
                radius: 22
                onActivated: if (typeof root.endAction === "function") root.endAction()
            }
        }
    }
}
