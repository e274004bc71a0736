pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops
import Lumra.Favourites

// The dashboard's row of a favourite stop: its routes as capsules (one drawn filled), the stop's next
// departure with its live countdown, or a shimmering placeholder while there is none, and a divider.
Item {
    id: root

    required property DashboardFavouriteRouteViewState viewState
    required property DepartureRowPresenter departureRows
    // The width of the screen the dashboard fills.
    property real screenWidth: width
    // The row's state goes first when the favourites are cleared (a log-out); the row follows a turn
    // later and reads nothing from it in between.
    readonly property int activeFilter: viewState?.activeFilter ?? -1

    objectName: "favourite-stop-row"
    implicitHeight: content.height
    height: implicitHeight

    Column {
        id: content
        width: root.width

        Flickable {
            objectName: "favourite-stop-routes"
            readonly property bool shown: root.viewState?.hasRouteStrip ?? false
            visible: shown
            width: parent.width
            height: shown ? capsules.height + 16 : 0
            contentWidth: capsules.width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: capsules
                y: 16
                spacing: 8

                Repeater {
                    model: root.viewState?.routes ?? []
                    delegate: Item {
                        id: routeItem
                        required property var modelData
                        required property int index
                        objectName: "favourite-stop-route-" + index
                        readonly property bool shown: modelData.name !== ""
                        visible: shown
                        anchors.verticalCenter: parent?.verticalCenter
                        width: shown ? capsule.width : 0
                        height: capsule.height
                        // One route's departure is shown at a time.
                        Accessible.name: capsule.Accessible.name
                        Accessible.checkable: true
                        Accessible.checked: routeItem.index === root.activeFilter

                        RouteCapsuleView {
                            id: capsule
                            objectName: routeItem.objectName + "-capsule"
                            name: routeItem.modelData.name
                            color: RouteCapsuleStyle.routeColor(routeItem.modelData.hexColor)
                            isNightService: routeItem.modelData.nightService
                            isFilled: routeItem.index === root.activeFilter
                            isForFavouriteSelection: false
                            showFavIndicator: false
                            font: Theme.font(12)
                            padding: Qt.size(6, 2)
                            maxWidth: root.screenWidth - 132
                        }
                        Pressable {
                            radius: capsule.height / 2
                            role: Accessible.RadioButton
                            onActivated: root.viewState?.focusOnRoute(routeItem.index)
                        }
                    }
                }
            }
        }

        ScheduledDepartureListItemView {
            objectName: "favourite-stop-departure"
            readonly property bool shown: scheduledDeparture !== null
            visible: shown
            width: parent.width
            height: shown ? implicitHeight : 0
            scheduledDeparture: root.viewState?.departure ?? null
            isInQuickPreviewMode: true
            departureRows: root.departureRows
            stopName: root.viewState?.stopName ?? ""
            focusAction: () => root.viewState?.selectDeparture()
        }

        Item {
            objectName: "favourite-stop-loading"
            readonly property bool shown: (root.viewState?.departure ?? null) === null
            visible: shown
            width: parent.width
            height: shown ? 80 : 0

            ShimmerView {
                anchors.centerIn: parent
                width: root.screenWidth - 32
                height: 64 + 16
                contentCopyOpacity: 0.4
                content: Component {
                    Item {
                        width: root.screenWidth - 32
                        height: 80

                        TintedImage {
                            y: 8
                            width: root.screenWidth - 32
                            height: 64
                            source: Theme.image("POI_Details_Header_Loading")
                            color: RouteCapsuleStyle.systemGray2(Theme.isDark)
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "favourite-stop-divider"
            width: parent.width
            height: 1
            color: RouteCapsuleStyle.systemGray3(Theme.isDark)
            opacity: 0.6
        }
    }
}
