pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Cards
import Lumra.Search

// The docked card of a chosen place, under the map's floating controls: the place's icon, name and
// address, the route button, and over the panel's top-trailing corner the favourite star (or an empty
// space where favourites are not offered) and the close button.
DockedCardView {
    id: root

    required property SearchResultDestinationDetailState cardState
    required property QtObject mapStore
    property var proxySafeAreaInsets: ({ top: 0, leading: 0, bottom: 0, trailing: 0 })

    objectName: "search-result-card"
    topPadding: 0

    Component.onCompleted: root.cardState.appeared()

    Column {
        id: card
        spacing: 16

        MapOverlayControlsView {
            width: card.width
            height: root.mapStore.hasUserLocation ? 120 : 60
            store: root.mapStore
            proxySafeAreaInsets: root.proxySafeAreaInsets
        }
        Rectangle {
            id: panel
            objectName: "search-result-card-panel"
            width: card.width
            height: panelColumn.height
            color: Theme.colors.appSystemBackground
            radius: 10
            // The card a screen reader enters, and what holds the taps that stay on it.
            Accessible.role: Accessible.Pane
            Accessible.name: Theme.text("accessibility_selected_place")

            // Square bottom corners.
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: parent.radius
                color: parent.color
            }
            // Taps on the card stay on it.
            MouseArea {
                anchors.fill: parent
            }
            Column {
                id: panelColumn
                width: parent.width
                spacing: 8

                Row {
                    topPadding: 10
                    bottomPadding: 8
                    spacing: 0

                    TintedImage {
                        objectName: "search-result-card-icon"
                        y: 10
                        width: 46
                        height: 18
                        source: root.cardState.pinIcon
                        color: Theme.colors.appTextColor
                        Accessible.ignored: true
                    }
                    Column {
                        topPadding: 10
                        width: panel.width - 46
                        spacing: 13

                        Text {
                            objectName: "search-result-card-name"
                            width: parent.width - 80
                            text: root.cardState.name
                            font: Theme.font(20, "semibold")
                            color: Theme.colors.appTextColor
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            lineHeightMode: Text.FixedHeight
                            lineHeight: font.pixelSize + 6
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                        Text {
                            objectName: "search-result-card-address"
                            visible: root.cardState.hasAddress
                            width: parent.width - 8
                            text: root.cardState.address
                            font: Theme.font(16, "regular")
                            color: Theme.colors.secondaryAppTextColor
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            lineHeightMode: Text.FixedHeight
                            lineHeight: font.pixelSize + 6
                            Accessible.role: Accessible.StaticText
                            Accessible.name: text
                        }
                    }
                }
                Item {
                    width: panel.width
                    height: routeButton.height + 16

                    LargeRoundedButton {
                        id: routeButton
                        objectName: "search-result-card-route"
                        x: 16
                        y: 8
                        width: parent.width - 32
                        text: root.cardState.routeText
                        icon: Theme.image("Journey_RouteTo_Icon")
                        foregroundColor: Theme.colors.whiteTextColor
                        foregroundColorDark: Theme.colors.whiteTextColor
                        backgroundColor: Theme.colors.appTextColor
                        backgroundColorDark: Theme.colors.appTextColor
                        boarderColor: "transparent"
                        boarderColorDark: "white"
                        hasBoarder: false
                        onClicked: root.cardState.routeToDestination()
                    }
                }
                Item {
                    width: 1
                    height: 32
                }
            }
            Row {
                anchors.top: parent.top
                anchors.topMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 6
                spacing: 0

                Item {
                    objectName: "search-result-card-star"
                    width: 40
                    height: 40
                    // Off, unseen and unread where the place cannot be a favourite.
                    enabled: root.cardState.showsFavourite
                    Accessible.name: Theme.text(root.cardState.isFavourited ? "accessibility_remove_from_favourites"
                                                                            : "add_to_favourites_btn")
                    Accessible.ignored: !root.cardState.showsFavourite

                    TintedImage {
                        anchors.centerIn: parent
                        visible: root.cardState.showsFavourite
                        width: 18
                        height: 18
                        source: Theme.image(root.cardState.isFavourited ? "favourited_yellow_ic" : "unfavourite_btn_ic")
                        color: root.cardState.isFavourited ? "#E7B258" : "#A4ACBF"
                    }
                    Pressable { radius: 20; onActivated: root.cardState.favourite() }
                }
                Item {
                    width: 40
                    height: 40

                    CardCloseButton {
                        objectName: "search-result-card-close"
                        anchors.centerIn: parent
                        action: () => root.cardState.close()
                    }
                }
            }
        }
    }
}
