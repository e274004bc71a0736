pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Parking

// A car park's card over the map: the back button and the expandable card. Its header shows the
// loading placeholder, the error view with a retry, or the car park: icon, name and address, the route
// button, the entry height, the status for the planned stay with the start day's hours (expanding to
// the week's), and the your-rate box. Below the header: availability, rates or restrictions, good to
// know and the contact row with a call button.
FocusScope {
    id: root

    required property POIParkingDetailsCardState cardState
    // The space above the collapsed card.
    required property real topPadding
    // Where the back button sits: clear of the screen's top edge and of the expanded card.
    property real backButtonTop: 12

    readonly property poiParkingDetailsCardContent content: cardState.content
    readonly property real expectedMinimumHeight: 90
    readonly property color textColor: Theme.colors.appTextColor
    readonly property color secondaryColor: Theme.colors.ParkingSecondaryTextColor
    readonly property color linkColor: Theme.colors.VESKAHighlightLinkColor
    property bool viewMoreOpenHours: false

    objectName: "parking-card"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    Component.onCompleted: cardState.cardShown()
    // Escape does what the back button does.
    Keys.onEscapePressed: root.cardState.back()

    MapCardBackButton {
        objectName: "parking-card-back"
        y: root.backButtonTop
        action: () => root.cardState.back()
    }

    ExpandableCardView {
        id: container
        topPadding: root.topPadding
        closeAction: () => root.cardState.back()
        canDismissWithGesture: true
        repositionAnimation: ({ duration: 200, easing: Easing.OutQuad })

        Item {
            id: cardBody

            Rectangle {
                anchors.fill: parent
                color: Theme.colors.listViewBackground
            }

            Flickable {
                id: scroller
                objectName: "parking-card-scroll"
                anchors.fill: parent
                contentWidth: width
                contentHeight: body.height + 24
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: body
                    width: scroller.width
                    spacing: 0

                    CardHeaderView {
                        id: headerView
                        objectName: "parking-card-header"
                        width: body.width
                        isDraggable: true

                        Item {
                            width: headerView.width
                            height: root.cardState.isLoaded ? loaded.height : root.expectedMinimumHeight

                            // The error view.
                            Column {
                                objectName: "parking-card-error"
                                visible: !root.cardState.isLoaded && root.cardState.hasError
                                width: parent.width
                                height: root.expectedMinimumHeight
                                ErrorText {
                                    objectName: "parking-card-error-text"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: root.cardState.errorText
                                }
                                Text {
                                    objectName: "parking-card-retry"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    text: Theme.capitalized(Theme.text("error_POI_Action_title"))
                                    font: Theme.font(16)
                                    color: Theme.colors.ModalActionText
                                    Accessible.name: text
                                    Pressable { radius: 4; onActivated: root.cardState.retry() }
                                }
                            }

                            // The loading placeholder.
                            ShimmerView {
                                objectName: "parking-card-loading"
                                contentCopyOpacity: 0.4
                                visible: !root.cardState.isLoaded && !root.cardState.hasError
                                x: 16
                                y: 8
                                width: parent.width - 32
                                height: root.expectedMinimumHeight - 16
                                content: Component {
                                    TintedImage {
                                        source: Theme.image("POI_Details_Header_Loading")
                                        color: Theme.colors.systemGray2
                                    }
                                }
                            }

                            // The loaded header, with a faint light shadow of what it draws.
                            BlurredShadow {
                                objectName: "parking-card-header-shadow"
                                visible: loaded.visible && GraphicsInfo.api !== GraphicsInfo.Software
                                anchors.fill: loaded
                                source: loaded
                                color: Qt.rgba(1, 1, 1, 0.1)
                                radius: 7
                                samples: 15
                                verticalOffset: 4
                            }
                            Column {
                                id: loaded
                                objectName: "parking-card-loaded"
                                visible: root.cardState.isLoaded
                                width: parent.width
                                spacing: 8

                                Item {
                                    objectName: "parking-card-top-gap"
                                    width: 1
                                    height: 8
                                }
                                Row {
                                    x: 16
                                    width: parent.width - 32
                                    spacing: 6

                                    Item {
                                        width: 22
                                        height: 24
                                        TintedImage {
                                            objectName: "parking-card-icon"
                                            y: -3
                                            width: root.content.isOnStreet ? 17 : 22
                                            height: root.content.isOnStreet ? 24 : 22
                                            source: Theme.image(root.content.isOnStreet ? "icn_parking_onstreet"
                                                                                        : "map_filter_parking_icon")
                                            color: root.textColor
                                            Accessible.ignored: true
                                        }
                                    }
                                    Column {
                                        width: parent.width - 28
                                        spacing: 4
                                        bottomPadding: 5

                                        Item {
                                            width: parent.width
                                            height: Math.max(names.height, routeButton.height)
                                            Column {
                                                id: names
                                                width: parent.width - routeButton.width
                                                spacing: 4
                                                ParkingText {
                                                    objectName: "parking-card-name"
                                                    width: parent.width - 16
                                                    text: root.content.name
                                                    font: Theme.font(16, "semibold")
                                                    lineSpacing: 5
                                                    wrapMode: Text.Wrap
                                                    Accessible.role: Accessible.Heading
                                                    Accessible.name: text
                                                }
                                                ParkingText {
                                                    objectName: "parking-card-address"
                                                    visible: root.content.showsAddress
                                                    width: parent.width - 16
                                                    text: root.content.address
                                                    font: Theme.font(16)
                                                    lineSpacing: 5
                                                    wrapMode: Text.Wrap
                                                    Accessible.role: Accessible.StaticText
                                                    Accessible.name: text
                                                }
                                            }
                                            Rectangle {
                                                id: routeButton
                                                objectName: "parking-route-button"
                                                anchors.right: parent.right
                                                width: 90
                                                height: 27
                                                radius: 13
                                                color: Theme.colors.BlackTextColor
                                                border.width: 2
                                                border.color: color
                                                Accessible.name: routeText.text
                                                Pressable { radius: 13; onActivated: root.cardState.route() }
                                                Row {
                                                    anchors.centerIn: parent
                                                    spacing: 4
                                                    TintedImage {
                                                        anchors.verticalCenter: parent.verticalCenter
                                                        width: 11
                                                        height: 16
                                                        source: Theme.image("Journey_RouteTo_Icon")
                                                        color: Theme.colors.WhiteTextColor
                                                    }
                                                    ParkingText {
                                                        id: routeText
                                                        anchors.verticalCenter: parent.verticalCenter
                                                        text: Theme.text("parking_detail_route").toUpperCase()
                                                        color: Theme.colors.WhiteTextColor
                                                        font: Theme.font(12)
                                                        lineSpacing: 2
                                                        Accessible.ignored: true
                                                    }
                                                }
                                            }
                                        }
                                        ParkingText {
                                            objectName: "parking-card-entry-height"
                                            visible: root.content.entryHeightText !== ""
                                            text: root.content.entryHeightText
                                            font: Theme.font(12)
                                            lineSpacing: 8
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: text
                                        }
                                        // The status for the stay and the start day's hours.
                                        Row {
                                            objectName: "parking-card-status-line"
                                            topPadding: 3
                                            spacing: 0
                                            // The status and the day's hours are read as one line, its parts
                                            // apart by commas where dots lay them out.
                                            Accessible.role: Accessible.StaticText
                                            Accessible.name: root.content.hours.hasHours
                                                             ? [root.content.hours.statusText]
                                                               .concat((root.content.hours.hoursText + root.content.hours.closeText)
                                                                       .split("\u2022"))
                                                               .map(part => part.trim().replace(/\s+/g, " "))
                                                               .filter(part => part !== "").join(", ")
                                                             : root.content.hours.statusText
                                            ParkingText {
                                                objectName: "parking-card-status"
                                                Accessible.ignored: true
                                                anchors.verticalCenter: parent.verticalCenter
                                                text: root.content.hours.statusText
                                                color: root.content.hours.hasHours ? root.content.hours.statusColor
                                                                                   : root.secondaryColor
                                                font: Theme.font(12)
                                                lineSpacing: 8
                                            }
                                            ParkingText {
                                                objectName: "parking-card-hours"
                                                Accessible.ignored: true
                                                anchors.verticalCenter: parent.verticalCenter
                                                visible: root.content.hours.hasHours
                                                text: root.content.hours.hoursText + root.content.hours.closeText
                                                font: Theme.font(12)
                                                lineSpacing: 8
                                            }
                                            Rectangle {
                                                objectName: "parking-card-hours-expander"
                                                anchors.verticalCenter: parent.verticalCenter
                                                visible: root.content.hours.hasHours
                                                width: 8 + 8 + 8
                                                height: 20
                                                color: Theme.colors.appSystemBackground
                                                Pressable {
                                                    radius: 4
                                                    onActivated: root.viewMoreOpenHours = !root.viewMoreOpenHours
                                                }
                                                Accessible.name: Theme.text(root.viewMoreOpenHours ? "accessibility_hide_week_hours"
                                                                                                   : "accessibility_show_week_hours")
                                                TintedImage {
                                                    anchors.centerIn: parent
                                                    width: 8
                                                    height: 6
                                                    rotation: root.viewMoreOpenHours ? 180 : 0
                                                    source: Theme.image("Arrow_down")
                                                    color: root.linkColor
                                                    Behavior on rotation {
                                                        NumberAnimation {
                                                            duration: 250
                                                        }
                                                    }
                                                }
                                            }
                                        }
                                        Repeater {
                                            model: root.viewMoreOpenHours && root.content.hours.hasHours
                                                   ? root.content.weekRows : []
                                            delegate: Item {
                                                id: dayRow
                                                required property var modelData
                                                required property int index
                                                objectName: "parking-card-week-" + index
                                                width: parent.width
                                                height: dayName.height + 3
                                                Accessible.role: Accessible.StaticText
                                                Accessible.name: dayRow.modelData.day + " " + dayRow.modelData.times
                                                ParkingText {
                                                    id: dayName
                                                    Accessible.ignored: true
                                                    y: 3
                                                    text: dayRow.modelData.day
                                                    color: root.secondaryColor
                                                    font: Theme.font(12)
                                                    lineSpacing: 10
                                                }
                                                ParkingText {
                                                    objectName: dayRow.objectName + "-times"
                                                    Accessible.ignored: true
                                                    y: 3
                                                    x: parent.width - 102 - 16
                                                    width: 102
                                                    text: dayRow.modelData.times
                                                    font: Theme.font(12)
                                                    lineSpacing: 10
                                                    fontSizeMode: Text.HorizontalFit
                                                    minimumPixelSize: 6
                                                }
                                            }
                                        }
                                    }
                                }
                                Rectangle {
                                    width: parent.width
                                    height: 1
                                    color: Qt.rgba(0x3C / 255, 0x3C / 255, 0x43 / 255, 0.36)
                                }
                                Item {
                                    width: parent.width
                                    height: myRate.height + 24
                                    MyRateView {
                                        id: myRate
                                        objectName: "parking-card-price"
                                        x: 18
                                        width: parent.width - 36
                                        cardState: root.cardState
                                        openParkingTimePicker: root.cardState.hasTimePicker()
                                                               ? () => root.cardState.openParkingTimePicker() : null
                                    }
                                }
                            }
                        }
                    }

                    // The sections.
                    Column {
                        objectName: "parking-card-content"
                        visible: root.cardState.isLoaded
                        width: parent.width
                        spacing: 0

                        // Availability.
                        Column {
                            objectName: "parking-card-availability"
                            x: 16
                            width: parent.width - 16
                            topPadding: 8
                            bottomPadding: 8
                            spacing: 5
                            ParkingText {
                                text: Theme.text("parking_detail_availability")
                                color: root.secondaryColor
                                font: Theme.font(12)
                                lineSpacing: 4
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Row {
                                spacing: 0
                                ParkingText {
                                    objectName: "parking-card-availability-text"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: root.content.availabilityText
                                    color: Theme.colors[root.content.availabilityColor] ?? root.textColor
                                    font: Theme.font(12)
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                                TintedImage {
                                    objectName: "parking-card-live-icon"
                                    visible: root.content.liveIcon !== ""
                                    y: -7
                                    x: 2
                                    width: 10
                                    height: 10
                                    source: root.content.liveIcon !== "" ? Theme.image(root.content.liveIcon) : ""
                                    color: Theme.colors[root.content.availabilityColor] ?? root.textColor
                                }
                            }
                            ParkingText {
                                objectName: "parking-card-updated"
                                topPadding: 1
                                text: root.content.updatedText
                                color: root.secondaryColor
                                font.family: Theme.font(10).family
                                font.pixelSize: 10
                                font.italic: true
                                lineSpacing: 10
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }
                        // Rates (off-street).
                        Item {
                            readonly property bool shown: root.content.rates.length > 0
                            visible: shown
                            width: parent.width
                            height: shown ? rates.height + 16 : 0
                            RatesView {
                                id: rates
                                x: 16
                                y: 8
                                width: parent.width - 32
                                parkingOptions: root.content.rates
                            }
                        }
                        // Restrictions (on-street).
                        Column {
                            objectName: "parking-card-restrictions"
                            visible: root.content.restrictions.length > 0
                            x: 36
                            width: parent.width - 36
                            topPadding: 12
                            bottomPadding: 4
                            spacing: 10
                            ParkingText {
                                text: Theme.text("parking_detail_restrictions")
                                color: root.secondaryColor
                                font: Theme.font(12)
                                lineSpacing: 4
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Repeater {
                                model: root.content.restrictions
                                delegate: Column {
                                    id: restriction
                                    required property var modelData
                                    required property int index
                                    objectName: "parking-restriction-" + index
                                    width: parent.width
                                    spacing: 8
                                    Row {
                                        width: parent.width
                                        // One restriction is read as one element.
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: [restriction.modelData.days, restriction.modelData.hours,
                                                          restriction.modelData.name, restriction.modelData.notes]
                                                         .filter(part => String(part ?? "") !== "").join(", ")
                                        Column {
                                            width: parent.width - right.width
                                            spacing: 5
                                            ParkingText {
                                                objectName: restriction.objectName + "-days"
                                                Accessible.ignored: true
                                                width: parent.width
                                                text: restriction.modelData.days
                                                font: Theme.font(15)
                                                fontSizeMode: Text.HorizontalFit
                                                minimumPixelSize: 7
                                            }
                                            ParkingText {
                                                objectName: restriction.objectName + "-hours"
                                                Accessible.ignored: true
                                                width: parent.width
                                                text: restriction.modelData.hours
                                                font: Theme.font(15)
                                            }
                                        }
                                        Column {
                                            id: right
                                            width: 119
                                            rightPadding: 16
                                            spacing: 5
                                            ParkingText {
                                                objectName: restriction.objectName + "-name"
                                                Accessible.ignored: true
                                                width: 103
                                                text: restriction.modelData.name
                                                font: Theme.font(15, "medium")
                                                wrapMode: Text.Wrap
                                            }
                                            ParkingText {
                                                width: 103
                                                Accessible.ignored: true
                                                text: restriction.modelData.notes
                                                font: Theme.font(15, "medium")
                                                wrapMode: Text.Wrap
                                            }
                                        }
                                    }
                                    Rectangle {
                                        objectName: restriction.objectName + "-separator"
                                        visible: restriction.modelData.hasSeparator
                                        width: parent.width - 16
                                        height: 0.5
                                        color: "#D2D5DF"
                                    }
                                }
                            }
                        }
                        // Good to know.
                        Column {
                            objectName: "parking-card-good-to-know"
                            visible: root.content.goodToKnow.length > 0
                            x: 16
                            width: parent.width - 16
                            topPadding: 8
                            bottomPadding: 8
                            spacing: 5
                            ParkingText {
                                text: Theme.text("parking_detail_good_to_know")
                                color: root.secondaryColor
                                font: Theme.font(12)
                                lineSpacing: 4
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            Column {
                                topPadding: 3
                                spacing: 5
                                Repeater {
                                    model: root.content.goodToKnow
                                    delegate: ParkingText {
                                        required property string modelData
                                        text: modelData
                                        font: Theme.font(15)
                                        Accessible.role: Accessible.StaticText
                                        Accessible.name: text
                                    }
                                }
                            }
                        }
                        // Contact.
                        Item {
                            objectName: "parking-card-contact"
                            readonly property bool shown: root.content.hasPhone
                            visible: shown
                            x: 16
                            width: parent.width - 32
                            height: shown ? Math.max(contact.height, callButton.height) + 16 : 0
                            Column {
                                id: contact
                                y: 8
                                spacing: 4
                                ParkingText {
                                    text: Theme.text("title_contact_details")
                                    color: root.secondaryColor
                                    font: Theme.font(12)
                                    Accessible.role: Accessible.Heading
                                    Accessible.name: text
                                }
                                ParkingText {
                                    objectName: "parking-card-phone"
                                    text: root.content.phoneText
                                    font: Theme.font(15, "medium")
                                    Accessible.role: Accessible.StaticText
                                    Accessible.name: text
                                }
                            }
                            Rectangle {
                                id: callButton
                                objectName: "parking-call-button"
                                anchors.right: parent.right
                                anchors.verticalCenter: parent.verticalCenter
                                width: callRow.width + 17
                                height: 30
                                radius: 15
                                color: "transparent"
                                border.width: 1
                                border.color: root.textColor
                                Accessible.name: callText.text
                                Pressable { radius: 15; onActivated: root.cardState.call() }
                                Row {
                                    id: callRow
                                    x: 5
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 3
                                    TintedImage {
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: 20
                                        height: 20
                                        source: Theme.image("icn-call")
                                        color: root.textColor
                                    }
                                    ParkingText {
                                        id: callText
                                        anchors.verticalCenter: parent.verticalCenter
                                        text: Theme.text("call")
                                        font: Theme.font(13, "medium")
                                        lineSpacing: 5
                                        Accessible.ignored: true
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
