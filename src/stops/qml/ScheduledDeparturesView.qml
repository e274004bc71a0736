pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops

// The departures area of the stop card: a shimmering placeholder while a fetch runs, the error with a
// retry button, the none-available text, or the list of departure rows. A tap on a row focuses it.
// The keyboard reaches the list as one stop and moves along its rows with Up and Down.
Item {
    id: root

    required property ScheduledDeparturesStore store
    required property LumraBannerStore alertStore
    // What a departure row does beyond its own state, handed down by the card.
    required property DepartureRowPresenter departureRows

    // The first rule that holds picks what shows.
    readonly property string shown: store.isLoading ? "loading"
                                     : store.hasError ? "error"
                                     : store.departures.count === 0 ? "none" : "list"
    // Whether the last departure was opened from the keyboard or a screen reader, whose focus then
    // returns to its row when its timetable closes.
    property bool openedByKeyboard: false

    // The departure whose row last had the keyboard's focus or was opened, by its id, and where its row
    // stood: an answer with other departures makes the list afresh, and the rows with it.
    property string keptDepartureId: ""
    property int keptIndex: -1

    // Gives the keyboard's focus back to the row last opened.
    function restoreFocus() {
        focusDeparture(keptDepartureId, keptIndex)
    }

    // Moves the keyboard's focus to the row of the departure, or, where that departure has gone, to the
    // row now nearest where it stood.
    function focusDeparture(departureId, index) {
        if (!list.visible || list.count === 0)
            return
        const found = root.store.departures.indexOf(departureId)
        const row = found >= 0 ? found : Math.min(Math.max(index, 0), list.count - 1)
        list.currentIndex = row
        list.positionViewAtIndex(row, ListView.Contain)
        if (list.currentItem)
            list.currentItem.forceActiveFocus(Qt.TabFocusReason)
    }

    objectName: "departures"
    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.listViewBackground
    }

    Column {
        id: placeholder
        objectName: "departures-loading"
        readonly property bool shown: root.shown === "loading"
        visible: shown
        width: root.width
        opacity: 0.7

        Repeater {
            model: placeholder.shown ? 5 : 0
            delegate: ShimmerView {
                objectName: "departures-loading-row"
                width: placeholder.width
                height: 100
                contentCopyOpacity: 0.6
                content: Component {
                    Item {
                        TintedImage {
                            anchors.centerIn: parent
                            width: parent.width - 32
                            height: 68
                            source: Theme.image("POI_Scheduled_Departure_Loading")
                            color: RouteCapsuleStyle.systemGray2(Theme.isDark)
                        }
                    }
                }
            }
        }
    }

    Column {
        objectName: "departures-error"
        visible: root.shown === "error"
        width: root.width
        topPadding: 16

        ErrorText {
            objectName: "departures-error-text"
            x: 16
            width: root.width - 32
            text: root.store.errorCode === -1009 ? Theme.text("error_POI_API_timeout")
                                                 : Theme.text("error_POI_API_error")
        }
        Text {
            id: retry
            objectName: "departures-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            topPadding: 8
            bottomPadding: 8
            text: Theme.capitalized(Theme.text("error_POI_Action_title"))
            font: Theme.font(16, "regular")
            color: Theme.colors.blue
            opacity: retryTap.pressed ? 0.5 : 1
            Accessible.name: text

            function run() {
                root.alertStore.isShowBanner = false
                root.store.reloadScheduledDepartures()
            }

            Pressable { id: retryTap; radius: 4; onActivated: retry.run() }
        }
    }

    Column {
        objectName: "departures-none"
        visible: root.shown === "none"
        width: root.width
        topPadding: 16

        ErrorText {
            objectName: "departures-none-text"
            x: 16
            width: root.width - 32
            text: Theme.text("departure_none_available")
        }
    }

    // A row of the list made afresh is not the row that had the focus: the focus follows its departure.
    // The list's own current row takes it first, so the departure is known from before.
    Connections {
        id: remake
        target: root.store.departures
        // The departure and its row's place, while the list held the focus.
        property var refocus: null
        function onModelAboutToBeReset() {
            remake.refocus = list.activeFocus ? [root.keptDepartureId, root.keptIndex] : null
        }
        function onModelReset() {
            if (remake.refocus)
                Qt.callLater(root.focusDeparture, remake.refocus[0], remake.refocus[1])
            remake.refocus = null
        }
    }

    ListView {
        id: list
        objectName: "departures-list"
        readonly property bool shown: root.shown === "list"
        visible: shown
        anchors.fill: parent
        bottomMargin: 24
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: true
        keyNavigationEnabled: true
        model: shown ? root.store.departures : null

        delegate: FocusScope {
            id: row
            required property ScheduledDepartureListItem scheduledDeparture
            required property int index
            width: list.width
            height: rowView.height + 1

            onActiveFocusChanged: {
                if (activeFocus) {
                    root.keptDepartureId = row.scheduledDeparture.departureId
                    root.keptIndex = row.index
                }
            }

            ScheduledDepartureListItemView {
                id: rowView
                width: row.width
                focus: true
                scheduledDeparture: row.scheduledDeparture
                departureRows: root.departureRows
                alertStore: root.alertStore
                isInQuickPreviewMode: false
                stopName: ""
                focusAction: departure => {
                    list.currentIndex = row.index
                    root.keptDepartureId = departure.departureId
                    root.keptIndex = row.index
                    root.openedByKeyboard = rowView.pressingByKeyboard
                    root.store.focusedDeparture = departure
                }
            }
            // The list's single-line separator, edge to edge.
            Rectangle {
                y: rowView.height
                width: row.width
                height: 1
                color: RouteCapsuleStyle.systemGray3(Theme.isDark)
            }
        }
    }
}
