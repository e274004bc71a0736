// Not bound: Qt 6.4's Loader cannot make the bound components of a file.
import QtQuick
import QtQuick.Controls.Basic
import Lumra.Kit
import Lumra.Shell

// The sign-up step: a user who signed in without a name or e-mail address completes the profile, or
// cancels after confirming in an alert, which leaves the user signed out as a guest.
Item {
    id: root

    required property SignUpViewState viewState
    required property Analytics analytics
    required property SignInActions signInActions
    required property Messenger messenger
    required property Timers timers
    required property WebPages webPages
    property rect keyboardRect: Qt.rect(0, 0, 0, 0)
    property bool nameIsResponder: false
    property bool emailIsResponder: false
    // The page of the web sheet ({title, url}), or null.
    property var webViewItem: null

    readonly property bool canCreate: viewState.canContinue

    function openPrivacy() {
        root.nameIsResponder = false
        root.emailIsResponder = false
        // The main edition has no in-app messaging service: its privacy page opens in the web sheet.
        if (Edition.isLumra)
            root.webViewItem = { title: Theme.text("user_onboarding_privacy_notice"), url: Edition.privacyUrl }
        else
            root.messenger.presentHelpArticle(Edition.privacyArticle)
    }

    objectName: "sign-up-view"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    Component.onCompleted: {
        root.analytics.trackScreen("lumra:signup")
        root.timers.after(root, 300, () => { root.nameIsResponder = true })
    }

    component ErrorLine: Text {
        required property bool valid
        width: parent.width
        wrapMode: Text.WordWrap
        font: Theme.font(13, "regular")
        color: valid ? "transparent" : Theme.colors.secondaryAppTextColor
        bottomPadding: 16
        // Read only while it shows.
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        Accessible.ignored: valid
    }

    Item {
        objectName: "sign-up-form"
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

            Text {
                objectName: "sign-up-cancel-button"
                // Escape in the sign-in flow presses it.
                readonly property bool closesCard: true
                function run() {
                    cancelTap.activate()
                }
                text: Theme.capitalized(Theme.text("shared_cancel"))
                color: ShellTheme.colors.highlightLinkColor
                font: Theme.font(15, "regular")
                topPadding: 8
                bottomPadding: 8
                Accessible.name: text
                Pressable {
                    id: cancelTap
                    radius: 4
                    tapMargin: 8
                    onActivated: {
                        root.nameIsResponder = false
                        root.emailIsResponder = false
                        root.signInActions.presentCancelSignUpAlert(root.viewState)
                    }
                }
            }
            Text {
                objectName: "sign-up-title"
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Theme.text("sign_up_create_an_account")
                font: Theme.font(17, "semibold")
                color: Theme.colors.appTextColor
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                objectName: "sign-up-extra-info"
                visible: !Edition.isLumra
                width: parent.width
                topPadding: 30
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: Theme.text("sign_up_account_extra_info")
                font: Theme.font(15, "regular")
                color: Theme.colors.appTextColor
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize + 7
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        Flickable {
            objectName: "sign-up-form-scroll"
            anchors.top: header.bottom
            anchors.topMargin: 8
            anchors.bottom: buttons.top
            anchors.bottomMargin: 8
            x: -16
            width: parent.width + 32
            contentHeight: form.height + 24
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
                x: 16
                y: 24
                width: parent.width - 32

                SignInTextField {
                    fieldName: "full-name-field"
                    text: root.viewState.displayName
                    isResponder: root.nameIsResponder
                    placeholder: Theme.text("sign_up_full_name")
                    textContentType: "name"
                    autocapitalizationType: TextFieldRepresentable.Words
                    onEdited: text => { root.viewState.displayName = text }
                    onIsResponderEdited: isResponder => { root.nameIsResponder = isResponder }
                }
                Item { width: 1; height: 4 }
                ErrorLine {
                    objectName: "full-name-error"
                    valid: root.viewState.isDisplayNameValid
                    text: Theme.text("sign_up_invalid_full_name")
                }
                SignInTextField {
                    fieldName: "email-field"
                    text: root.viewState.email
                    isResponder: root.emailIsResponder
                    placeholder: Theme.text("sign_up_email")
                    keyboardType: TextFieldRepresentable.EmailAddress
                    textContentType: "emailAddress"
                    onEdited: text => { root.viewState.email = text }
                    onIsResponderEdited: isResponder => { root.emailIsResponder = isResponder }
                }
                Item { width: 1; height: 4 }
                ErrorLine {
                    objectName: "email-error"
                    valid: root.viewState.isEmailValid
                    text: Theme.text("sign_up_invalid_email")
                }

                // The consent row: a tap anywhere on it toggles the box, except on the text.
                Rectangle {
                    id: consentRow
                    objectName: "marketing-consent-row"
                    width: parent.width
                    height: Math.max(consentText.height, 19)
                    color: Theme.colors.appSystemBackground

                    // The box is the control a screen reader reaches; the row only widens its tap.
                    MouseArea {
                        anchors.fill: parent
                        Accessible.ignored: true
                        onClicked: root.viewState.marketingConsent = !root.viewState.marketingConsent
                    }

                    Rectangle {
                        id: checkBox
                        objectName: "marketing-consent-checkbox"
                        x: 1
                        y: 2
                        width: 16
                        height: 16
                        radius: 3
                        readonly property bool ticked: root.viewState.marketingConsent
                        color: ticked ? ShellTheme.colors.greenCheckedBox : "transparent"
                        border.width: 1
                        border.color: Edition.isLumra || !ticked ? Theme.colors.appTextColor
                                                               : ShellTheme.colors.greenCheckedBox
                        Accessible.name: Theme.text("sign_up_marketing_consent")
                        Accessible.checkable: true
                        Accessible.checked: ticked
                        Pressable {
                            radius: 3
                            tapMargin: 6
                            role: Accessible.CheckBox
                            onActivated: root.viewState.marketingConsent = !checkBox.ticked
                        }

                        // Drawn only when ticked: an untinted tick is white, which shows on a dark box.
                        TintedImage {
                            objectName: "marketing-consent-tick"
                            anchors.centerIn: parent
                            width: 12
                            height: 12
                            visible: checkBox.ticked
                            source: Theme.image("check_ic")
                            color: Theme.colors.appSystemBackground
                        }
                    }

                    Text {
                        id: consentText
                        objectName: "marketing-consent-text"
                        x: checkBox.x + checkBox.width + 16
                        width: parent.width - x
                        wrapMode: Text.WordWrap
                        textFormat: Text.StyledText
                        color: Theme.colors.appTextColor
                        font: Edition.isLumra ? Theme.font(15, "regular") : Theme.font(13, "regular")
                        // 5 points between lines outside the main edition.
                        lineHeightMode: Text.ProportionalHeight
                        lineHeight: Edition.isLumra ? 1 : (font.pixelSize + 5) / font.pixelSize
                        text: {
                            const escape = s => s.replace(/&/g, "&amp;").replace(/</g, "&lt;")
                            const consent = escape(Theme.text("sign_up_marketing_consent")) + " "
                            if (Edition.isLumra)
                                return consent + escape(Theme.text("sign_up_marketing_consent_click_to_view")) + " <b>"
                                        + escape(Theme.text("sign_up_marketing_consent_privacy_notice")) + "</b>"
                            return consent + "<font color=\"" + ShellTheme.colors.highlightLinkColor + "\">"
                                    + escape(Theme.text("user_onboarding_privacy_policy")) + ".</font>"
                        }
                        // The link's own words, without the markup that draws them: the consent before them
                        // is the box's name, read once there.
                        Accessible.name: Edition.isLumra
                            ? Theme.text("sign_up_marketing_consent_click_to_view") + " "
                              + Theme.text("sign_up_marketing_consent_privacy_notice")
                            : Theme.text("user_onboarding_privacy_policy") + "."
                        // Takes the tap before the row's toggle.
                        Pressable { radius: 4; role: Accessible.Link; onActivated: root.openPrivacy() }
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
                objectName: "create-account-button"
                text: Theme.text("sign_up_create_account").toUpperCase()
                available: root.canCreate
                onClicked: {
                    FirstResponder.resign()
                    root.viewState.updateUserProfile(root.viewState.formattedDisplayName, root.viewState.formattedEmail)
                    root.analytics.logSocialEvent("create_account_tapped")
                }
            }
        }
    }

    SignInLoadingView {
        anchors.fill: parent
        visible: root.viewState.isUpdatingProfile
        title: Theme.text("sign_up_creating_account")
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
