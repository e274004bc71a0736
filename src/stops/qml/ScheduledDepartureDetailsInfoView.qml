pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops

// A departure's route capsule, platform and direction, and scheduled time; in the compact form the
// stop's name in place of the capsule and without the time. Also the header of a focused departure.
Column {
    id: root

    required property ScheduledDepartureListItem scheduledDeparture
    required property DepartureRowPresenter departureRows
    required property bool isInQuickPreviewMode
    required property string stopName
    // The width of the screen the app fills, which bounds a long route name's capsule.
    property real screenWidth: Window.width > 0 ? Window.width : width

    // What is shown, in reading order; a row that reads its content as one element takes it.
    readonly property string accessibleText: [isInQuickPreviewMode ? stopName : capsule.Accessible.name,
                                              platformDirection.text,
                                              isInQuickPreviewMode ? "" : scheduledAt.text]
                                             .filter(part => part !== "").join(", ")

    spacing: 4
    Accessible.role: Accessible.StaticText
    Accessible.name: accessibleText

    Item {
        visible: !root.isInQuickPreviewMode
        width: capsule.width
        height: capsule.height + 4

        RouteCapsuleView {
            id: capsule
            objectName: "departure-route"
            name: root.scheduledDeparture?.routeName ?? ""
            color: RouteCapsuleStyle.routeColor(root.scheduledDeparture?.routeHexColor ?? "")
            isNightService: root.scheduledDeparture?.nightService ?? false
            isFilled: true
            isForFavouriteSelection: false
            showFavIndicator: false
            font: Theme.font(12, "regular")
            padding: Qt.size(6, 2)
            maxWidth: Math.max(0, root.screenWidth - 132)
            Accessible.ignored: true
        }
    }
    Text {
        objectName: "departure-stop-name"
        visible: root.isInQuickPreviewMode
        text: root.stopName
        font: Theme.font(12, "medium")
        color: Theme.colors.appTextColor
    }
    Text {
        id: platformDirection
        objectName: "departure-platform-direction"
        width: root.width
        text: root.departureRows.platformDirection(root.scheduledDeparture)
        font: Theme.font(12, "regular")
        color: Theme.colors.appTextColor
        elide: Text.ElideRight
    }
    Text {
        id: scheduledAt
        objectName: "departure-scheduled-at"
        visible: !root.isInQuickPreviewMode
        width: root.width
        text: root.departureRows.scheduledAtText(root.scheduledDeparture)
        font: Theme.font(17, "bold")
        color: Theme.colors.appTextColor
        elide: Text.ElideRight
    }
}
