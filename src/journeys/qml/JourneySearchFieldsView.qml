pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Journeys

// The origin and destination fields in one rounded box with their icons and the swap button, and
// under them the time row that opens the time picker.
Column {
    id: root

    required property JourneySearchViewState viewState
    readonly property JourneySearchStore store: viewState.store

    objectName: "journey-search-fields"

    // Gives the keyboard's focus to the time row, when the time picker it opened closes.
    function focusTimeRow() {
        timeRowButton.forceActiveFocus(Qt.TabFocusReason)
    }

    component Field: Item {
        id: field
        required property string label
        required property string place
        required property string name
        signal tapped()

        objectName: name
        width: parent ? parent.width : 0
        height: 44
        Accessible.name: label + ": " + (place !== "" ? place : Theme.text("journey_select_location"))

        Pressable { radius: 6; ring.anchors.margins: 2; onActivated: field.tapped() }

        Row {
            x: 16
            width: parent.width - 32
            anchors.verticalCenter: parent.verticalCenter
            Text {
                id: fieldLabel
                text: field.label + ": "
                font: Theme.font(17)
                color: Theme.colors.secondaryAppTextColor
            }
            Text {
                objectName: field.name + "-value"
                width: parent.width - fieldLabel.width
                text: field.place !== "" ? field.place : Theme.text("journey_select_location")
                font: Theme.font(17)
                color: field.place !== "" ? Theme.colors.appTextColor : Theme.colors.secondaryAppTextColor
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
    }

    Row {
        width: root.width
        leftPadding: 16
        rightPadding: 4
        bottomPadding: 8

        Column {
            width: 16
            height: 80
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true
            TintedImage {
                source: Theme.image("Journey_From_Icon")
                color: Theme.colors.appTextColor
                width: 16
                height: 16
            }
            Item { width: 1; height: 16 }
            TintedImage {
                source: Theme.image("Journey_Down_Arrow_Icon")
                color: Theme.colors.appTextColor
                width: 16
                height: 16
            }
            Item { width: 1; height: 16 }
            TintedImage {
                source: Theme.image("Journey_To_Icon")
                color: "transparent"
                width: 16
                height: 16
            }
        }

        Item {
            width: root.width - 16 - 4 - 16
            height: box.height

            Rectangle {
                id: box
                x: 16
                // Half the swap button's tap area lies beyond the box's edge: it stays inside the row.
                width: parent.width - 16 - 22
                height: fields.height
                radius: 8
                color: Theme.colors.searchbarBackground
                clip: true

                Column {
                    id: fields
                    width: parent.width
                    Field {
                        name: "journey-from-field"
                        label: Theme.capitalized(Theme.text("shared_from"))
                        place: root.store.fromDestinationName
                        onTapped: root.viewState.presentSearchForOrigin()
                    }
                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.colors.appTextColor
                        opacity: 0.12
                    }
                    Field {
                        name: "journey-to-field"
                        label: Theme.capitalized(Theme.text("shared_to"))
                        place: root.store.toDestinationName
                        onTapped: root.viewState.presentSearchForDestination()
                    }
                }
            }
            Item {
                objectName: "journey-swap-button"
                width: 44
                height: 44
                x: box.x + box.width - 22
                anchors.verticalCenter: box.verticalCenter
                Accessible.name: Theme.text("accessibility_swap_from_to")

                Pressable { radius: 15; ring.anchors.margins: 5; onActivated: root.viewState.swap() }

                Rectangle {
                    objectName: "journey-swap-circle"
                    anchors.centerIn: parent
                    width: 30
                    height: 30
                    radius: 15
                    color: Theme.colors.appSystemBackground
                }
                TintedImage {
                    objectName: "journey-swap-icon"
                    anchors.centerIn: parent
                    source: Theme.image("Journey_Swap_Icon")
                    color: Theme.colors.appTextColor
                    width: 13
                    height: 12
                    rotation: root.viewState.isSwapped ? 180 : 0
                    Behavior on rotation {
                        NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
                    }
                }
            }
        }
    }

    Item {
        id: timeRowButton
        objectName: "journey-time-row"
        width: root.width
        height: timeRow.height + 16
        // The whole row takes the tap, so the whole row is the button.
        Accessible.name: root.viewState.timeText

        Pressable { radius: 6; ring.anchors.margins: 2; onActivated: root.viewState.tapTimeRow() }

        Row {
            id: timeRow
            x: 19
            y: 8
            spacing: 8
            TintedImage {
                anchors.verticalCenter: parent.verticalCenter
                source: Theme.image("clock")
                color: Theme.isDark ? "white" : Theme.colors.highlightLinkColor
                width: 12
                height: 12
                Accessible.ignored: true
            }
            Text {
                objectName: "journey-time-text"
                text: root.viewState.timeText
                font: Theme.font(13)
                color: Theme.colors.highlightLinkColor
            }
        }
    }
}
