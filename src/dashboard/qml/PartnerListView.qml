pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Parking
import Lumra.Stops
import Lumra.Favourites
import Lumra.Dashboard

// The list under the home card's search bar: the favourite places as pills ending with the add pill,
// then either the off-street car parks (while the map shows parking) or a list of the favourite stops
// and the partner offers.
Item {
    id: root

    required property PartnerList list
    required property DepartureRowPresenter departureRows
    // The off-street list's row, when the dashboard is given one; else the list's own.
    property Component offStreetCell: null
    // The width of the screen the card fills.
    property real screenWidth: width

    objectName: "partner-list"
    // How much the stay's summary, wrapped, is taller than one line; 0 out of parking.
    readonly property real stayOverflow: root.list.isParkingMode ? offStreet.stayOverflow : 0

    // The list's look holds for every list of the app from now on.
    Component.onCompleted: ListAppearance.applyAppListAppearance()

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.appSystemBackground
    }

    component Pill: Item {
        id: pill

        required property string icon
        required property string label
        // Where a kept place is: "Home" alone tells which home only with it.
        property string address: ""
        property real leadingPadding: 13
        property real trailingPadding: 13
        property real iconSpacing: 9
        signal tapped()

        implicitWidth: pillRow.implicitWidth + leadingPadding + trailingPadding
        implicitHeight: pillRow.implicitHeight + 16
        Accessible.name: label
        Accessible.description: address !== label ? address : ""

        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: "transparent"
            border.width: 0.5
            border.color: "#B5B5B5"
            antialiasing: true
        }
        Row {
            id: pillRow
            x: pill.leadingPadding
            y: 8
            spacing: pill.iconSpacing
            opacity: pillTap.pressed ? 0.5 : 1

            TintedImage {
                anchors.verticalCenter: parent.verticalCenter
                width: 18
                height: 24
                source: Theme.image(pill.icon)
                color: Theme.colors.appTextColor
            }
            Text {
                objectName: pill.objectName + "-text"
                anchors.verticalCenter: parent.verticalCenter
                text: pill.label
                color: Theme.colors.appTextColor
                font: Theme.font(15, "semibold")
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize + 5
                verticalAlignment: Text.AlignVCenter
                // The pill carries its label.
                Accessible.ignored: true
            }
        }
        Pressable { id: pillTap; radius: pill.height / 2; onActivated: pill.tapped() }
    }

    Column {
        id: places
        objectName: "dashboard-favourite-places"
        width: root.width
        readonly property bool shown: root.list.showsFavouritePlaces
        visible: shown
        height: shown ? implicitHeight : 0
        bottomPadding: 4

        // The pills are 40 points high: the strip is as tall, in a row of 36 (the pills reach past it).
        Flickable {
            x: 16
            width: parent.width - 32
            height: 40
            contentWidth: pills.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: pills
                height: parent.height
                spacing: 8

                Repeater {
                    model: root.list.favouritePlaces
                    delegate: Pill {
                        required property var modelData
                        required property int index
                        objectName: "dashboard-favourite-place-" + index
                        y: (pills.height - height) / 2
                        icon: modelData.icon
                        label: modelData.name
                        address: modelData.address ?? ""
                        onTapped: root.list.selectFavouritePlace(index)
                    }
                }
                Pill {
                    objectName: "dashboard-add-favourite"
                    y: (pills.height - height) / 2
                    icon: "plus_ic"
                    label: Theme.text("add_favourite")
                    leadingPadding: 8
                    trailingPadding: 16
                    iconSpacing: 5
                    onTapped: root.list.addNewFavourite()
                }
            }
        }
    }

    // Parking: the off-street car parks and nothing else.
    OffStreeParkingListView {
        id: offStreet
        objectName: "dashboard-off-street"
        anchors.top: places.bottom
        anchors.bottom: parent.bottom
        width: root.width
        visible: root.list.isParkingMode
        list: root.list.offStreetList
        Component.onCompleted: {
            if (root.offStreetCell)
                offStreet.cell = root.offStreetCell
        }
    }

    Flickable {
        id: rows
        objectName: "dashboard-list"
        anchors.top: places.bottom
        anchors.topMargin: places.shown ? 8 : 0
        anchors.bottom: parent.bottom
        width: root.width
        visible: !root.list.isParkingMode
        contentHeight: sections.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // A row that takes the keyboard's focus out of sight scrolls into it.
        Connections {
            target: rows.Window.window
            function onActiveFocusItemChanged() {
                const focused = rows.Window.activeFocusItem
                let inside = focused
                while (inside && inside !== sections)
                    inside = inside.parent
                if (!inside)
                    return
                const top = focused.mapToItem(sections, 0, 0).y
                const bottom = top + focused.height
                let y = rows.contentY
                if (bottom > y + rows.height)
                    y = bottom - rows.height
                if (top < y)
                    y = top
                rows.contentY = Math.max(0, Math.min(y, rows.contentHeight - rows.height))
            }
        }

        Column {
            id: sections
            width: rows.width

            HideSeparator {
                objectName: "dashboard-favourite-stops"
                readonly property bool shown: root.list.showsFavouriteStops
                visible: shown
                width: parent.width
                height: shown ? Math.max(41, implicitHeight) : 0
                insets: ({ top: -1, leading: -1, bottom: -1, trailing: -1 })
                backgroundColor: Theme.colors.appSystemBackground

                Column {
                    bottomPadding: 8

                    Text {
                        objectName: "dashboard-favourite-stops-title"
                        x: 16
                        width: parent.width - 32
                        text: Theme.text("favourite_routes")
                        color: Theme.colors.appTextColor
                        font: Theme.font(16, "medium")
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Repeater {
                        model: root.list.favouriteStopRows
                        delegate: DashboardFavouriteRouteView {
                            required property DashboardFavouriteRouteViewState modelData
                            required property int index
                            objectName: "dashboard-favourite-stop-" + index
                            x: 16
                            width: sections.width - 32
                            screenWidth: root.screenWidth
                            viewState: modelData
                            departureRows: root.departureRows
                        }
                    }
                }
            }

            Column {
                objectName: "dashboard-offers"
                visible: root.list.offers.length > 0
                width: parent.width

                HideSeparator {
                    objectName: "dashboard-offers-header"
                    width: parent.width
                    height: Math.max(41, implicitHeight)
                    insets: ({ top: -1, leading: 16, bottom: -1, trailing: 16 })
                    backgroundColor: Theme.colors.appSystemBackground

                    Text {
                        objectName: "dashboard-offers-title"
                        bottomPadding: 16
                        text: Theme.text("explore_section_title")
                        color: Theme.colors.appTextColor
                        font: Theme.font(16, "medium")
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                }
                Repeater {
                    model: root.list.offers
                    delegate: HideSeparator {
                        id: offerRow
                        required property var modelData
                        required property int index
                        objectName: "dashboard-offer-" + index
                        width: sections.width
                        height: Math.max(41, implicitHeight)
                        insets: ({ top: -1, leading: 16, bottom: -1, trailing: 16 })
                        backgroundColor: Theme.colors.appSystemBackground

                        OfferDiscountCell {
                            offer: offerRow.modelData
                            isLast: offerRow.modelData.isLast
                            screenWidth: root.screenWidth
                            openOfferDiscountCallback: link => root.list.openOfferDiscountLink(link)
                        }
                    }
                }
            }
        }
    }
}
