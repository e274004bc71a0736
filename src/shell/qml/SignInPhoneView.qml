// Not bound: Qt 6.4's Loader cannot make the bound components of a file.
import QtQuick
import QtQuick.Controls.Basic
import Lumra.Kit
import Lumra.Shell

// The first step of sign-in: the mobile number, why it is asked, the terms, and continue, which asks
// the identity service to send a one-time code by SMS.
Item {
    id: root

    required property SignInViewState viewState
    required property UserStore userStore
    required property SignInActions signInActions
    required property Messenger messenger
    required property Timers timers
    required property WebPages webPages
    // The container's keyboard rectangle; its height lifts the button row.
    property rect keyboardRect: Qt.rect(0, 0, 0, 0)
    // The page of the web sheet ({title, url}), or null.
    property var webViewItem: null
    property bool phoneIsResponder: false

    readonly property bool canContinue: viewState.isPhoneNumberValid && !viewState.isVerifyingPhoneNumber

    objectName: "sign-in-phone-view"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    Component.onCompleted: {
        if (!viewState.isVerifyingPhoneNumber)
            root.timers.after(root, 300, () => { root.phoneIsResponder = true })
    }

    Item {
        id: mainColumn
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
                objectName: "sign-in-phone-title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Theme.text("sign_in_sign_in_with_mobile")
                font: Theme.font(17, "semibold")
                color: Theme.colors.appTextColor
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
        }

        Flickable {
            objectName: "sign-in-phone-form-scroll"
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

                Column {
                    width: parent.width
                    spacing: 16

                    Text {
                        objectName: "sign-in-phone-prompt"
                        width: parent.width
                        wrapMode: Text.WordWrap
                        text: Theme.text("sign_in_enter_phone_number")
                        font: Theme.font(15, "regular")
                        color: Theme.colors.appTextColor
                        lineHeightMode: Text.FixedHeight
                        lineHeight: font.pixelSize + 5
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    Item {
                        id: infoButton
                        objectName: "phone-number-info-button"
                        width: infoRow.width
                        height: infoRow.height
                        Accessible.name: infoText.text

                        Row {
                            id: infoRow
                            spacing: 6

                            // The information symbol in the button's colour, its letter cut out.
                            Rectangle {
                                anchors.verticalCenter: parent.verticalCenter
                                width: 16
                                height: 16
                                radius: 8
                                color: Theme.colors.secondaryAppTextColor
                                Text {
                                    anchors.centerIn: parent
                                    text: "i"
                                    color: Theme.colors.appSystemBackground
                                    font: Theme.font(11, "bold")
                                }
                            }
                            Text {
                                id: infoText
                                text: Theme.text("sign_in_phone_number_info_alert_title")
                                font: Theme.font(15, "regular")
                                color: Theme.colors.secondaryAppTextColor
                            }
                        }
                        Pressable {
                            radius: 4
                            onActivated: {
                                root.phoneIsResponder = false
                                root.signInActions.presentPhoneNumberInfoAlert()
                            }
                        }
                    }
                }

                Row {
                    width: parent.width
                    spacing: 8

                    Text {
                        id: prefix
                        anchors.verticalCenter: parent.verticalCenter
                        text: "+61"
                        font: Theme.font(17, "bold")
                        color: Theme.colors.appTextColor
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    SignInTextField {
                        fieldName: "phone-number-field"
                        width: parent.width - prefix.width - parent.spacing
                        text: root.viewState.phoneNumber
                        isResponder: root.phoneIsResponder
                        placeholder: Theme.text("sign_in_mobile_number")
                        keyboardType: TextFieldRepresentable.PhonePad
                        textContentType: "telephoneNumber"
                        logsEditing: true
                        commitAction: () => DeveloperConsole.print("On Commit")
                        onEdited: text => { root.viewState.phoneNumber = text }
                        onIsResponderEdited: isResponder => { root.phoneIsResponder = isResponder }
                    }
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
                objectName: "continue-button"
                text: Theme.text("shared_continue").toUpperCase()
                available: root.canContinue
                onClicked: {
                    FirstResponder.resign()
                    root.userStore.verifyPhoneNumber(root.viewState.formattedPhoneNumber)
                }
            }
            TermsAndConditionsView {
                messenger: root.messenger
                isUserOnboarding: false
                textFont: Theme.font(13, "regular")
                isQorin: Edition.isQorin
                onWebPageRequested: (title, url) => { root.webViewItem = { title: title, url: url } }
                onTextFieldResponderReleased: root.phoneIsResponder = false
            }
        }
    }

    SignInLoadingView {
        anchors.fill: parent
        visible: root.viewState.isVerifyingPhoneNumber
        title: Theme.text("sign_in_validating_mobile_number")
    }

    Loader {
        anchors.fill: parent
        active: root.webViewItem !== null
        sourceComponent: WebPageSheet {
            item: root.webViewItem
            webPages: root.webPages
            onClosed: root.webViewItem = null
        }
    }
}
