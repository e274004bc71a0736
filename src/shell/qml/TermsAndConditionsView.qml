pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// "By continuing you agree to our Terms of Use and Privacy Policy", with the two links. In the main
// edition a link asks its owner to show the page in a web sheet; elsewhere it opens the in-app
// messaging service's help article. Before either, the owner's text field gives up the keyboard.
Column {
    id: root

    required property bool isUserOnboarding
    required property font textFont
    required property bool isQorin
    required property Messenger messenger

    // The owner sets its web-page item to this page.
    signal webPageRequested(string title, string url)
    // The owner sets its text field's responder flag to false.
    signal textFieldResponderReleased()

    readonly property bool onboardingColours: isUserOnboarding && isQorin
    readonly property color textColour: onboardingColours ? "white" : Theme.colors.appTextColor
    readonly property color linkColour: onboardingColours ? ShellTheme.colors.frenchPink
                                                          : ShellTheme.colors.highlightLinkColor

    function openTerms() {
        root.textFieldResponderReleased()
        if (!Edition.isLumra)
            root.messenger.presentHelpArticle(Edition.termsArticle)
        else
            root.webPageRequested(Theme.text("user_onboarding_terms_of_use"), Edition.termsUrl)
    }
    function openPrivacy() {
        root.textFieldResponderReleased()
        if (!Edition.isLumra)
            root.messenger.presentHelpArticle(Edition.privacyArticle)
        else
            root.webPageRequested(Theme.text("user_onboarding_privacy_notice"), Edition.privacyUrl)
    }

    objectName: "terms-and-conditions"
    width: parent ? parent.width : 300
    spacing: 4
    // Read as the one sentence it is; the links stay reachable inside it.
    Accessible.role: Accessible.StaticText
    Accessible.name: Theme.text("user_onboarding_terms_agree") + " " + Theme.text("user_onboarding_terms_of_use") +
                     " " + Theme.text("shared_and") + " " + Theme.text("user_onboarding_privacy_policy")

    Text {
        objectName: "terms-agree"
        anchors.horizontalCenter: parent.horizontalCenter
        text: Theme.text("user_onboarding_terms_agree")
        font: root.textFont
        color: root.textColour
        maximumLineCount: 1
        elide: Text.ElideRight
    }
    Row {
        anchors.horizontalCenter: parent.horizontalCenter

        Text {
            objectName: "terms-of-use-link"
            text: Theme.text("user_onboarding_terms_of_use")
            font.family: root.textFont.family
            font.pixelSize: root.textFont.pixelSize
            font.weight: root.textFont.weight
            font.underline: true
            color: root.linkColour
            Accessible.name: text
            Pressable { radius: 4; role: Accessible.Link; onActivated: root.openTerms() }
        }
        Text {
            text: " " + Theme.text("shared_and") + " "
            font: root.textFont
            color: root.textColour
        }
        Text {
            objectName: "privacy-policy-link"
            text: Theme.text("user_onboarding_privacy_policy")
            font.family: root.textFont.family
            font.pixelSize: root.textFont.pixelSize
            font.weight: root.textFont.weight
            font.underline: true
            color: root.linkColour
            Accessible.name: text
            Pressable { radius: 4; role: Accessible.Link; onActivated: root.openPrivacy() }
        }
    }
}
