pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops

// The timetable of one departure's run: seven shimmering rows while it loads, then the stop kind's
// icon beside the run's stops along a line in the route's colour. 0.3 s after the list first shows it
// scrolls to the store's current stop. A failed load raises the card's banner over an empty list.
Item {
    id: root

    required property DepartureTimetableStore store
    required property LumraBannerStore alertStore
    required property ModalPresenter modals
    required property url transportImage
    required property TimetableStepActions timetableSteps

    readonly property real rowHeight: 34

    objectName: "timetable"

    Component.onCompleted: viewState.reportShown()

    DepartureTimetableViewState {
        id: viewState
        store: root.store
        alertStore: root.alertStore
        modals: root.modals
        onScrollToRow: index => stops.positionViewAtIndex(index, ListView.Beginning)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.colors.listViewBackground
    }

    Column {
        id: placeholder
        objectName: "timetable-loading"
        readonly property bool shown: root.store?.isLoading ?? false
        visible: shown
        width: Math.min(500, root.width)
        topPadding: 4

        Repeater {
            model: placeholder.shown ? 7 : 0
            delegate: ShimmerView {
                objectName: "timetable-loading-row"
                width: placeholder.width
                height: 34
                contentCopyOpacity: 0.4
                content: Component {
                    Item {
                        Row {
                            x: 16
                            width: parent.width - 32
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            readonly property color placeholderColor: RouteCapsuleStyle.systemGray3(Theme.isDark)
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 12
                                height: 12
                                radius: 6
                                color: "transparent"
                                border.width: 3
                                border.color: parent.placeholderColor
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 120
                                height: 16
                                radius: 8
                                color: parent.placeholderColor
                            }
                            Item {
                                width: Math.max(0, parent.width - 12 - 120 - 40 - 24)
                                height: 1
                            }
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 40
                                height: 16
                                radius: 8
                                color: parent.placeholderColor
                            }
                        }
                    }
                }
            }
        }
    }

    Row {
        visible: !(root.store?.isLoading ?? true)
        anchors.fill: parent

        Item {
            width: 40
            height: 32

            TintedImage {
                objectName: "timetable-transport-icon"
                x: 16
                y: 8
                width: 24
                height: 24
                source: root.transportImage
                // The kind icons are coloured badges: a tint would flatten them.
                color: "transparent"
                Accessible.ignored: true
            }
        }

        ListView {
            id: stops
            objectName: "timetable-list"
            width: Math.min(500, parent.width - 40)
            height: parent.height
            topMargin: 8
            bottomMargin: 8
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: viewState.rows

            // Scrolls once, when the list first comes on screen after the load.
            onVisibleChanged: if (visible && !ScreenCover.changing) viewState.listShown()
            Component.onCompleted: if (visible) viewState.listShown()

            delegate: TimetableStepView {
                required property var modelData
                objectName: modelData.identifier !== "" ? modelData.identifier : "timetable-row-" + index
                required property int index
                width: stops.width
                title: modelData.title
                time: modelData.time
                lineColor: RouteCapsuleStyle.routeColor(root.store?.routeHexColor ?? "")
                rowHeight: root.rowHeight
                timetableSteps: root.timetableSteps
                font: Theme.font(14, "regular")
                isFirst: modelData.isFirst
                isLast: modelData.isLast
                fillCircle: modelData.fillCircle
                isInPast: modelData.isInPast
                isPreviousInPast: modelData.isPreviousInPast
                isListItem: true
            }
        }
    }
}
