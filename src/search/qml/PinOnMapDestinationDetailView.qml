pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Cards
import Lumra.Search

// The docked card of a point on the map: its icon, the title and content line, the main button that
// takes the point into the journey planner, the star where allowed and the close button. While the
// point is still being named a shimmering placeholder covers the text and the button is off.
DockedCardView {
    id: root

    required property PinOnMapDestinationDetailState cardState
    required property QtObject mapStore
    property var proxySafeAreaInsets: ({ top: 0, leading: 0, bottom: 0, trailing: 0 })

    // The placeholder picture: at most 60 points tall, 343 by 48 in proportion, 60 points narrower
    // than the screen at most.
    readonly property real placeholderHeight: Math.min(60, (width - 60) * 48 / 343)
    readonly property real placeholderWidth: placeholderHeight * 343 / 48

    objectName: "dropped-pin-card"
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
        Item {
            width: card.width
            height: panel.height

            Rectangle {
                id: panel
                objectName: "dropped-pin-card-panel"
                width: parent.width
                height: panelColumn.height
                color: Theme.colors.appSystemBackground
                radius: 10
                // The group a screen reader enters: named by what the card shows.
                Accessible.role: Accessible.Pane
                Accessible.name: root.cardState.title

                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: parent.radius
                    color: parent.color
                }
                // Taps on the panel stay on it.
                MouseArea {
                    anchors.fill: parent
                }
                Column {
                    id: panelColumn
                    width: parent.width
                    spacing: 8

                    Row {
                        topPadding: 16
                        bottomPadding: 8
                        spacing: 0

                        TintedImage {
                            objectName: "dropped-pin-card-icon"
                            width: 46
                            height: 18
                            source: root.cardState.pinIcon
                            color: Theme.colors.appTextColor
                            Accessible.ignored: true
                        }
                        Column {
                            width: panel.width - 46 - 16
                            spacing: 13

                            Text {
                                objectName: "dropped-pin-card-title"
                                width: parent.width - 80
                                text: root.cardState.title
                                font: Theme.font(20, "semibold")
                                color: Theme.colors.appTextColor
                                maximumLineCount: 1
                                elide: Text.ElideRight
                                lineHeightMode: Text.FixedHeight
                                lineHeight: font.pixelSize + 4
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Text {
                                objectName: "dropped-pin-card-content"
                                width: parent.width
                                text: root.cardState.content === "" ? "\n" : root.cardState.content
                                font: Theme.font(16, "regular")
                                color: Theme.colors.secondaryAppTextColor
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                lineHeightMode: Text.FixedHeight
                                lineHeight: font.pixelSize + 6
                                Accessible.role: Accessible.StaticText
                                Accessible.name: root.cardState.content
                                Accessible.ignored: root.cardState.content === ""
                            }
                        }
                    }
                    Item {
                        width: panel.width
                        height: mainButton.height + 16

                        LargeRoundedButton {
                            id: mainButton
                            objectName: "dropped-pin-card-route"
                            x: 16
                            y: 8
                            width: parent.width - 32
                            enabled: !root.cardState.isLoading
                            opacity: root.cardState.isLoading ? 0.3 : 1
                            text: root.cardState.buttonText
                            icon: root.cardState.buttonHasIcon ? Theme.image("Journey_RouteTo_Icon") : ""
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
                    anchors.topMargin: 5
                    anchors.right: parent.right
                    spacing: 0

                    Item {
                        objectName: "dropped-pin-card-star"
                        width: 40
                        height: 40
                        // Off, unseen and unread where the place cannot be a favourite.
                        enabled: root.cardState.shouldAllowFavourite
                        Accessible.name: Theme.text(root.cardState.isFavourited ? "accessibility_remove_from_favourites"
                                                                                : "add_to_favourites_btn")
                        Accessible.ignored: !root.cardState.shouldAllowFavourite

                        TintedImage {
                            anchors.centerIn: parent
                            visible: root.cardState.shouldAllowFavourite
                            width: 18
                            height: 18
                            source: Theme.image(root.cardState.isFavourited ? "favourited_yellow_ic" : "unfavourite_btn_ic")
                            color: root.cardState.isFavourited ? "#E7B258" : "#A4ACBF"
                        }
                        Pressable { radius: 20; onActivated: root.cardState.favourite() }
                    }
                    Item {
                        width: 50
                        height: 40

                        CardCloseButton {
                            objectName: "dropped-pin-card-close"
                            anchors.centerIn: parent
                            action: () => root.cardState.back()
                        }
                    }
                }
            }
            // The loading placeholder over the panel's top area.
            Item {
                objectName: "dropped-pin-card-loading"
                x: 16
                y: 60
                width: root.width - 60
                height: root.placeholderHeight
                opacity: root.cardState.isLoading ? 1 : 0
                visible: opacity > 0

                ShimmerView {
                    anchors.fill: parent
                    contentCopyOpacity: 0.4
                    content: Component {
                        Item {
                            width: root.width - 60
                            height: root.placeholderHeight

                            TintedImage {
                                objectName: "dropped-pin-card-loading-image"
                                width: root.placeholderWidth
                                height: root.placeholderHeight
                                source: Theme.image("Journey_Search_Loading")
                                color: Theme.colors.systemGray2
                            }
                        }
                    }
                }
            }
        }
    }
}
