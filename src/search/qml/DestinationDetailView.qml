pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Cards
import Lumra.Search

// The docked card of a place, under the map's floating controls: the place's icon, title and content
// line, the main button that takes the place into the journey planner, and over the panel's
// top-trailing corner the favourite star (or an empty space where there is none) and the close button.
// While a point is still being named a shimmering placeholder covers the text and the button is off.
// Each kind of card states how it lays these out; its objectName names its parts.
DockedCardView {
    id: root

    required property DestinationDetailState cardState
    required property QtObject mapStore
    property var proxySafeAreaInsets: ({ top: 0, leading: 0, bottom: 0, trailing: 0 })

    // The name of the group a screen reader enters.
    required property string panelName
    // The objectName endings of the title and the content line.
    required property string titlePart
    required property string contentPart
    // The padding above the row of the icon and the texts, and above the icon and the texts inside it.
    required property real rowTopPadding
    required property real textTopPadding
    // The room the texts leave at the panel's trailing edge, and the content line beyond that.
    required property real textTrailing
    required property real contentTrailing
    // How many lines the title takes at most, and the room between them beyond the font's size.
    required property int titleLines
    required property real titleLineGap
    // An empty content line still takes its two lines (a point being named), and is not read out.
    required property bool contentKeepsItsLines
    // Where the star and the close button sit from the panel's top-trailing corner, and the close
    // button's width with its margins.
    required property real cornerTop
    required property real cornerTrailing
    required property real closeWidth
    // Whether the place may still be named after the card shows: the loading placeholder.
    required property bool namedLater

    // The placeholder picture: at most 60 points tall, 343 by 48 in proportion, 60 points narrower
    // than the screen at most.
    readonly property real placeholderHeight: Math.min(60, (width - 60) * 48 / 343)
    readonly property real placeholderWidth: placeholderHeight * 343 / 48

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
                objectName: root.objectName + "-panel"
                width: parent.width
                height: panelColumn.height
                color: Theme.colors.appSystemBackground
                radius: 10
                // The group a screen reader enters, and what holds the taps that stay on it.
                Accessible.role: Accessible.Pane
                Accessible.name: root.panelName

                // Square bottom corners.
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
                        topPadding: root.rowTopPadding
                        bottomPadding: 8
                        spacing: 0

                        TintedImage {
                            objectName: root.objectName + "-icon"
                            y: root.textTopPadding
                            width: 46
                            height: 18
                            source: root.cardState.pinIcon
                            color: Theme.colors.appTextColor
                            Accessible.ignored: true
                        }
                        Column {
                            topPadding: root.textTopPadding
                            width: panel.width - 46 - root.textTrailing
                            spacing: 13

                            Text {
                                objectName: root.objectName + "-" + root.titlePart
                                width: parent.width - 80
                                text: root.cardState.title
                                font: Theme.font(20, "semibold")
                                color: Theme.colors.appTextColor
                                wrapMode: root.titleLines > 1 ? Text.WordWrap : Text.NoWrap
                                maximumLineCount: root.titleLines
                                elide: Text.ElideRight
                                lineHeightMode: Text.FixedHeight
                                lineHeight: font.pixelSize + root.titleLineGap
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Text {
                                readonly property bool empty: root.cardState.content === ""

                                objectName: root.objectName + "-" + root.contentPart
                                visible: root.contentKeepsItsLines || root.cardState.hasAddress
                                width: parent.width - root.contentTrailing
                                text: root.contentKeepsItsLines && empty ? "\n" : root.cardState.content
                                font: Theme.font(16, "regular")
                                color: Theme.colors.secondaryAppTextColor
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                lineHeightMode: Text.FixedHeight
                                lineHeight: font.pixelSize + 6
                                Accessible.role: Accessible.StaticText
                                Accessible.name: root.cardState.content
                                Accessible.ignored: root.contentKeepsItsLines && empty
                            }
                        }
                    }
                    Item {
                        width: panel.width
                        height: mainButton.height + 16

                        LargeRoundedButton {
                            id: mainButton
                            objectName: root.objectName + "-route"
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
                    anchors.topMargin: root.cornerTop
                    anchors.right: parent.right
                    anchors.rightMargin: root.cornerTrailing
                    spacing: 0

                    Item {
                        objectName: root.objectName + "-star"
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
                        width: root.closeWidth
                        height: 40

                        CardCloseButton {
                            objectName: root.objectName + "-close"
                            anchors.centerIn: parent
                            action: () => root.cardState.close()
                        }
                    }
                }
            }
            // The loading placeholder over the panel's top area. A repeater rather than a loader makes
            // it: it can make a component bound to this file.
            Repeater {
                model: root.namedLater ? 1 : 0

                Item {
                    objectName: root.objectName + "-loading"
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
                                    objectName: root.objectName + "-loading-image"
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
}
