pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Guidance

// One reason of the feedback panel: a check circle, filled while the reason is chosen, and its text.
Item {
    id: root

    required property string reasonId
    required property string title
    required property FeedbackReasonSubmissionViewStore formStore
    readonly property bool focused: root.formStore.reasonID === root.reasonId

    implicitHeight: Math.max(52, label.implicitHeight + 22)
    // One reason is chosen at a time.
    Accessible.name: root.title
    Accessible.checkable: true
    Accessible.checked: root.focused

    function choose() {
        root.formStore.updateFocusReasonId(root.reasonId)
        FirstResponder.resign()
    }

    Item {
        id: check
        width: 52
        height: 52
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            objectName: root.objectName + "-check"
            anchors.centerIn: parent
            width: 22
            height: 22
            radius: 11
            color: root.focused ? Theme.colors.appTextColor : "transparent"
            border.width: 1
            border.color: "#DCDCDD"
        }
        TintedImage {
            anchors.centerIn: parent
            visible: root.focused
            width: 14
            height: 14
            source: Theme.image("check_ic")
            color: Theme.colors.appSystemBackground
        }
    }
    SpacedText {
        id: label
        objectName: root.objectName + "-title"
        x: check.width
        width: root.width - check.width - 20
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        color: Theme.colors.appTextColor
        font: Theme.font(17)
        lineSpacing: 5
        wrapMode: Text.WordWrap
    }
    Pressable {
        radius: 4
        role: Accessible.RadioButton
        onActivated: root.choose()
    }
}
