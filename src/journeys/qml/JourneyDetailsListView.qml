pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops
import Lumra.Journeys

// A chosen journey leg by leg: setting off, each leg (its capsule, title and subtitle; for a train,
// tram or bus its scheduled departure and the stops ridden, whose middle part expands; its
// disruptions), then arriving.
ListView {
    id: root

    // JourneyDetailsList::rows.
    required property var rows
    required property TimetableStepActions timetableSteps
    // Opens the disruptions of the leg at this position of the journey.
    property var showDisruptions: legIndex => {}
    readonly property real kSideLineWidth: 40

    objectName: "journey-leg-list"
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    model: rows

    delegate: Item {
        id: row
        required property var modelData
        required property int index
        readonly property var leg: modelData
        readonly property color routeColor: Theme.isDark ? leg.routeDarkColor : leg.routeLightColor
        property bool isExpanded: false

        objectName: "journey-leg-row-" + index
        width: ListView.view.width
        height: body.height

        TintedImage {
            id: icon
            x: 8
            y: 12
            width: 28
            height: 28
            source: row.leg.icon
            // The legs' mode drawings carry their own colours; the ends are tinted.
            color: !row.leg.isFirst && !row.leg.isLast ? "transparent"
                 : row.leg.iconIsRed && !row.leg.isFirst ? Theme.colors.red : Theme.colors.appTextColor
            Accessible.ignored: true
        }

        Column {
            id: body
            x: icon.x + icon.width
            width: row.width - x

            Row {
                id: headerRow
                width: parent.width
                padding: 12

                Column {
                    id: titles
                    width: headerRow.width - 24 - (departure.shown ? departure.width : 0)
                    spacing: 4
                    Accessible.role: Accessible.StaticText
                    Accessible.name: (row.leg.titleAccessibility ?? row.leg.title ?? "") + " " + (row.leg.subtitle ?? "")

                    RouteCapsuleView {
                        visible: row.leg.showsCapsule === true
                        name: row.leg.capsuleName ?? ""
                        color: row.leg.capsuleColor ?? "black"
                        isNightService: row.leg.capsuleNight === true
                        isFilled: true
                        isForFavouriteSelection: false
                        showFavIndicator: false
                        font: Theme.font(12)
                        padding: Qt.size(6, 2)
                        maxWidth: 180
                    }
                    Text {
                        objectName: "journey-leg-title"
                        visible: row.leg.title !== undefined && row.leg.title !== null
                        width: parent.width
                        text: row.leg.title ?? ""
                        font: Theme.font(15, "semibold")
                        color: Theme.colors.appTextColor
                        wrapMode: Text.WordWrap
                        lineHeight: 1.2
                    }
                    Text {
                        objectName: "journey-leg-subtitle"
                        visible: row.leg.subtitle !== undefined && row.leg.subtitle !== null && text !== ""
                        width: parent.width
                        text: row.leg.subtitle ?? ""
                        font: Theme.font(12)
                        color: Theme.colors.secondaryAppTextColor
                        wrapMode: Text.WordWrap
                        maximumLineCount: 5
                        lineHeight: 1.2
                    }
                }
                Column {
                    id: departure
                    objectName: "journey-leg-departure"
                    readonly property bool shown: row.leg.showsDeparture === true
                    visible: shown
                    spacing: 4
                    Accessible.role: Accessible.StaticText
                    Accessible.name: scheduled.text + " " + time.text
                    Text {
                        id: scheduled
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Theme.text("departure_scheduled_at")
                        font: Theme.font(15, "semibold")
                        color: Theme.colors.appTextColor
                    }
                    Text {
                        id: time
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: row.leg.departureTime ?? ""
                        font: Theme.font(15, "semibold")
                        color: Theme.colors.appTextColor
                    }
                }
            }

            Column {
                objectName: "journey-leg-stops"
                readonly property bool shown: row.leg.showsDeparture === true
                visible: shown
                x: 12
                width: parent.width - 24
                bottomPadding: shown ? 12 : 0
                Repeater {
                    model: row.leg.showsDeparture === true ? JourneyDetailsStops.rows(row.leg.stepNames, row.isExpanded) : []
                    TimetableStepView {
                        required property var modelData
                        width: parent ? parent.width : 0
                        title: modelData.title
                        lineColor: row.routeColor
                        rowHeight: 34
                        timetableSteps: root.timetableSteps
                        font: Theme.font(14)
                        isFirst: modelData.isFirst
                        isLast: modelData.isLast
                        isInPast: false
                        isPreviousInPast: false
                        isExpandButton: modelData.isExpandButton
                        isExpandable: modelData.isExpandButton && row.leg.expandable === true
                        isExpanded: row.isExpanded
                        animated: true
                        isListItem: false
                        onExpandToggled: expanded => row.isExpanded = expanded
                    }
                }
            }

            Item {
                objectName: "journey-leg-disruptions"
                readonly property bool shown: (row.leg.disruptionCount ?? 0) > 0
                visible: shown
                width: parent.width
                height: shown ? disruptions.height + 12 : 0
                Accessible.name: row.leg.disruptionLabel ?? ""
                Row {
                    id: disruptions
                    x: 12
                    spacing: 4
                    TintedImage {
                        anchors.verticalCenter: parent.verticalCenter
                        source: Theme.symbol("exclamationmark.triangle")
                        color: Theme.colors.Disruption_Orange
                        width: 12
                        height: 12
                        Accessible.ignored: true
                    }
                    Text {
                        text: row.leg.disruptionLabel ?? ""
                        font: Theme.font(15, "semibold")
                        color: Theme.colors.appTextColor
                    }
                }
                Pressable {
                    radius: 4
                    onActivated: root.showDisruptions(row.leg.legIndex)
                }
            }
        }
    }
}
