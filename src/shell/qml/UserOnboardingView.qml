// Not bound: Qt 6.4's Loader cannot make the bound components of a file.
import QtQuick
import Lumra.Kit
import Lumra.Shell

// A new user chooses between signing in with a mobile number and continuing as a guest. Neither
// choice clears the root's flags here: the guest flag and the sign-in request do that through the root.
Rectangle {
    id: root

    required property UserStore userStore
    required property Analytics analytics
    required property SignInActions signInActions
    required property Messenger messenger
    required property WebPages webPages
    // The page of the web sheet ({title, url}), or null.
    property var webViewItem: null

    readonly property string logo: {
        // Each wordmark has a drawing for the dark appearance's background; the qorin screen stays
        // deep blue in both, under its white wordmark.
        const dark = Theme.isDark && !Edition.isQorin ? "_dark" : ""
        switch (Edition.appFlavour) {
        case "vesk": return "VESKA_app_logo" + dark
        case "qorin": return "QORIN_logo" + dark
        }
        return "Lumra_Logo" + dark
    }
    readonly property string signInTitle: Theme.text("sign_in_sign_in_with_mobile").toUpperCase()
    readonly property string guestTitle: Theme.text("user_onboarding_guest").toUpperCase()

    objectName: "user-onboarding-view"
    color: Edition.isQorin ? ShellTheme.colors.qorinWelcomeBackground : Theme.colors.appSystemBackground

    Component.onCompleted: root.analytics.trackScreen("lumra:introduction:home")

    // Under the Terms sheet the choice is out of sight, and off the accessibility bus and the keyboard's
    // way; the link that opened the sheet has the focus again as it closes.
    Column {
        id: content
        visible: root.webViewItem === null
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 0

        Image {
            objectName: "user-onboarding-logo"
            height: 16
            width: implicitWidth > 0 ? implicitWidth * 16 / Math.max(implicitHeight, 1) : 0
            source: Theme.image(root.logo)
            sourceSize.height: 64
            fillMode: Image.PreserveAspectFit
        }

        FittedText {
            objectName: "user-onboarding"
            width: parent.width - 8
            topPadding: 16
            bottomPadding: 16
            textFormat: Text.StyledText
            readonly property string title: Theme.text("user_onboarding_title")
            readonly property string title2: Theme.text("user_onboarding_title2")
            // A blank between the two only when the table's texts bring none.
            readonly property string gap: /\s$/.test(title) || /^\s/.test(title2) ? "" : " "
            text: {
                // The title ends its line with a line feed, which styled text would fold into a blank.
                const escape = s => s.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/\n/g, "<br>")
                return escape(title) + gap + "<b>" + escape(title2) + "</b>"
            }
            Accessible.role: Accessible.Heading
            Accessible.name: title + gap + title2
            fullSize: 34
            lineLimit: 4
            lineSpacing: 5
            color: Edition.isQorin ? "white" : Theme.colors.appTextColor
        }

        Column {
            width: parent.width
            topPadding: 16
            bottomPadding: 16
            spacing: 16

            LargeRoundedButton {
                objectName: "sign-in-with-mobile-button"
                text: root.signInTitle
                icon: ""
                foregroundColor: "black"
                foregroundColorDark: "black"
                backgroundColor: ShellTheme.colors.yellow
                backgroundColorDark: ShellTheme.colors.yellow
                boarderColor: "transparent"
                boarderColorDark: "white"
                hasBoarder: false
                onClicked: {
                    root.signInActions.requestSignIn(root.userStore)
                    root.analytics.captureEvent("signin_onboarding", root.signInTitle)
                }
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Theme.text("shared_or").toUpperCase()
                font: Theme.font(13, "bold")
                color: Edition.isQorin ? "white" : Theme.colors.appTextColor
                Accessible.role: Accessible.StaticText
                Accessible.name: Theme.text("shared_or")
            }
            LargeRoundedButton {
                objectName: "continue-as-guest-button"
                text: root.guestTitle
                icon: ""
                foregroundColor: ShellTheme.colors.label
                foregroundColorDark: ShellTheme.colors.label
                backgroundColor: Theme.colors.appSystemBackground
                backgroundColorDark: Theme.colors.appSystemBackground
                boarderColor: "black"
                boarderColorDark: "white"
                hasBoarder: true
                onClicked: {
                    root.userStore.setIsGuestUser(true)
                    root.analytics.captureEvent("cont_as_guest", root.guestTitle)
                }
            }
        }

        TermsAndConditionsView {
            messenger: root.messenger
            height: 32
            isUserOnboarding: true
            textFont: Theme.font(13, "regular")
            isQorin: Edition.isQorin
            onWebPageRequested: (title, url) => { root.webViewItem = { title: title, url: url } }
        }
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
