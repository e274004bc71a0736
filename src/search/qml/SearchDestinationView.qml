pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Search

// The destination search screen: the back button, the search field, optionally "your location" and
// the favourites strip, then the first result state that applies (an error, no result, the results,
// the recent searches, or only the find-on-map link).
Rectangle {
    id: root

    required property SearchDestinationViewState viewState
    readonly property SearchDestinationStore store: viewState.store
    readonly property int resultState: viewState.resultState
    // The host's top safe-area inset.
    property real topInset: viewState.topInset
    // The host's keyboard observer, when it has one: the content keeps clear of the keyboard.
    property KeyboardObserver keyboardObserver: null
    property real kbHeight: 0

    objectName: "search-destination-view"
    color: Theme.colors.appSystemBackground
    // The screen a screen reader enters, and what holds the taps that stay on it.
    Accessible.role: Accessible.Pane
    Accessible.name: Theme.text("accessibility_search")

    Component.onCompleted: {
        root.viewState.appeared()
        root.followKeyboard()
    }

    // Taps on the screen stay on it.
    MouseArea {
        anchors.fill: parent
    }
    // The frame the observer holds when the screen comes, and each later one.
    function followKeyboard() {
        if (!root.keyboardObserver)
            return
        const rect = root.keyboardObserver.keyboardRect
        // Until the first keyboard notice the frame is unknown.
        if (rect.x === -1 && rect.y === -1 && rect.width === -1 && rect.height === -1)
            return
        root.kbHeight = rect.height
    }
    Connections {
        target: root.keyboardObserver
        function onKeyboardRectChanged() { root.followKeyboard() }
    }

    Column {
        id: header
        objectName: "search-header"
        x: 16
        y: root.topInset + (root.viewState.isPresentedAsModal ? 16 : 0)
        width: root.width - 32
        spacing: 0

        BackSearchButton {
            objectName: "search-back-button"
            action: () => root.viewState.handleBackAction()
        }
        Item {
            width: 1
            height: 16
        }
        SearchBar {
            objectName: "search-bar"
            width: header.width
            searchText: root.store.searchText
            placeholderText: root.viewState.placeholderText
            hasClearButton: true
            isResponder: root.viewState.searchIsResponder
            shouldShowKeyboard: true
            // The field writes back the text it was just handed; taking that in again loops through the binding.
            onSearchTextEdited: text => {
                if (text !== root.store.searchText)
                    root.store.searchText = text
            }
        }
        Item {
            width: 1
            height: root.viewState.allowsUserLocationSelection ? 8 : 0
        }
        Row {
            objectName: "search-your-location"
            readonly property bool shown: root.viewState.allowsUserLocationSelection
            visible: shown
            height: shown ? 32 : 0
            spacing: 8

            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                fillMode: Image.PreserveAspectFit
                source: Theme.image("Journey_Your_Location_Icon")
                Accessible.ignored: true
            }
            Text {
                objectName: "search-your-location-button"
                anchors.verticalCenter: parent.verticalCenter
                text: Theme.text("search_your_location")
                font: Theme.font(16, "regular")
                color: Theme.colors.appTextColor
                Accessible.name: text

                Pressable { radius: 4; tapMargin: 8; onActivated: root.viewState.selectYourLocation() }
            }
        }
        Item {
            width: 1
            height: 16
        }
    }

    Flickable {
        id: scroll
        objectName: "search-scroll"
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Math.max(0, root.kbHeight)
        clip: true
        contentWidth: width
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: scroll.width
            spacing: 0

            // The favourites strip.
            Flickable {
                objectName: "search-favourites"
                readonly property bool shown: root.viewState.showsFavourites
                visible: shown
                x: 16
                width: parent.width - 32
                height: shown ? pills.height + 16 : 0
                contentWidth: pills.width
                contentHeight: pills.height
                flickableDirection: Flickable.HorizontalFlick
                clip: true

                Row {
                    id: pills
                    spacing: 8

                    function focusPill(index) {
                        const pill = pillRepeater.itemAt(Math.max(0, Math.min(pillRepeater.count - 1, index)))
                        if (pill)
                            pill.forceActiveFocus(Qt.TabFocusReason)
                    }

                    Repeater {
                        id: pillRepeater
                        model: root.viewState.favouritePills
                        delegate: Rectangle {
                            id: pill
                            required property var modelData
                            required property int index
                            objectName: "search-favourite-" + index
                            width: pillRow.width + 26
                            height: pillRow.height + 16
                            radius: height / 2
                            color: "transparent"
                            border.width: 1
                            border.color: "#B5B5B5"
                            Accessible.name: pill.modelData.name
                            Keys.onLeftPressed: pills.focusPill(pill.index - 1)
                            Keys.onRightPressed: pills.focusPill(pill.index + 1)

                            Row {
                                id: pillRow
                                anchors.centerIn: parent
                                spacing: 9

                                TintedImage {
                                    anchors.verticalCenter: parent.verticalCenter
                                    width: 18
                                    height: 24
                                    source: Theme.image(pill.modelData.icon)
                                    color: Theme.colors.appTextColor
                                }
                                Text {
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: pill.modelData.name
                                    font: Theme.font(15, "semibold")
                                    color: Theme.colors.appTextColor
                                }
                            }
                            Pressable {
                                radius: pill.radius
                                onActivated: root.viewState.pickFavourite(pill.index)
                            }
                        }
                    }
                }
            }

            // The result area.
            Column {
                objectName: "search-result-area"
                width: parent.width
                enabled: !root.viewState.selectionDisabled
                spacing: 0

                ErrorText {
                    objectName: "search-error"
                    visible: root.resultState === SearchDestinationViewState.Error
                    x: 16
                    width: parent.width - 32
                    topPadding: 16
                    bottomPadding: 16
                    text: Theme.text("error_generic_message")
                    subtext: root.store.errorDescription
                }
                ErrorText {
                    objectName: "search-no-result"
                    visible: root.resultState === SearchDestinationViewState.NoResult
                    x: 16
                    width: parent.width - 32
                    topPadding: 16
                    bottomPadding: 16
                    text: Theme.text("error_search_failure_heading")
                    subtext: Theme.text("error_search_failure_subtitle")
                }

                // The results header.
                Item {
                    objectName: "search-results-header"
                    readonly property bool shown: root.resultState === SearchDestinationViewState.Results
                    visible: shown
                    width: parent.width
                    height: shown ? Math.max(resultsTitle.height, viewOnMap.height) : 0

                    Text {
                        id: resultsTitle
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        topPadding: 8
                        bottomPadding: 8
                        text: Theme.text("results")
                        font: Theme.font(16, "medium")
                        color: Theme.colors.appTextColor
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        id: viewOnMap
                        objectName: "search-view-on-map"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        topPadding: 15
                        bottomPadding: 15
                        text: Theme.text("view_on_map")
                        font: Theme.font(13, "medium")
                        color: Theme.colors.highlightLinkColor
                        Accessible.name: text

                        Pressable { radius: 4; onActivated: root.viewState.viewOnMap() }
                    }
                }

                // The recent searches header.
                Item {
                    objectName: "search-recent-header"
                    readonly property bool shown: root.resultState === SearchDestinationViewState.RecentSearches
                    visible: shown
                    width: parent.width
                    height: shown ? recentTitle.height : 0

                    Text {
                        id: recentTitle
                        x: 16
                        topPadding: 8
                        bottomPadding: 8
                        text: Theme.text("recent_searches")
                        font: Theme.font(16, "medium")
                        color: Theme.colors.appTextColor
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    Text {
                        objectName: "search-clear-recent"
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: Theme.text("clear")
                        font: Theme.font(16, "medium")
                        color: Theme.colors.highlightLinkColor
                        Accessible.name: text

                        Pressable { radius: 4; tapMargin: 8; onActivated: root.viewState.clearRecentSearch() }
                    }
                }
                Rectangle {
                    readonly property bool shown: root.resultState === SearchDestinationViewState.Results
                    visible: shown
                             || root.resultState === SearchDestinationViewState.RecentSearches
                    width: parent.width
                    height: shown ? 0.5 : 0
                    color: Theme.colors.secondaryAppTextColor
                    opacity: 0.4
                }

                Repeater {
                    id: rows
                    function focusRow(index) {
                        const row = rows.itemAt(Math.max(0, Math.min(rows.count - 1, index)))
                        if (row)
                            row.forceActiveFocus(Qt.TabFocusReason)
                    }
                    model: root.resultState === SearchDestinationViewState.Results ? root.viewState.resultRows
                         : root.resultState === SearchDestinationViewState.RecentSearches ? root.viewState.recentRows
                         : []
                    delegate: Item {
                        id: rowButton
                        required property SearchDestinationListItemRow modelData
                        required property int index
                        readonly property bool isRecent: root.resultState === SearchDestinationViewState.RecentSearches
                        objectName: (isRecent ? "search-recent-row-" : "search-result-row-") + index
                        width: content.width
                        height: label.height
                        Accessible.name: label.accessibleText
                        // Up and Down move along the rows; Tab leaves them.
                        Keys.onUpPressed: rows.focusRow(rowButton.index - 1)
                        Keys.onDownPressed: rows.focusRow(rowButton.index + 1)

                        function pick() {
                            if (rowButton.isRecent)
                                root.viewState.pickRecentSearch(rowButton.index)
                            else
                                root.viewState.pickResult(rowButton.index)
                        }

                        SearchDestinationListItemView {
                            id: label
                            width: parent.width
                            row: rowButton.modelData
                        }
                        Pressable { radius: 0; onActivated: rowButton.pick() }
                    }
                }

                // The find-on-map link, with its hint once a search has answered; an error stands alone.
                Column {
                    objectName: "search-find-on-map-area"
                    visible: root.resultState !== SearchDestinationViewState.Error
                    width: parent.width
                    topPadding: 20
                    bottomPadding: 20

                    Text {
                        objectName: "search-not-found-hint"
                        visible: root.viewState.hasPerformedSearch
                        x: 16
                        width: parent.width - 32
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.WordWrap
                        text: Theme.text("not_found_what_looking_for")
                        font: Theme.font(13, "regular")
                        color: Theme.colors.secondaryAppTextColor
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Text {
                        objectName: "search-find-on-map"
                        anchors.horizontalCenter: parent.horizontalCenter
                        topPadding: 8
                        bottomPadding: 8
                        leftPadding: 16
                        rightPadding: 16
                        text: Theme.text("find_on_map")
                        font: Theme.font(13, "medium")
                        color: Theme.colors.highlightLinkColor
                        Accessible.name: text

                        Pressable { radius: 4; onActivated: root.viewState.findOnMap() }
                    }
                }
            }
        }
    }
}
