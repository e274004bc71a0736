pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Journeys

// One planned journey in the planner's list: its times, duration and identifier, its leg chain, the
// outside-maps mark (or the distance of a one-leg ride), its labels and, cycling only, its climb.
Item {
    id: root

    // JourneyListItemRow::values.
    required property var row
    // What a screen reader says of the row, which the list's button reads as one element. The
    // identifier label is drawn for support and is no word to a listener: it is not read.
    readonly property string spokenText: {
        const parts = [row.timeAccessibility, Theme.spokenDuration(row.duration), chain.accessibilityText]
        if (distance.visible)
            parts.push(row.distanceText)
        for (const badge of row.badges)
            parts.push(badge.text)
        if (row.showsElevation)
            parts.push(row.ascent + " " + Theme.text("accessibility_elevation_up"),
                       row.descent + " " + Theme.text("accessibility_elevation_down"))
        return parts.filter(part => String(part ?? "") !== "").join(", ")
    }

    // The row's own height, or more when its lines need it.
    implicitHeight: Math.max(row.height, content.height + 22)
    height: implicitHeight

    Column {
        id: content
        x: 16
        y: 16
        width: root.width - 16 - 22
        spacing: 5

        Row {
            id: times
            width: parent.width
            height: Math.max(range.implicitHeight, duration.implicitHeight) + 4

            Text {
                id: range
                objectName: "journey-row-times"
                text: root.row.timeRange
                font: Theme.font(13)
                color: Theme.colors.appTextColor
            }
            Item {
                width: Math.max(0, (times.width - range.implicitWidth - identifier.implicitWidth - duration.implicitWidth) / 3)
                height: 1
            }
            Text {
                id: identifier
                objectName: "journey-row-identifier"
                text: root.row.identifierLabel
                Accessible.ignored: true
                font: Theme.font(12)
                color: Theme.isDark ? "#8E8E93" : "#AEAEB2"
            }
            Item {
                width: Math.max(0, 2 * (times.width - range.implicitWidth - identifier.implicitWidth - duration.implicitWidth) / 3)
                height: 1
            }
            Text {
                id: duration
                objectName: "journey-row-duration"
                text: root.row.duration
                font: Theme.font(15, "bold")
                color: Theme.colors.appTextColor
            }
        }

        Row {
            width: parent.width
            spacing: 8

            JourneyTripChainView {
                id: chain
                width: parent.width - trailing.width - 8
                chainSlots: root.row.chain
                accessibilityText: root.row.chainAccessibility
                Accessible.ignored: true
            }
            Item {
                id: trailing
                width: root.row.showsExternalLink ? link.width : distance.implicitWidth
                height: 24
                TintedImage {
                    id: link
                    objectName: "journey-open-in-maps"
                    visible: root.row.showsExternalLink
                    anchors.verticalCenter: parent.verticalCenter
                    source: Theme.image("icnExternalLink")
                    color: Theme.colors.appTextColor
                    width: 16
                    height: 16
                }
                Text {
                    id: distance
                    objectName: "journey-row-distance"
                    visible: !root.row.showsExternalLink && text !== ""
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.row.distanceText
                    font: Theme.font(15)
                    color: Theme.colors.secondaryAppTextColor
                }
            }
        }

        Item {
            width: parent.width
            height: Math.max(badges.height, elevation.shown ? elevation.height : 0)

            Row {
                id: badges
                objectName: "journey-row-badges"
                anchors.bottom: parent.bottom
                spacing: 16
                Repeater {
                    model: root.row.badges
                    RouteConditionBadge {
                        required property var modelData
                        badge: modelData
                        Accessible.ignored: true
                    }
                }
            }
            Row {
                id: elevation
                objectName: "journey-row-elevation"
                readonly property bool shown: root.row.showsElevation
                visible: shown
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                spacing: 4
                Text {
                    text: root.row.ascent
                    font: Theme.font(15)
                    color: Theme.colors.secondaryAppTextColor
                }
                TintedImage {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Theme.image("icn-elevation-up")
                    color: "transparent"
                    width: 14
                    height: 14
                }
                Text {
                    text: root.row.descent
                    font: Theme.font(15)
                    color: Theme.colors.secondaryAppTextColor
                }
                TintedImage {
                    anchors.verticalCenter: parent.verticalCenter
                    source: Theme.image("icn-elevation-down")
                    color: "transparent"
                    width: 14
                    height: 14
                }
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.colors.appTextColor
        opacity: 0.12
    }
}
