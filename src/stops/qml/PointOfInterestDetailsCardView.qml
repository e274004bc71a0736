pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Stops

// A stop's card over the map: the back button, and the expandable card holding one of two faces. The
// stop face: the header (kind icon, name and address, alerts and route buttons, route filter capsules,
// favourite button) over the live departures. The focused face, while a departure is focused: its
// details with a close button over the timetable of its run.
Item {
    id: root

    required property StopCardViewState viewState
    // What a departure row does beyond its own state, handed down by the card.
    required property DepartureRowPresenter departureRows
    // What a timetable row reports, handed down by the card.
    required property TimetableStepActions timetableSteps
    // The space above the collapsed card.
    required property real topPadding
    // Where the back button sits: clear of the screen's top edge and of the expanded card.
    property real backButtonTop: 12

    readonly property PointOfInterestDetailsStore store: viewState.store
    readonly property ScheduledDepartureListItem focused: viewState.focusedDeparture
    readonly property real expectedMinimumHeight: 120

    objectName: "stop-card"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    Component.onCompleted: viewState.cardShown()

    MapCardBackButton {
        objectName: "stop-card-back"
        y: root.backButtonTop
        action: () => root.viewState.back()
    }

    ExpandableCardView {
        id: container
        topPadding: root.topPadding
        // A swipe down closes the card as the back button does.
        closeAction: () => root.viewState.back()
        canDismissWithGesture: true
        // Its expander is read by what the face is about: the departure focused, else the stop.
        title: root.focused !== null
               ? [root.focused.routeName, root.departureRows.platformDirection(root.focused)]
                 .filter(part => part !== "").join(", ")
               : root.viewState.stopName

        Item {
            id: content

            Rectangle {
                anchors.fill: parent
                color: Theme.colors.listViewBackground
            }

            // The focused face. Escape does what its close button does.
            FocusScope {
                id: focusedFace
                objectName: "stop-card-focused"
                visible: root.focused !== null
                anchors.fill: parent
                Keys.onEscapePressed: root.viewState.clearFocus()

                // Opened from the keyboard: the focus goes in to its first control. An alert lifting off the screen
                // opens nothing: the alert hands the focus back itself.
                onVisibleChanged: {
                    if (visible && departuresView.openedByKeyboard && !ScreenCover.changing) {
                        const first = focusedFace.nextItemInFocusChain(true)
                        let inside = first
                        while (inside && inside !== focusedFace)
                            inside = inside.parent
                        if (inside)
                            first.forceActiveFocus(Qt.TabFocusReason)
                    }
                }

                CardHeaderView {
                    id: focusedHeader
                    objectName: "stop-card-focused-header"
                    width: parent.width
                    isDraggable: true
                    closeAction: () => root.viewState.clearFocus()

                    Item {
                        width: focusedHeader.width
                        height: focusedInfo.height + 16

                        ScheduledDepartureDetailsInfoView {
                            id: focusedInfo
                            x: 16
                            width: parent.width - 32
                            scheduledDeparture: root.focused
                            departureRows: root.departureRows
                            isInQuickPreviewMode: false
                            stopName: ""
                        }
                    }
                }

                Item {
                    id: timetableSlot
                    objectName: "stop-card-timetable-slot"
                    anchors.top: focusedHeader.bottom
                    anchors.bottom: parent.bottom
                    width: parent.width

                    // One view per timetable store; the timetable needs the stop's kind for its icon, which
                    // comes with the details.
                    Repeater {
                        model: root.focused !== null && root.viewState.isLoaded && root.store.departureTimetableStore !== null
                               ? [root.store.departureTimetableStore] : []
                        delegate: DepartureTimetableView {
                            required property DepartureTimetableStore modelData
                            width: timetableSlot.width
                            height: timetableSlot.height
                            store: modelData
                            alertStore: root.viewState.alertStore
                            modals: root.viewState.modals
                            transportImage: root.viewState.transportIcon
                            timetableSteps: root.timetableSteps
                        }
                    }
                }
            }

            // The stop face. Escape does what its close button does.
            FocusScope {
                id: stopFace
                objectName: "stop-card-stop"
                visible: root.focused === null
                anchors.fill: parent
                Keys.onEscapePressed: root.viewState.close()

                // Back from a timetable opened from the keyboard: the focus returns to its departure.
                onVisibleChanged: {
                    if (visible && departuresView.openedByKeyboard && !ScreenCover.changing) {
                        departuresView.openedByKeyboard = false
                        departuresView.restoreFocus()
                    }
                }

                Item {
                    id: header
                    objectName: "stop-card-header"
                    width: parent.width
                    height: headerView.height
                    z: 1

                    // Drawn beside the close button, so read and reached just before it.
                    Item {
                        id: favouriteButton
                        objectName: "stop-card-favourite"
                        // Over the header, which draws above its siblings.
                        z: 2
                        visible: root.viewState.showsFavouriteButton
                        anchors.right: parent.right
                        anchors.rightMargin: 44
                        y: 7
                        width: 52
                        height: 40
                        opacity: root.viewState.isLoaded ? 1 : 0
                        enabled: root.viewState.isLoaded
                        Accessible.name: Theme.text(root.viewState.isFavourited ? "accessibility_remove_from_favourites"
                                                                                : "add_to_favourites_btn")

                        Pressable { ring.anchors.margins: 2; onActivated: root.viewState.favourite() }

                        TintedImage {
                            anchors.centerIn: parent
                            width: 18
                            height: 18
                            source: root.viewState.isFavourited ? Theme.image("favourited_yellow_ic")
                                                                : Theme.image("unfavourite_btn_ic")
                            color: root.viewState.isFavourited ? "#E7B258" : "#A4ACBF"
                        }
                    }

                    CardHeaderView {
                        id: headerView
                        objectName: "stop-card-header-view"
                        width: header.width
                        isDraggable: true
                        closeAction: () => root.viewState.close()

                        Item {
                            width: headerView.width
                            height: root.viewState.isLoaded ? Math.max(root.expectedMinimumHeight, headerContent.height + 8)
                                                            : root.expectedMinimumHeight

                            Column {
                                id: headerContent
                                visible: root.viewState.isLoaded
                                width: parent.width
                                spacing: 8

                                Row {
                                    x: 16
                                    width: parent.width - 32
                                    spacing: 4

                                    TintedImage {
                                        objectName: "stop-card-kind-icon"
                                        y: 2
                                        width: 16
                                        height: 16
                                        source: root.viewState.transportIcon
                                        // The kind icons are coloured badges: a tint would flatten them.
                                color: "transparent"
                                        Accessible.ignored: true
                                    }
                                    Column {
                                        width: parent.width - 20
                                        spacing: 4
                                        Text {
                                            objectName: "stop-card-name"
                                            width: parent.width
                                            text: root.viewState.stopName
                                            font: Theme.font(16, "semibold")
                                            color: Theme.colors.appTextColor
                                            wrapMode: Text.WordWrap
                                            lineHeightMode: Text.FixedHeight
                                            lineHeight: font.pixelSize + 5
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: text
                                            Accessible.description: Theme.text("accessibility_selected_poi")
                                        }
                                        Text {
                                            objectName: "stop-card-address"
                                            width: parent.width
                                            text: root.viewState.address
                                            font: Theme.font(16, "regular")
                                            color: Theme.colors.appTextColor
                                            wrapMode: Text.WordWrap
                                            lineHeightMode: Text.FixedHeight
                                            lineHeight: font.pixelSize + 5
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: text
                                            Accessible.ignored: !root.viewState.hasAddress
                                        }
                                    }
                                }

                                // The alerts button, then the route button at the trailing edge.
                                Item {
                                    x: 16
                                    width: parent.width - 32
                                    height: 31

                                    Item {
                                        objectName: "stop-card-alerts"
                                        visible: root.viewState.hasDisruptions
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: alertsLabel.width
                                        height: 27
                                        opacity: alertsTap.pressed ? 0.5 : 1
                                        Accessible.name: alertsText.text

                                        Pressable { id: alertsTap; radius: 4; onActivated: root.viewState.showAlerts() }

                                        Row {
                                            id: alertsLabel
                                            anchors.verticalCenter: parent.verticalCenter
                                            spacing: 4
                                            TintedImage {
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 12
                                                height: 12
                                                source: Theme.symbol("exclamationmark.triangle")
                                                color: Theme.colors.Disruption_Orange
                                                Accessible.ignored: true
                                            }
                                            Text {
                                                id: alertsText
                                                objectName: "stop-card-alerts-title"
                                                text: root.viewState.alertsButtonText
                                                font: Theme.font(12, "bold")
                                                color: Theme.colors.Disruption_Orange
                                            }
                                        }
                                    }

                                    Rectangle {
                                        objectName: "stop-card-route"
                                        anchors.right: parent.right
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 90
                                        height: 27
                                        radius: 13
                                        antialiasing: true
                                        color: Theme.colors.appTextColor
                                        border.width: 2
                                        border.color: Theme.colors.appTextColor
                                        opacity: routeTap.pressed ? 0.7 : 1
                                        Accessible.name: routeTitle.text

                                        Pressable {
                                            id: routeTap
                                            radius: 13
                                            onActivated: root.viewState.route()
                                        }

                                        Row {
                                            anchors.centerIn: parent
                                            spacing: 3
                                            TintedImage {
                                                anchors.verticalCenter: parent.verticalCenter
                                                width: 11
                                                height: 16
                                                source: Theme.image("Journey_RouteTo_Icon")
                                                color: Theme.colors.WhiteTextColor
                                            }
                                            Text {
                                                id: routeTitle
                                                objectName: "stop-card-route-title"
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: Theme.text("parking_detail_route").toUpperCase()
                                                font: Theme.font(13, "semibold")
                                                color: Theme.colors.WhiteTextColor
                                            }
                                        }
                                    }
                                }

                                RoutesFilterSelectionView {
                                    x: 16
                                    width: parent.width - 32
                                    store: root.store
                                }
                            }

                            // Until the details arrive.
                            ShimmerView {
                                objectName: "stop-card-header-loading"
                                visible: !root.viewState.isLoaded
                                width: parent.width
                                height: root.expectedMinimumHeight
                                contentCopyOpacity: 0.4
                                content: Component {
                                    Item {
                                        TintedImage {
                                            x: 16
                                            y: 8
                                            width: parent.width - 32
                                            height: parent.height - 16
                                            source: Theme.image("POI_Details_Header_Loading")
                                            color: RouteCapsuleStyle.systemGray2(Theme.isDark)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                ScheduledDeparturesView {
                    id: departuresView
                    anchors.top: header.bottom
                    anchors.bottom: parent.bottom
                    width: parent.width
                    store: root.store.scheduledDeparturesStore
                    departureRows: root.departureRows
                    alertStore: root.viewState.alertStore
                }
            }
        }
    }
}
