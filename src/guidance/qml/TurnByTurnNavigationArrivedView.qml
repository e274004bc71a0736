pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards

// The card that replaces the guidance overlays at the destination: the arrival text, the place reached
// and the done button that ends guidance.
DockedCardView {
    id: root

    required property string destinationName
    // Empty: the name alone shows.
    property string destinationAddress: ""
    // A function without arguments.
    property var endAction: null

    objectName: "guidance-arrived"

    function focusDone() {
        done.forceActiveFocus(Qt.OtherFocusReason)
    }
    topPadding: 0

    Rectangle {
        width: root.width
        height: content.height
        color: Theme.colors.appSystemBackground

        Column {
            id: content
            width: parent.width
            spacing: 0

            Column {
                width: parent.width
                topPadding: 20
                spacing: 10

                Image {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 24
                    height: 24
                    fillMode: Image.PreserveAspectFit
                    source: Theme.image("Journey_To_Icon")
                    Accessible.ignored: true
                }
                Text {
                    objectName: "guidance-arrived-title"
                    width: parent.width - 32
                    anchors.horizontalCenter: parent.horizontalCenter
                    horizontalAlignment: Text.AlignHCenter
                    text: Theme.text("turnbyturn_arrived")
                    color: Theme.colors.appTextColor
                    font: Theme.font(20, "semibold")
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
            }
            Item {
                width: parent.width
                height: 17
                Rectangle {
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: 1
                    color: Theme.colors.secondaryAppTextColor
                    opacity: 0.2
                }
            }
            Column {
                width: parent.width - 32
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                bottomPadding: 16

                Text {
                    objectName: "guidance-arrived-name"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.destinationName
                    color: Theme.colors.appTextColor
                    font: Theme.font(17, "semibold")
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "guidance-arrived-address"
                    visible: root.destinationAddress !== "" && root.destinationAddress !== root.destinationName
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.destinationAddress
                    color: Theme.colors.secondaryAppTextColor
                    font: Theme.font(17)
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            Item {
                width: parent.width
                height: 44 + 32
                PrimaryButton {
                    id: done
                    objectName: "guidance-arrived-done"
                    x: 16
                    y: 16
                    width: parent.width - 32
                    text: Theme.text("shared_done").toUpperCase()
                    onClicked: if (typeof root.endAction === "function") root.endAction()
                }
            }
            Item {
                width: parent.width
                height: 32
            }
        }
    }
}
