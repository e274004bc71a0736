pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// Abandons the sign-in flow: a signed-in user becomes a guest and is signed out, the overlay goes and
// the next run starts on phone entry.
Text {
    id: root

    required property UserStore userStore

    objectName: "sign-in-close-button"
    text: Theme.capitalized(Theme.text("shared_cancel"))
    color: ShellTheme.colors.highlightLinkColor
    font: Theme.font(15, "regular")
    topPadding: 8
    bottomPadding: 8

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.onPressAction: SignInActions.closeSignIn(root.userStore)

    TapHandler {
        margin: 8
        onTapped: SignInActions.closeSignIn(root.userStore)
    }
}
