pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops

// The strip of a journey's legs: per leg its mode icon, the minutes of a walking, cycling or driving
// leg, the route capsule of a train, tram or bus leg, and an arrow to the next leg; an overflow
// counter stands for the legs not drawn. It scrolls sideways when it is wider than its place.
Flickable {
    id: root

    // JourneyTripChain::slotValues.
    required property var chainSlots
    // JourneyTripChain::accessibilityText of the same legs.
    property string accessibilityText: ""

    implicitHeight: Math.max(24, row.height)
    height: implicitHeight
    contentWidth: row.width
    contentHeight: row.height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    interactive: contentWidth > width
    clip: true

    Accessible.role: Accessible.StaticText
    Accessible.name: accessibilityText

    Row {
        id: row
        spacing: 8
        height: 22

        Repeater {
            model: root.chainSlots

            Item {
                id: slot
                required property var modelData
                required property int index
                objectName: "journey-chain-slot-" + index
                width: modelData.isCounter ? counter.implicitWidth : leg.width
                height: row.height

                Text {
                    id: counter
                    objectName: "journey-chain-counter"
                    visible: slot.modelData.isCounter
                    anchors.verticalCenter: parent.verticalCenter
                    text: slot.modelData.counterText
                    font: Theme.font(16)
                    color: Theme.colors.appTextColor
                }

                Row {
                    id: leg
                    visible: !slot.modelData.isCounter
                    anchors.verticalCenter: parent.verticalCenter
                    height: parent.height

                    TintedImage {
                        anchors.verticalCenter: parent.verticalCenter
                        source: slot.modelData.icon ?? ""
                        // The mode drawings carry their own colours on a disc: a tint would blot them.
                        color: "transparent"
                        height: 20
                        width: 20
                    }
                    Text {
                        objectName: "journey-chain-minutes"
                        visible: slot.modelData.showsMinutes === true
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.verticalCenterOffset: 5
                        leftPadding: 2
                        text: slot.modelData.minutes ?? ""
                        font: Theme.font(12)
                        color: Theme.colors.appTextColor
                    }
                    Item {
                        readonly property bool shown: slot.modelData.showsCapsule === true
                        visible: shown
                        width: shown ? capsule.width + 4 : 0
                        height: parent.height
                        RouteCapsuleView {
                            id: capsule
                            objectName: "journey-chain-capsule"
                            x: 4
                            anchors.verticalCenter: parent.verticalCenter
                            name: slot.modelData.capsuleName ?? ""
                            color: slot.modelData.capsuleColor ?? "black"
                            isNightService: slot.modelData.capsuleNight === true
                            isFilled: true
                            isForFavouriteSelection: false
                            showFavIndicator: false
                            font: Theme.font(12)
                            padding: Qt.size(6, 2)
                            maxWidth: slot.modelData.capsuleMaxWidth ?? 180
                            // The strip reads its legs, routes included.
                            Accessible.ignored: true
                        }
                    }
                    Item {
                        readonly property bool shown: slot.modelData.hasNext === true
                        visible: shown
                        width: shown ? 15 : 0
                        height: parent.height
                        TintedImage {
                            objectName: "journey-chain-arrow"
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            source: Theme.symbol("arrowtriangle.right.fill")
                            color: Theme.colors.appTextColor
                            width: 7
                            height: 10
                        }
                    }
                }
            }
        }
    }
}
