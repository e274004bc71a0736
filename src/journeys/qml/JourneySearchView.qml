// Not bound: its components are handed to views of other files (shimmer, loaders in the card).
import QtQuick
import QtQuick.Controls
import Lumra.Kit
import Lumra.Search
import Lumra.Journeys

// The journey planner over the map: the back button, the origin and destination fields with the time
// row, the mode chips and, below them, the planned journeys by arrival, or the loading placeholder,
// the error or the no-journeys message in their place. The time picker and the place search lie over
// it while they are open.
Rectangle {
    id: root

    required property JourneySearchViewState viewState
    required property DeviceFacilities facilities
    property real topInset: 0
    property real bottomInset: 0
    // The host's keyboard observer, handed to the place search sheet.
    property KeyboardObserver keyboardObserver: null
    readonly property JourneySearchStore store: viewState.store
    readonly property int resultArea: viewState.resultArea

    objectName: "journey-planner"
    color: Theme.colors.appSystemBackground
    clip: true

    Component.onCompleted: viewState.appeared()
    // Escape does what the back button does.
    Keys.onEscapePressed: root.viewState.handleBackAction()

    // What lies under the time picker or the place search is out of reach and unheard: under the
    // search it is not drawn at all, under the picker a still picture of it stays in its place.
    readonly property bool covered: root.viewState.isTimePickerPresented || root.viewState.searchView !== null
    // Whether the keyboard's focus was in the time picker, which gives it back to the time row.
    property bool pickerHadFocus: false

    ShaderEffectSource {
        objectName: "journey-planner-under-picker"
        anchors.fill: main
        visible: root.viewState.isTimePickerPresented && root.viewState.searchView === null
        sourceItem: visible ? main : null
    }

    Connections {
        target: root.viewState
        function onIsTimePickerPresentedChanged() {
            if (!root.viewState.isTimePickerPresented && root.pickerHadFocus) {
                root.pickerHadFocus = false
                Qt.callLater(() => fields.focusTimeRow())
            }
        }
    }

    Column {
        id: main
        width: root.width
        height: root.height
        visible: !root.covered

        Rectangle {
            id: header
            z: 1
            width: parent.width
            height: headerColumn.height
            color: Theme.colors.appSystemBackground

            Column {
                id: headerColumn
                width: parent.width
                // Without a safe area above, room still for the back button's shadow and focus ring.
                topPadding: Math.max(root.topInset, 8)

                Item {
                    width: parent.width
                    height: back.height + 8
                    BackSearchButton {
                        id: back
                        objectName: "journey-planner-back"
                        x: 16
                        action: () => root.viewState.handleBackAction()
                    }
                }
                JourneySearchFieldsView {
                    id: fields
                    width: parent.width
                    bottomPadding: 8
                    viewState: root.viewState
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.colors.appTextColor
                    opacity: 0.12
                }
            }
        }

        Rectangle {
            id: content
            width: parent.width
            height: main.height - header.height
            color: Theme.colors.listViewBackground

            FilterTransportView {
                id: chips
                width: parent.width
                activeFilters: root.viewState.activeFilters
                onActiveFilterChanged: filters => root.viewState.changeFilters(filters)
            }

            Loader {
                objectName: "journey-result-area"
                y: chips.height
                width: parent.width
                height: parent.height - chips.height
                sourceComponent: root.resultArea === JourneySearchViewState.Loading ? loadingView
                               : root.resultArea === JourneySearchViewState.Error ? errorView
                               : root.resultArea === JourneySearchViewState.NoJourneys ? noJourneysView
                               : listView
            }
        }
    }

    Component {
        id: loadingView
        Column {
            objectName: "journey-loading"
            opacity: 0.7
            Repeater {
                model: 5
                Item {
                    id: placeholderRow
                    readonly property real imageWidth: root.width - 32
                    width: root.width
                    height: Math.max(90, placeholder.height)
                    ShimmerView {
                        id: placeholder
                        objectName: "journey-loading-row"
                        anchors.centerIn: parent
                        width: placeholderRow.imageWidth
                        height: 48 * placeholderRow.imageWidth / 343
                        contentCopyOpacity: 0.6
                        content: Component {
                            TintedImage {
                                objectName: "journey-loading-image"
                                width: placeholderRow.imageWidth
                                height: 48 * placeholderRow.imageWidth / 343
                                source: Theme.image("Journey_Search_Loading")
                                color: Theme.colors.systemGray2
                            }
                        }
                    }
                }
            }
        }
    }

    Component {
        id: errorView
        Column {
            objectName: "journey-error"
            width: root.width
            topPadding: 16
            ErrorText {
                width: parent.width
                text: Theme.text("error_rerouting_failed_heading")
                subtext: Theme.text("error_rerouting_failed_subtitle")
            }
            Text {
                objectName: "journey-retry"
                anchors.horizontalCenter: parent.horizontalCenter
                topPadding: 8
                bottomPadding: 8
                text: Theme.capitalized(Theme.text("shared_retry"))
                font: Theme.font(16)
                color: Theme.colors.highlightLinkColor
                Accessible.name: text
                Pressable { radius: 4; onActivated: root.viewState.retry() }
            }
        }
    }

    Component {
        id: noJourneysView
        Column {
            objectName: "journey-no-journeys"
            width: root.width
            topPadding: 16
            ErrorText {
                width: parent.width
                text: root.viewState.noJourneysText
            }
        }
    }

    Component {
        id: listView
        RefreshableScrollView {
            id: scroll
            objectName: "journey-list"
            facilities: root.facilities
            showsIndicators: false
            property var pending: null

            onRefresh: completion => {
                scroll.pending = completion
                root.viewState.pullToRefresh()
            }
            Connections {
                target: root.viewState
                function onIsRefreshingChanged() {
                    if (!root.viewState.isRefreshing && scroll.pending) {
                        scroll.pending.complete()
                        scroll.pending = null
                    }
                }
            }

            Column {
                width: scroll.width

                Rectangle {
                    visible: root.viewState.rows.length > 0
                    width: parent.width
                    height: 1
                    color: Theme.colors.appTextColor
                    opacity: 0.12
                }
                Repeater {
                    id: journeyRows
                    function focusRow(index) {
                        const row = journeyRows.itemAt(Math.max(0, Math.min(journeyRows.count - 1, index)))
                        if (row)
                            row.forceActiveFocus(Qt.TabFocusReason)
                    }
                    model: root.viewState.rows
                    JourneyListItemView {
                        id: resultRow
                        required property var modelData
                        required property int index
                        objectName: "journey-result-" + index
                        width: parent ? parent.width : 0
                        row: modelData
                        // Its times, duration and legs, each once.
                        Accessible.name: resultRow.spokenText
                        // Up and Down move along the journeys; Tab leaves them.
                        Keys.onUpPressed: journeyRows.focusRow(resultRow.index - 1)
                        Keys.onDownPressed: journeyRows.focusRow(resultRow.index + 1)
                        Pressable { radius: 0; onActivated: root.viewState.selectJourney(resultRow.index) }
                    }
                }
                Item {
                    visible: root.viewState.rows.length > 0
                    width: 1
                    height: 24
                }
                ErrorText {
                    objectName: "journey-no-journeys"
                    visible: root.viewState.rows.length === 0
                    width: parent.width
                    topPadding: 16
                    text: root.viewState.noJourneysText
                }
            }
        }
    }

    // The time picker over the screen.
    Rectangle {
        objectName: "journey-time-picker-dim"
        z: 2
        anchors.fill: parent
        color: "black"
        opacity: root.viewState.isTimePickerPresented ? 0.5 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 200 } }
        // Takes the taps meant for what lies under the picker; no control a screen reader is offered.
        Accessible.ignored: true
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }
    }
    Loader {
        z: 3
        anchors.fill: parent
        active: root.viewState.isTimePickerPresented
        sourceComponent: JourneySearchTimePicker {
            readonly property date chosen: root.store.selectedDateTime
            onActiveFocusChanged: if (activeFocus) root.pickerHadFocus = true
            isPresented: true
            selectedDate: isNaN(chosen.getTime()) ? null : chosen
            selectedDateSelectionType: root.store.dateSelection
            bottomSafeAreaInset: root.bottomInset
            pickerState: root.viewState.timePicker
            onConfirmed: (date, type) => Qt.callLater(() => root.viewState.confirmTime(date, type))
            // Closed without Done: the panel goes after this turn, not from inside its own handler.
            onIsPresentedChanged: {
                if (!isPresented)
                    Qt.callLater(() => root.viewState.isTimePickerPresented = false)
            }
        }
    }

    // The place search as a sheet.
    Loader {
        objectName: "journey-search-sheet"
        z: 5
        anchors.fill: parent
        active: root.viewState.searchView !== null
        sourceComponent: SearchDestinationView {
            viewState: root.viewState.searchView
            topInset: root.topInset
            keyboardObserver: root.keyboardObserver
        }
    }
}
