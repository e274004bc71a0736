pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// Abandons the sign-in flow: a signed-in user becomes a guest and is signed out, the overlay goes and
// the next run starts on phone entry.
Text {
    id: root

    required property UserStore userStore
    required property SignInActions signInActions
    // Escape in the sign-in flow presses it.
    readonly property bool closesCard: true
    function run() {
        root.signInActions.closeSignIn(root.userStore)
    }

    objectName: "sign-in-close-button"
    text: Theme.capitalized(Theme.text("shared_cancel"))
    color: ShellTheme.colors.highlightLinkColor
    font: Theme.font(15, "regular")
    topPadding: 8
    bottomPadding: 8

    Accessible.name: text

    Pressable {
        radius: 4
        tapMargin: 8
        onActivated: root.run()
    }
}
