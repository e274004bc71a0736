pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Guidance

// The panel the rating sheet slides up: the reasons of a trip that was not perfect, a free text for
// the last reason, and the submit button; once sent, the thank-you icon and texts. It rises above the
// keyboard while the text is edited.
Item {
    id: root

    required property FeedbackReasonSubmissionViewStore feedbackStore
    // Functions without arguments: close the whole sheet, or hide this panel again.
    property var closeAction: null
    property var skipAction: null
    // The keyboard's frame, when the host hands one down.
    property KeyboardObserver keyboardObserver: null
    property real bottomInset: 0
    readonly property bool thanked: feedbackStore.showThankyou
    property real kbHeight: 0

    objectName: "feedback-reasons"

    // Sent, the submit button goes: the keyboard goes on to the thanks' close button.
    onThankedChanged: if (thanked && visible) takeFocus()
    // The first reason, or the close button once thanked.
    function takeFocus() {
        const first = reasonRows.itemAt(0)
        if (!root.thanked && first)
            first.reason.forceActiveFocus(Qt.OtherFocusReason)
        else
            panelClose.forceActiveFocus(Qt.OtherFocusReason)
    }

    Behavior on kbHeight {
        NumberAnimation { duration: 250 }
    }
    // The frame the observer holds when the panel comes, and each later one.
    function followKeyboard() {
        if (!root.keyboardObserver)
            return
        const rect = root.keyboardObserver.keyboardRect
        if (rect.x === -1 && rect.y === -1 && rect.width === -1 && rect.height === -1)
            return
        root.kbHeight = rect.height
    }
    Component.onCompleted: root.followKeyboard()
    Connections {
        target: root.keyboardObserver
        function onKeyboardRectChanged() { root.followKeyboard() }
    }

    Rectangle {
        objectName: "feedback-reasons-backdrop"
        anchors.fill: parent
        color: Theme.colors.FeedbackOverlay
        // Taps on the backdrop do nothing.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }
    }

    Rectangle {
        id: body
        objectName: "feedback-reasons-body"
        width: root.width
        height: column.height + root.bottomInset
        y: root.height - height - root.kbHeight
        radius: 8
        color: Theme.colors.appSystemBackground

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        Column {
            id: column
            width: parent.width

            Column {
                // A tap here only ends typing: no control.
                Accessible.ignored: true
                objectName: "feedback-panel-heading"
                width: parent.width
                Item {
                    readonly property bool shown: root.thanked
                    visible: shown
                    objectName: "feedback-thank-you"
                    width: parent.width
                    height: shown ? 115 + 32 : 0
                    Rectangle {
                        y: 32
                        anchors.horizontalCenter: parent.horizontalCenter
                        width: 115
                        height: 115
                        radius: 57.5
                        color: Theme.colors.BackgroundIconColor
                        Image {
                            anchors.centerIn: parent
                            width: 63
                            height: 83
                            fillMode: Image.PreserveAspectFit
                            source: Theme.image("thankyou_ic")
                        }
                    }
                }
                SpacedText {
                    objectName: "feedback-panel-title"
                    lineSpacing: 9
                    x: 30
                    width: parent.width - 70
                    topPadding: root.thanked ? 24 : 44
                    bottomPadding: root.thanked ? 8 : 10
                    horizontalAlignment: root.thanked ? Text.AlignHCenter : Text.AlignLeft
                    text: Theme.text(root.thanked ? "end_of_trip_thankyou_title" : "end_of_trip_submission_title")
                    color: Theme.colors.appTextColor
                    font: Theme.font(30, "semibold")
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                SpacedText {
                    objectName: "feedback-panel-message"
                    lineSpacing: 7
                    x: 30
                    width: parent.width - 60
                    bottomPadding: root.thanked ? 70 : 0
                    horizontalAlignment: root.thanked ? Text.AlignHCenter : Text.AlignLeft
                    text: Theme.text(root.thanked ? "end_of_trip_thankyou_message" : "end_of_trip_submission_message")
                    color: Theme.colors.appTextColor
                    font: Theme.font(20)
                    wrapMode: Text.WordWrap
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                TapHandler {
                    onTapped: FirstResponder.resign()
                }
            }

            Flickable {
                objectName: "feedback-reason-list"
                readonly property bool shown: !root.thanked
                visible: shown
                width: parent.width
                y: 20
                height: shown ? Math.min(reasonColumn.height, 54 * root.feedbackStore.reasonCodes.length) + 20 : 0
                topMargin: 20
                contentHeight: reasonColumn.height
                clip: true
                boundsBehavior: Flickable.StopAtBounds

                Column {
                    id: reasonColumn
                    width: parent.width
                    Repeater {
                        id: reasonRows
                        model: root.feedbackStore.reasonCodes
                        delegate: Column {
                            id: reasonEntry
                            required property string modelData
                            required property int index
                            width: reasonColumn.width
                            readonly property alias reason: reasonRow
                            ReasonRowView {
                                id: reasonRow
                                objectName: "feedback-reason-" + reasonEntry.index
                                width: parent.width
                                reasonId: reasonEntry.modelData
                                title: root.feedbackStore.reasonDescriptions[reasonEntry.index] ?? ""
                                formStore: root.feedbackStore
                            }
                            Rectangle {
                                x: 16
                                width: parent.width - 16
                                height: 1
                                color: Theme.colors.secondaryAppTextColor
                                opacity: 0.2
                            }
                        }
                    }
                }
            }

            // The free text of the last reason; never on the thank-you panel.
            Item {
                objectName: "feedback-other"
                readonly property bool shown: !root.thanked && root.feedbackStore.showOtherReasonInput
                visible: shown
                width: parent.width
                height: shown ? 20 + 76 + 16 : 0

                Rectangle {
                    x: 18 + 28
                    y: 20 + 8
                    width: parent.width - 2 * (18 + 28)
                    height: 76
                    radius: 6
                    color: Qt.rgba(0.45, 0.45, 0.5, 0.08)
                    border.width: 1
                    border.color: Theme.colors.appTextColor

                    SpacedText {
                        objectName: "feedback-other-placeholder"
                        lineSpacing: 3
                        x: 8
                        y: 8
                        visible: root.feedbackStore.otherText === ""
                        width: parent.width - 16
                        text: Theme.text("end_of_trip_submission_reason_other_placeholder")
                        color: Theme.colors.secondaryAppTextColor
                        font: Theme.font(16, "medium")
                        wrapMode: Text.WordWrap
                        // The field itself reads this hint.
                        Accessible.ignored: true
                    }
                    TextEdit {
                        id: otherText
                        objectName: "feedback-other-text"
                        x: 8
                        y: 8
                        width: parent.width - 16
                        height: parent.height - 16
                        text: root.feedbackStore.otherText
                        color: Theme.colors.appTextColor
                        font: Theme.font(16, "medium")
                        wrapMode: TextEdit.Wrap
                        Accessible.role: Accessible.EditableText
                        Accessible.name: Theme.text("end_of_trip_submission_reason_other_placeholder")
                        // Tab moves on from the field, as from every other control; it types no tab.
                        activeFocusOnTab: true
                        Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                        onTextChanged: if (text !== root.feedbackStore.otherText) root.feedbackStore.updateOtherText(text)
                    }
                }
            }

            Item {
                width: parent.width
                height: 32
            }

            Item {
                readonly property bool shown: !root.thanked
                visible: shown
                width: parent.width
                height: shown ? 43 + 79 : 0

                Rectangle {
                    id: submit
                    objectName: "feedback-submit"
                    x: 24
                    width: parent.width - 48
                    height: 43
                    radius: 21.5
                    color: Theme.colors.appTextColor
                    opacity: root.feedbackStore.ableToSubmit ? 1 : 0.3
                    // A dimmed button takes nothing, unless there is no reason to choose.
                    enabled: root.feedbackStore.isSubmitTaken
                    Accessible.name: submitLabel.text

                    Text {
                        id: submitLabel
                        anchors.centerIn: parent
                        text: Theme.text("end_of_trip_btn_submit")
                        color: Theme.colors.appSystemBackground
                        font: Theme.font(15, "semibold")
                    }
                    Pressable {
                        radius: 21.5
                        onActivated: {
                            FirstResponder.resign()
                            root.feedbackStore.handleSubmit()
                        }
                    }
                }
            }
        }

        FeedbackCloseButton {
            id: panelClose
            objectName: "feedback-panel-close"
            anchors.right: parent.right
            closeAction: () => {
                const action = root.thanked ? root.closeAction : root.skipAction
                if (typeof action === "function")
                    action()
            }
        }
    }
}
