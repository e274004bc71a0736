// Not bound: its components are handed to views of other files (shimmer, loaders in the card).
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Cards
import Lumra.Stops
import Lumra.Journeys

// The card of a chosen journey over the map, in its draggable card. A cycling journey shows its
// duration, distance, arrival and climb with the guidance start button over its directions; any other
// journey its destination, arrival, leg chain and labels over its leg list.
Item {
    id: root

    required property JourneyDetailsCardState cardState
    // The map screen's map store: whether the user's position is known, and the map controls.
    required property QtObject mapStore
    // What the legs' stop rows report, handed down by the slot.
    required property TimetableStepActions timetableSteps
    property real safeAreaTop: 0
    property real safeAreaBottom: 0
    property bool showsMapControls: true
    readonly property bool isCycle: cardState.isCycleJourney

    objectName: "journey-details"

    Binding {
        target: root.cardState
        property: "screenHeight"
        value: root.height
    }
    Binding {
        target: root.cardState
        property: "topInset"
        value: root.safeAreaTop
    }
    Binding {
        target: root.cardState
        property: "hasUserLocation"
        value: root.mapStore?.hasUserLocation ?? false
    }
    Binding {
        target: root.cardState
        property: "summaryHeight"
        value: 16 + header.height + root.safeAreaBottom
    }

    // Where the card's drawn part begins, below the map controls it carries: pulled up, it covers what
    // the screen shows over the map there.
    readonly property real drawnTop: dragRules.topPadding + root.cardState.topExtraAppendingViewHeight + 16

    JourneyExpandableCardDrag {
        id: dragRules
        topPaddingForFullScreen: root.cardState.topPaddingForFullScreen
        topPaddingForNormal: root.cardState.topPaddingForNormal
        topPaddingForMinimized: root.cardState.topPaddingForMinimized
        topExtraAppendingViewHeight: root.cardState.topExtraAppendingViewHeight
        screenHeight: root.height
    }

    Component.onCompleted: {
        dragRules.placeAtRest(JourneyExpandableCardDrag.Minimized)
        root.cardState.appeared()
    }
    // A new screen size or a known position moves the resting heights: the card goes to its own anew,
    // once the rules have taken the new paddings.
    Connections {
        target: root.cardState
        function onGeometryChanged() {
            Qt.callLater(() => dragRules.placeAtRest(dragRules.viewMode))
        }
    }

    JourneyExpandableCardView {
        id: expandable
        anchors.fill: parent
        rules: dragRules
        // Over the grab bar of the header, below the map controls the card carries.
        grabBarY: root.cardState.topExtraAppendingViewHeight + 16 + 4

        Column {
            id: column

            Loader {
                width: parent.width
                height: root.cardState.topExtraAppendingViewHeight
                active: root.showsMapControls
                sourceComponent: MapOverlayControlsView {
                    store: root.mapStore
                    proxySafeAreaInsets: ({ top: root.safeAreaTop, leading: 0, bottom: root.safeAreaBottom, trailing: 0 })
                }
            }
            Item { width: 1; height: 16 }

            Item {
                id: header
                width: parent.width
                height: headerLoader.height

                Loader {
                    id: headerLoader
                    width: parent.width
                    sourceComponent: root.isCycle ? cyclingHeader : otherHeader
                }
            }

            Rectangle {
                width: parent.width
                height: Math.max(0, expandable.height - dragRules.topPadding - y)
                color: Theme.colors.listViewBackground

                Loader {
                    anchors.fill: parent
                    sourceComponent: root.isCycle ? directionsList : legList
                }
            }
        }
    }

    MapCardBackButton {
        objectName: "journey-details-back"
        x: 16
        y: root.safeAreaTop + 12
        action: () => root.cardState.back()
    }

    Component {
        id: cyclingHeader
        CardHeaderView {
            isDraggable: true
            width: header.width

            Item {
                width: header.width
                height: 108 + 15 + 30

                Column {
                    x: 16
                    y: 15
                    width: parent.width - 32 - (start.shown ? start.width : 0) - 20
                    spacing: 4
                    Text {
                        objectName: "journey-details-duration"
                        text: root.cardState.durationText
                        font: Theme.font(20, "semibold")
                        color: Theme.colors.appTextColor
                        elide: Text.ElideRight
                        width: parent.width
                        Accessible.role: Accessible.Heading
                        Accessible.name: Theme.spokenDuration(text)
                    }
                    Text {
                        objectName: "journey-details-distance"
                        text: root.cardState.distanceArrivalText
                        font: Theme.font(18, "medium")
                        color: Theme.colors.appTextColor
                        elide: Text.ElideRight
                        width: parent.width
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Row {
                        objectName: "journey-details-elevation"
                        visible: root.cardState.showsElevation
                        spacing: 4
                        // Read as one line; the arrows say which figure is the climb.
                        Accessible.role: Accessible.StaticText
                        Accessible.name: Theme.text("Route_elevation") + " " + root.cardState.ascentText + " "
                                         + Theme.text("accessibility_elevation_up") + ", " + root.cardState.descentText
                                         + " " + Theme.text("accessibility_elevation_down")
                        Text {
                            rightPadding: 4
                            text: Theme.text("Route_elevation")
                            font: Theme.font(15)
                            color: Theme.colors.secondaryAppTextColor
                        }
                        Text {
                            text: root.cardState.ascentText
                            font: Theme.font(15)
                            color: Theme.colors.secondaryAppTextColor
                        }
                        TintedImage {
                            anchors.verticalCenter: parent.verticalCenter
                            source: Theme.image("icn-elevation-up")
                            color: "transparent"
                            width: 14
                            height: 14
                        }
                        Text {
                            text: root.cardState.descentText
                            font: Theme.font(15)
                            color: Theme.colors.secondaryAppTextColor
                        }
                        TintedImage {
                            anchors.verticalCenter: parent.verticalCenter
                            source: Theme.image("icn-elevation-down")
                            color: "transparent"
                            width: 14
                            height: 14
                        }
                    }
                }

                Rectangle {
                    id: start
                    objectName: "journey-start-button"
                    readonly property bool shown: root.cardState.showsStartButton
                    visible: shown
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    y: 15
                    width: 88
                    height: 44
                    radius: 22
                    color: Theme.colors.appTextColor
                    border.width: 2
                    border.color: Theme.colors.appTextColor
                    Accessible.name: startLabel.text

                    Row {
                        anchors.centerIn: parent
                        spacing: 4
                        TintedImage {
                            anchors.verticalCenter: parent.verticalCenter
                            source: Theme.image("icnStartWhite")
                            color: Theme.colors.whiteTextColor
                            width: 14
                            height: 14
                        }
                        Text {
                            id: startLabel
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, 88 - 32 - 18)
                            text: root.cardState.startButtonText
                            font: Theme.font(15, "medium")
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 7
                            color: Theme.colors.whiteTextColor
                        }
                    }
                    Pressable {
                        radius: 22
                        onActivated: root.cardState.start()
                    }
                }
            }
        }
    }

    Component {
        id: otherHeader
        CardHeaderView {
            isDraggable: true
            width: header.width
            closeAction: () => root.cardState.close()

            Column {
                x: 16
                width: header.width - 32
                spacing: 4
                bottomPadding: 16

                Text {
                    objectName: "journey-details-destination"
                    width: parent.width - 70
                    text: root.cardState.destinationName
                    font: Theme.font(20, "semibold")
                    color: Theme.colors.appTextColor
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    lineHeight: 1.15
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Item {
                    width: parent.width
                    height: Math.max(address.height, arrival.height + 4)
                    Text {
                        id: address
                        objectName: "journey-details-address"
                        visible: text !== ""
                        width: parent.width - arrival.width - 8
                        text: root.cardState.destinationAddress
                        font: Theme.font(13)
                        color: Theme.colors.secondaryAppTextColor
                        wrapMode: Text.WordWrap
                        maximumLineCount: 4
                        lineHeight: 1.15
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        id: arrival
                        objectName: "journey-details-arrival"
                        anchors.right: parent.right
                        width: Math.min(implicitWidth, 120)
                        text: root.cardState.arrivalText
                        font: Theme.font(13)
                        color: Theme.colors.appTextColor
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        lineHeight: 1.15
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                }
                Item {
                    width: parent.width
                    height: chain.height + 16
                    JourneyTripChainView {
                        id: chain
                        y: 8
                        width: parent.width
                        chainSlots: root.cardState.chain
                        accessibilityText: root.cardState.chainAccessibility
                    }
                }
                Row {
                    objectName: "journey-details-badges"
                    visible: root.cardState.badges.length > 0
                    spacing: 16
                    Repeater {
                        model: root.cardState.badges
                        RouteConditionBadge {
                            required property var modelData
                            badge: modelData
                        }
                    }
                }
            }
        }
    }

    Component {
        id: directionsList
        ListView {
            objectName: "journey-directions"
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.cardState.directionRows
            delegate: JourneyDirectionCell {
                required property var modelData
                required property int index
                objectName: "journey-direction-row-" + index
                width: ListView.view.width
                row: modelData
            }
        }
    }

    Component {
        id: legList
        JourneyDetailsListView {
            rows: root.cardState.legRows
            timetableSteps: root.timetableSteps
            showDisruptions: legIndex => root.cardState.showDisruptions(legIndex)
        }
    }
}
