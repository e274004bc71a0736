pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Lumra.Kit
import Lumra.Shell

// The second step of sign-in: names the number the code went to, takes the code and signs in with
// it; a link leads back to phone entry.
Item {
    id: root

    required property SignInViewState viewState
    required property UserStore userStore
    required property SignInActions signInActions
    property rect keyboardRect: Qt.rect(0, 0, 0, 0)
    property bool codeIsResponder: false

    readonly property bool canVerify: !viewState.isSigningIn && viewState.hasValidVerificationCode

    objectName: "sign-in-verification-code-view"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    // Unlike phone entry, at once.
    Component.onCompleted: codeIsResponder = true

    Item {
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        // A frame for the layout, not a group: a screen reader reads its texts and controls as the step's own.
        Accessible.ignored: true

        Column {
            id: header
            width: parent.width
            spacing: 8

            SignInCloseButton {
                userStore: root.userStore
                signInActions: root.signInActions
            }
            Text {
                objectName: "verification-code-title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                // Looked up each time it is drawn.
                text: Texts.format("sign_in_verify_phone_number", [root.viewState.formattedPhoneNumber])
                font: Theme.font(17, "semibold")
                color: Theme.colors.appTextColor
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Flickable {
            objectName: "verification-code-form-scroll"
            anchors.top: header.bottom
            anchors.topMargin: 8
            anchors.bottom: buttons.top
            anchors.bottomMargin: 8
            width: parent.width
            contentHeight: form.height + 32
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollIndicator.vertical: ScrollIndicator {}

            // The scroll view takes the presses on its background, so the container's tap that ends
            // editing is made here too; it is no control.
            Accessible.ignored: true
            TapHandler {
                onTapped: FirstResponder.resign()
            }

            Column {
                id: form
                y: 32
                width: parent.width
                spacing: 32

                Text {
                    objectName: "verification-code-prompt"
                    width: parent.width
                    wrapMode: Text.WordWrap
                    text: Theme.text("sign_in_enter_code")
                    font: Theme.font(15, "regular")
                    color: Theme.colors.appTextColor
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize + 5
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                SignInTextField {
                    fieldName: "verification-code-field"
                    text: root.viewState.verificationCode
                    isResponder: root.codeIsResponder
                    placeholder: Theme.text("sign_in_verification_code")
                    keyboardType: TextFieldRepresentable.NumberPad
                    textContentType: "oneTimeCode"
                    // The codes the identity service sends have six digits.
                    maximumLength: 6
                    logsEditing: true
                    commitAction: () => DeveloperConsole.print("On Commit")
                    onEdited: text => { root.viewState.verificationCode = text }
                    onIsResponderEdited: isResponder => { root.codeIsResponder = isResponder }
                }
            }
        }

        Column {
            id: buttons
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Math.max(root.keyboardRect.height, 0) + 4
            width: parent.width
            spacing: 16

            PrimaryButton {
                objectName: "verify-code-button"
                text: Theme.text("sign_in_verify_code").toUpperCase()
                available: root.canVerify
                onClicked: {
                    FirstResponder.resign()
                    root.userStore.signInWithCredentials(root.viewState.verificationCode)
                }
            }
            Column {
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4

                Text {
                    objectName: "did-not-receive-code"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Theme.text("sign_in_did_not_receive_code")
                    font: Theme.font(13, "regular")
                    color: Theme.colors.appTextColor
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
                Text {
                    objectName: "re-enter-mobile-link"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: Theme.text("sign_in_re_enter_mobile")
                    font: Theme.font(13, "regular")
                    color: ShellTheme.colors.highlightLinkColor
                    enabled: !root.viewState.isSigningIn
                    Accessible.name: text
                    Pressable {
                        radius: 4
                        tapMargin: 6
                        onActivated: root.signInActions.reenterMobileNumber(root.viewState)
                    }
                }
            }
        }
    }

    SignInLoadingView {
        anchors.fill: parent
        visible: root.viewState.isSigningIn
        title: Theme.text("sign_in_validating_code")
    }
}
