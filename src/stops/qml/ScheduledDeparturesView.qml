pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops

// The departures area of the stop card: a shimmering placeholder while a fetch runs, the error with a
// retry button, the none-available text, or the list of departure rows. A tap on a row focuses it.
// Rows that a failed refresh left in place stay, under a line that says so with its own retry.
Item {
    id: root

    required property ScheduledDeparturesStore store
    required property LumraBannerStore alertStore

    // The first rule that holds picks what shows.
    readonly property string shown: store.isLoading ? "loading"
                                     : store.hasError && !store.hasStaleDepartures ? "error"
                                     : store.departures.count === 0 ? "none" : "list"

    // Hides the banner and fetches again with the routes of the last request.
    function retry() {
        alertStore.isShowBanner = false
        store.reloadScheduledDepartures()
    }

    component RetryButton: Text {
        id: button
        signal activated()
        topPadding: 8
        bottomPadding: 8
        text: Theme.capitalized(Theme.text("error_POI_Action_title"))
        font: Theme.font(16, "regular")
        color: Theme.colors.blue
        opacity: retryTap.pressed ? 0.5 : 1
        Accessible.role: Accessible.Button
        Accessible.name: text
        Accessible.onPressAction: button.activated()

        MouseArea {
            id: retryTap
            anchors.fill: parent
            onClicked: button.activated()
        }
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
        visible: root.shown === "loading"
        width: root.width
        opacity: 0.7

        Repeater {
            model: placeholder.visible ? 5 : 0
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
        RetryButton {
            objectName: "departures-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            onActivated: root.retry()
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

    // Over rows that a failed refresh left in place.
    Column {
        id: stale
        objectName: "departures-stale"
        visible: root.shown === "list" && root.store.hasStaleDepartures
        width: root.width
        height: visible ? implicitHeight : 0
        topPadding: 12

        ErrorText {
            objectName: "departures-stale-text"
            x: 16
            width: root.width - 32
            text: Theme.text("departure_not_refreshed")
        }
        RetryButton {
            objectName: "departures-stale-retry"
            anchors.horizontalCenter: parent.horizontalCenter
            onActivated: root.retry()
        }
    }

    ListView {
        id: list
        objectName: "departures-list"
        visible: root.shown === "list"
        anchors.top: stale.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        bottomMargin: 24
        boundsBehavior: Flickable.StopAtBounds
        model: visible ? root.store.departures : null

        delegate: Item {
            id: row
            required property ScheduledDepartureListItem scheduledDeparture
            width: list.width
            height: rowView.height + 1

            ScheduledDepartureListItemView {
                id: rowView
                width: row.width
                scheduledDeparture: row.scheduledDeparture
                alertStore: root.alertStore
                isInQuickPreviewMode: false
                stopName: ""
                focusAction: departure => root.store.focusedDeparture = departure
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
