pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumra.Kit
import Lumra.Map
import Lumra.Stops

// The modal list of service disruptions: a centred card with a warning header, the scrolling entries
// (title, description, a link to learn more) and a full-width OK button, the only way out. The card
// fits its content, at least 200 points tall, and scrolls only when it would come closer than 40
// points to the top or bottom edge.
Item {
    id: root

    required property string title
    // An optional second header line; undefined leaves it out.
    property var subtitle
    // Entries as DisruptionAlerts.entries() makes them.
    required property var disruptions
    // What its link and OK button do, handed over with the request.
    required property DisruptionAlerts actions

    readonly property real fittingHeight: Math.max(200, header.height + list.contentHeight + okButton.height + 2)

    objectName: "disruption-alerts"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    Component.onCompleted: root.actions.reportShown()

    SoftShadow {
        x: card.x
        y: card.y
        width: card.width
        height: card.height
        color: Theme.colors.CardDropShadow
        radius: card.radius
        blur: 1.5
        offsetY: 5
    }

    Rectangle {
        id: card
        objectName: "disruption-alerts-card"
        width: Math.min(500, root.width - 64)
        height: Math.min(root.fittingHeight, root.height - 80)
        anchors.centerIn: parent
        radius: 15
        antialiasing: true
        color: Theme.colors.appSystemBackground
        clip: true

        Row {
            id: header
            objectName: "disruption-alerts-header"
            x: 16
            width: card.width - 32
            topPadding: 16
            bottomPadding: 16
            spacing: 8

            TintedImage {
                y: 5
                width: 20
                height: 18
                source: Theme.symbol("exclamationmark.triangle")
                color: Theme.colors.Disruption_Orange
            }
            Column {
                width: header.width - 28
                spacing: 4
                Text {
                    objectName: "disruption-alerts-title"
                    width: parent.width
                    text: root.title
                    font: Theme.font(17, "semibold")
                    color: Theme.colors.Disruption_Orange
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "disruption-alerts-subtitle"
                    readonly property bool shown: typeof root.subtitle === "string"
                    visible: shown
                    width: parent.width
                    text: shown ? root.subtitle : ""
                    font: Theme.font(13, "bold")
                    color: Theme.colors.appTextColor
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
        }
        Rectangle {
            id: topDivider
            y: header.height
            width: card.width
            height: 1
            color: RouteCapsuleStyle.systemGray3(Theme.isDark)
        }

        Flickable {
            id: list
            objectName: "disruption-alerts-list"
            y: topDivider.y + 1
            width: card.width
            height: Math.max(0, bottomDivider.y - y)
            contentWidth: width
            contentHeight: entries.height
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            ScrollIndicator.vertical: ScrollIndicator {}

            Column {
                id: entries
                width: list.width
                spacing: 8

                Repeater {
                    model: root.disruptions
                    delegate: Column {
                        id: entry
                        required property var modelData
                        required property int index
                        objectName: "disruption-" + index
                        width: entries.width

                        Column {
                            x: 16
                            width: entry.width - 32
                            topPadding: 12
                            bottomPadding: 12

                            Text {
                                objectName: entry.objectName + "-title"
                                readonly property bool shown: typeof entry.modelData.title === "string"
                                visible: shown
                                width: parent.width
                                bottomPadding: 8
                                text: shown ? entry.modelData.title : ""
                                font: Theme.font(16, "bold")
                                color: Theme.colors.appTextColor
                                wrapMode: Text.WordWrap
                                lineHeightMode: Text.FixedHeight
                                lineHeight: font.pixelSize + 5
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Text {
                                objectName: entry.objectName + "-description"
                                width: parent.width
                                text: entry.modelData.description
                                font: Theme.font(13, "regular")
                                color: Theme.colors.appTextColor
                                wrapMode: Text.WordWrap
                                lineHeightMode: Text.FixedHeight
                                lineHeight: font.pixelSize + 5
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Item {
                                readonly property bool shown: entry.modelData.link !== undefined
                                visible: shown
                                width: parent.width
                                height: shown ? link.height + 8 : 0

                                Item {
                                    id: link
                                    objectName: entry.objectName + "-link"
                                    anchors.right: parent.right
                                    y: 8
                                    width: linkRow.width
                                    height: linkRow.height
                                    Accessible.name: learnMore.text

                                    Pressable {
                                        radius: 4
                                        role: Accessible.Link
                                        onActivated: root.actions.openLink(entry.modelData.link)
                                    }
                                    Row {
                                        id: linkRow
                                        spacing: 4
                                        Text {
                                            id: learnMore
                                            text: Theme.text("disruption_learn_more")
                                            font: Theme.font(13, "regular")
                                            color: Theme.colors.blue
                                        }
                                        TintedImage {
                                            anchors.verticalCenter: parent.verticalCenter
                                            width: 12
                                            height: 12
                                            source: Theme.image("icnExternalLink")
                                            color: Theme.colors.blue
                                        }
                                    }
                                }
                            }
                        }
                        Rectangle {
                            width: entry.width
                            height: 1
                            color: RouteCapsuleStyle.systemGray3(Theme.isDark)
                        }
                    }
                }
            }
        }

        Rectangle {
            id: bottomDivider
            y: okButton.y - 1
            width: card.width
            height: 1
            color: RouteCapsuleStyle.systemGray3(Theme.isDark)
        }
        Item {
            id: okButton
            objectName: "disruption-alerts-ok"
            y: card.height - height
            width: card.width
            height: okText.implicitHeight + 32
            Accessible.name: okText.text

            Text {
                id: okText
                objectName: "disruption-alerts-ok-title"
                anchors.centerIn: parent
                text: Theme.text("shared_ok").toUpperCase()
                font: Theme.font(16, "regular")
                color: Theme.colors.blue
                opacity: okTap.pressed ? 0.5 : 1
            }
            Pressable {
                id: okTap
                radius: 4
                onActivated: root.actions.dismiss()
            }
        }
    }
}
