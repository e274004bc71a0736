pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops

// One departure as a row: its details column (route, platform and direction, scheduled time, early or
// late label, alerts button) and the live countdown. A departed row is dimmed and shaded; in the stop
// card it takes no taps, on the dashboard (the compact form) it still does.
Item {
    id: root

    required property ScheduledDepartureListItem scheduledDeparture
    // What a departure row does beyond its own state, handed down by its list.
    required property DepartureRowPresenter departureRows
    // Kept for the row's alerts; the row draws nothing from it.
    property LumraBannerStore alertStore: null
    required property bool isInQuickPreviewMode
    required property string stopName
    // Called with the departure when the row is tapped; null: nothing happens.
    property var focusAction: null

    readonly property var departure: scheduledDeparture
    readonly property bool hasDeparted: scheduledDeparture?.hasDeparted ?? false
    readonly property bool inert: !isInQuickPreviewMode && hasDeparted
    readonly property string onSchedule: root.departureRows.onScheduleName(scheduledDeparture)
    // Early blue, late red, else the label colour.
    readonly property color scheduleColor: onSchedule === "early" ? Theme.colors.Disruption_Blue
                                           : onSchedule === "delayed" ? Theme.colors.Disruption_Red
                                           : Theme.colors.appTextColor
    readonly property real horizontalPadding: isInQuickPreviewMode ? 0 : 16
    readonly property real verticalPadding: isInQuickPreviewMode ? 8 : 16

    objectName: "departure-" + (scheduledDeparture?.departureId ?? "")
    implicitHeight: content.height + 2 * verticalPadding
    height: implicitHeight

    // Its durations in words: "2 minutes late, Departing in 5 minutes".
    Accessible.name: Theme.spokenDuration([info.accessibleText, root.onSchedule !== "onSchedule" ? onScheduleLabel.text : "",
                                           departingIn.Accessible.name].filter(part => part !== "").join(", "))

    // The row reads its content as one element; a list item rather than a button, so that its alerts
    // button stays reachable inside it. Its list moves the keyboard's focus along the rows.
    Pressable {
        radius: 8
        ring.anchors.margins: 2
        role: Accessible.ListItem
        focusable: false
        onActivated: tapping ? root.tapped() : root.pressFromKeyboard()
    }

    // True while a press from the keyboard or a screen reader runs the focus action.
    property bool pressingByKeyboard: false

    function tapped() {
        if (!root.inert && typeof root.focusAction === "function")
            root.focusAction(root.scheduledDeparture)
    }
    // As a tap does: a departed row in the stop card does nothing.
    function pressFromKeyboard() {
        if (root.inert)
            return
        root.pressingByKeyboard = true
        root.tapped()
        root.pressingByKeyboard = false
    }

    // The gaps between the texts take the tap too.
    Rectangle {
        anchors.fill: parent
        color: "white"
        opacity: 0.01
    }

    Row {
        id: content
        x: root.horizontalPadding
        y: root.verticalPadding
        width: root.width - 2 * root.horizontalPadding
        spacing: 8
        opacity: root.hasDeparted ? 0.7 : 1

        Column {
            id: details
            anchors.verticalCenter: parent.verticalCenter
            width: content.width - 8 - departingIn.width
            spacing: 0

            ScheduledDepartureDetailsInfoView {
                id: info
                width: details.width
                // The row reads it.
                Accessible.ignored: true
                scheduledDeparture: root.scheduledDeparture
                departureRows: root.departureRows
                isInQuickPreviewMode: root.isInQuickPreviewMode
                stopName: root.stopName
            }
            Item {
                readonly property bool shown: root.onSchedule !== "onSchedule"
                visible: shown
                width: details.width
                height: shown ? scheduleLabel.height + 8 : 0

                Row {
                    id: scheduleLabel
                    objectName: "departure-on-schedule"
                    y: 8
                    spacing: 4
                    TintedImage {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 10
                        height: 10
                        source: Theme.symbol("info.circle.fill")
                        color: root.scheduleColor
                    }
                    Text {
                        id: onScheduleLabel
                        objectName: "departure-on-schedule-label"
                        text: (root.scheduledDeparture?.departingOnScheduleLabel ?? "")
                        font: Theme.font(12, "regular")
                        color: root.scheduleColor
                    }
                }
            }
            Item {
                readonly property bool shown: (root.scheduledDeparture?.disruptionCount ?? 0) > 0
                visible: shown
                width: details.width
                height: shown ? alertsButton.height + 8 : 0

                Item {
                    id: alertsButton
                    objectName: "departure-alerts"
                    y: 8
                    width: alertsLabel.width
                    height: alertsLabel.height
                    opacity: alertsTap.pressed ? 0.5 : 1
                    enabled: !root.inert
                    Accessible.name: alertsText.text

                    Pressable {
                        id: alertsTap
                        radius: 4
                        onActivated: root.departureRows.viewAlert(root.scheduledDeparture)
                    }

                    Row {
                        id: alertsLabel
                        spacing: 4
                        TintedImage {
                            anchors.verticalCenter: parent.verticalCenter
                            width: 13
                            height: 12
                            source: Theme.symbol("exclamationmark.triangle")
                            color: Theme.colors.Disruption_Orange
                        }
                        Text {
                            id: alertsText
                            objectName: "departure-alerts-title"
                            text: root.departureRows.alertsText((root.scheduledDeparture?.disruptionCount ?? 0))
                            font: Theme.font(12, "bold")
                            color: Theme.colors.Disruption_Orange
                        }
                    }
                }
            }
        }

        // The live countdown.
        Column {
            id: departingIn
            objectName: "departure-departing-in"
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0
            readonly property color tint: root.hasDeparted ? Theme.colors.appTextColor : root.scheduleColor
            // The row reads it.
            Accessible.role: Accessible.StaticText
            Accessible.ignored: true
            Accessible.name: root.departureRows.countdownAccessibleText((root.scheduledDeparture?.departingNow ?? false),
                                                                           root.hasDeparted,
                                                                           (root.scheduledDeparture?.departingLater ?? false),
                                                                           (root.scheduledDeparture?.departingInTimeTitle ?? ""),
                                                                           (root.scheduledDeparture?.departingInTimeSubtitle ?? ""))

            Row {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 0
                Item {
                    visible: !root.hasDeparted
                    width: 10
                    height: 1
                }
                Text {
                    objectName: "departure-departing-in-title"
                    text: (root.scheduledDeparture?.departingInTimeTitle ?? "")
                    font: Theme.font(root.departureRows.countdownFontSize(root.hasDeparted,
                                                                             (root.scheduledDeparture?.departingNow ?? false),
                                                                             (root.scheduledDeparture?.departingLater ?? false)),
                                     root.hasDeparted ? "medium" : "bold")
                    color: departingIn.tint
                }
                TintedImage {
                    objectName: "departure-live"
                    visible: !root.hasDeparted
                    y: -2
                    width: 10
                    height: 10
                    rotation: -40
                    source: Theme.symbol("radiowaves.right")
                    color: Theme.colors.appTextColor
                }
            }
            Text {
                objectName: "departure-departing-in-subtitle"
                anchors.horizontalCenter: parent.horizontalCenter
                visible: text !== ""
                text: (root.scheduledDeparture?.departingInTimeSubtitle ?? "")
                font: Theme.font(16, "regular")
                color: departingIn.tint
            }
        }
    }

    // On the dashboard a departed row is shaded inside and still takes the tap.
    Rectangle {
        visible: root.isInQuickPreviewMode && root.hasDeparted
        x: -16
        y: root.verticalPadding - 4
        width: root.width + 32
        height: content.height + 12
        color: Qt.rgba(0, 0, 0, 0.1)
    }

    // In the stop card a departed row is shaded over its whole padded area.
    Rectangle {
        objectName: root.objectName + "-shade"
        anchors.fill: parent
        visible: root.inert
        color: Qt.rgba(0, 0, 0, 0.1)
    }
}
