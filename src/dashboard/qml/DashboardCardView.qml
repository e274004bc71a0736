// Not bound: Qt 6.4's Loader cannot make the bound components of a file (the settings sheet's pages).
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Cards
import Lumra.Parking
import Lumra.Shell
import Lumra.Stops
import Lumra.Dashboard

// The home card of the map screen: a draggable card resting at three heights, with the map controls
// above its edge (the parking filter button and the no-parking notice too while the map shows
// parking), then either the zoom-in notice or a header with the read-only search bar over the list.
// Over it and the map lies the parking filter side menu while open, and over everything the settings
// sheet while the settings state asks for one.
Item {
    id: root

    required property HomeCardSlot host
    required property DeviceFacilities facilities
    // What the favourite stops' rows and the web-page sheet do, handed down by the slot.
    required property DepartureRowPresenter departureRows
    required property WebPages webPages
    property real safeAreaTop: 0
    property real safeAreaBottom: 0
    // The screen's safe-area insets, handed to the map controls; the bottom one is the card's filler.
    property var proxySafeAreaInsets: ({ top: root.safeAreaTop, leading: 0, bottom: root.safeAreaBottom,
                                          trailing: 0 })
    // The parking filter side menu, made while it is open. It reads the card's viewState: isOpenSideMenu,
    // sideMenuFilter (the copy it edits), closeSideMenu() and applyParkingFilter(filter); its width is
    // sideMenuWidth.
    property Component parkingFilterMenu: null
    // The off-street list's row, when the card is given one.
    property Component offStreetCell: null

    readonly property DashboardCardViewState viewState: cardState
    readonly property real sideMenuWidth: root.width * 4 / 5

    objectName: "dashboard-card"

    DashboardCardViewState {
        id: cardState
        host: root.host
        screenHeight: root.height
        safeTop: root.safeAreaTop
        safeBottom: root.safeAreaBottom
        restLift: root.stayLift
    }

    // Where the card's content (the map-controls row) begins, as drawn.
    readonly property real shownTopPadding: card.shownTopPadding - root.bodyOffset
    // The card kit holds only the visible part, which starts below the map-controls row and the gap
    // after it: the map stays usable around the controls. Its rests are those of the whole content.
    readonly property real bodyOffset: cardState.topExtraAppendingViewHeight + 16

    // The lowest rest shows the header whole: a stay summary wrapped onto further lines lifts it by as
    // much, so that none of it is cut at the bottom of the screen.
    readonly property real stayLift: cardState.shouldShowZoomingToViewParkings ? 0 : partnerList.stayOverflow
    readonly property real lowestTopPadding: cardState.topPadding + root.bodyOffset

    Connections {
        target: cardState
        function onRefreshCard(topPadding) {
            card.refresh(topPadding + root.bodyOffset)
        }
        function onCollapseCard() { card.collapse() }
        function onLowestPositionMoved() { card.dragRules.reset() }
    }

    // The map-controls row, above the card's visible edge; only its controls take taps. Declared
    // before the card so it is read first, as it sits above the card; z keeps it drawn over it.
    Item {
        id: controlsRow
        objectName: "dashboard-map-controls-row"
        y: root.shownTopPadding
        z: 1
        width: root.width
        height: cardState.topExtraAppendingViewHeight
        opacity: cardState.showMapControllButtons ? 1 : 0
        visible: opacity > 0 && !cardState.isOpenSideMenu
        // Fading out (faded at the top rest), its controls leave the keyboard's way at once; so do they
        // once the raised card has pushed them above the window.
        enabled: cardState.showMapControllButtons && controlsRow.y >= 0

        Behavior on opacity {
            NumberAnimation { duration: 250; easing.type: Easing.InOutQuad }
        }

        Item {
            id: filterButton
            objectName: "dashboard-parking-filter-button"
            readonly property bool shown: cardState.isParkingMode
            visible: shown
            anchors.bottom: parent.bottom
            width: shown ? 60 : 0
            height: 40
            Accessible.name: Theme.text("accessibility_filter")

            SoftShadow {
                x: 10
                width: 40
                height: 40
                color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g,
                               Theme.colors.appTextColor.b, 0.22)
                radius: 20
                blur: 4
                offsetY: 2
            }
            Rectangle {
                x: 10
                width: 40
                height: 40
                radius: 20
                antialiasing: true
                color: Theme.colors.appSystemBackground
            }
            TintedImage {
                objectName: "dashboard-parking-filter-image"
                property string imageName: cardState.filterButtonImage
                x: 10
                width: 40
                height: 40
                source: Theme.image(imageName)
                color: Theme.colors.appTextColor
            }
            // The ring goes round the circle, not the button's wider frame.
            Item {
                id: filterCircle
                x: 10
                width: 40
                height: 40
            }
            Pressable {
                radius: 20
                ringAround: filterCircle
                onActivated: cardState.openSideMenu()
            }
        }
        NoParkingThisAreaView {
            objectName: "dashboard-no-parking-notice"
            presented: cardState.isParkingMode && cardState.showNoParkingThisArea
            anchors.bottom: parent.bottom
            maximumTextWidth: controlsRow.width - filterButton.width - controls.width - 34
            x: filterButton.width + (controlsRow.width - filterButton.width - controls.width - width) / 2
        }
        MapOverlayControlsView {
            id: controls
            objectName: "dashboard-map-controls"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            width: 60
            height: cardState.topExtraAppendingViewHeight
            store: cardState.mapStore
            proxySafeAreaInsets: root.proxySafeAreaInsets
        }
    }

    // Under the side menu the card and its controls are seen only through its backdrop: off the
    // accessibility bus and the keyboard's way, drawn as they were.
    ShaderEffectSource {
        objectName: "dashboard-card-still"
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        visible: cardState.isOpenSideMenu
        sourceItem: visible ? card : null
        Accessible.ignored: true
    }
    ShaderEffectSource {
        x: controlsRow.x
        y: controlsRow.y
        z: controlsRow.z
        width: controlsRow.width
        height: controlsRow.height
        visible: cardState.isOpenSideMenu && cardState.showMapControllButtons
        sourceItem: visible ? controlsRow : null
        Accessible.ignored: true
    }
    ExpandableDockableCardView {
        id: card
        visible: !cardState.isOpenSideMenu
        // Its expander is read by what the card lists: the car parks nearby, or what there is to explore.
        title: Theme.text(cardState.isParkingMode ? "accessibility_nearby_parking" : "explore_section_title")
        topPadding: root.lowestTopPadding
        dockedHeight: cardState.dockedHeight
        // The kit's middle and top rests less the content above the body: 120 - bodyOffset.
        topExtraAppendingViewHeight: cardState.topExtraAppendingViewHeight - root.bodyOffset
        hasMiddle: true
        shouldMinimize: true
        screenHeight: root.height
        repositionAnimation: ({ duration: 200, easing: Easing.OutQuad })
        cardPositionCallback: mode => cardState.cardPositionChanged(mode)

        // The card's visible part.
        Item {
            id: body

            ZoomInForMoreDetailView {
                objectName: "dashboard-zoom-in-notice"
                visible: cardState.shouldShowZoomingToViewParkings
                anchors.fill: parent
            }

            Item {
                objectName: "dashboard-card-body"
                visible: !cardState.shouldShowZoomingToViewParkings
                anchors.fill: parent

                CardHeaderView {
                    id: header
                    objectName: "dashboard-card-header"
                    width: body.width
                    isDraggable: true

                    Item {
                        width: header.width
                        height: 24 + cardState.searchBarHeight + (cardState.isParkingMode ? 0 : 16)

                        SearchBar {
                            id: searchBar
                            objectName: "dashboard-search-bar"
                            x: 16
                            y: 24
                            width: parent.width - 32
                            height: cardState.searchBarHeight
                            searchText: cardState.displayText
                            placeholderText: Theme.text("search_where_to")
                            hasClearButton: false
                            shouldShowKeyboard: false
                            editable: false
                            Accessible.name: cardState.displayText.length > 0 ? cardState.displayText : placeholderText
                            Accessible.description: Theme.text("accessibility_search")

                            // It never edits: a tap on it, over its field, opens destination search.
                            Pressable {
                                objectName: "dashboard-search-bar-tap"
                                z: 10
                                onActivated: cardState.tapSearchBar()
                            }
                        }
                    }
                }
                PartnerListView {
                    id: partnerList
                    objectName: "dashboard-partner-list"
                    anchors.top: header.bottom
                    anchors.bottom: filler.top
                    width: body.width
                    list: cardState.partnerList
                    departureRows: root.departureRows
                    offStreetCell: root.offStreetCell
                    screenWidth: root.width
                }
                // Under the home indicator; drawn in the card's colour so the map does not show through.
                Rectangle {
                    id: filler
                    anchors.bottom: parent.bottom
                    width: body.width
                    height: root.proxySafeAreaInsets.bottom ?? 0
                    color: Theme.colors.appSystemBackground
                }
            }
        }
    }

    // The parking filter side menu, over the card and the map.
    Loader {
        objectName: "dashboard-parking-filter-menu"
        anchors.fill: parent
        z: 5
        active: cardState.isOpenSideMenu && root.parkingFilterMenu !== null
        sourceComponent: root.parkingFilterMenu
    }

    // The settings sheet, over the whole window: the settings page lies over the card.
    Item {
        id: sheetLayer
        objectName: "dashboard-settings-sheet"
        parent: root.Window.contentItem ?? root
        anchors.fill: parent
        z: 1000
        visible: cardState.sheet !== ""

        Rectangle {
            objectName: "dashboard-settings-sheet-backdrop"
            anchors.fill: parent
            color: Qt.rgba(0, 0, 0, 0.4)
            // A tap beside the sheet closes it; a screen reader uses the sheet's own close button.
            Accessible.ignored: true
            MouseArea {
                anchors.fill: parent
                Accessible.ignored: true
                onClicked: cardState.dismissSheet()
            }
        }
        Loader {
            objectName: "dashboard-settings-sheet-page"
            y: root.safeAreaTop + 12
            width: parent.width
            height: parent.height - y
            active: cardState.sheet === "webView" && cardState.webViewItem !== undefined
            sourceComponent: WebPageSheet {
                item: cardState.webViewItem
                webPages: root.webPages
                onClosed: cardState.dismissSheet()
            }
        }
        Loader {
            objectName: "dashboard-settings-sheet-mail"
            active: cardState.sheet === "deactivateAccount"
            sourceComponent: MailClientView {
                facilities: root.facilities
                provider: cardState.settingsViewState
            }
        }
    }
}
