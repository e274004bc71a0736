pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// The sign-in flow as the root lays it over the screen: it enters from the bottom edge of its layer.
// The keyboard's focus goes in with it and stays inside; Escape presses the step's cancel button.
FocusScope {
    id: overlay

    // The root view whose sign-in state it shows, and the loader it lies in.
    required property AppContainerView host
    required property Item frame

    width: frame.width
    height: frame.height

    FocusFence {
        id: fence
        escapeAction: FocusFence.PressesClose
    }
    Component.onCompleted: Qt.callLater(fence.enter)
    Component.onDestruction: fence.leave()

    Rectangle {
        objectName: "sign-in-overlay-background"
        anchors.fill: parent
        z: 1.0
        color: Theme.colors.appSystemBackground
    }
    SignInView {
        anchors.fill: parent
        z: 1.1
        // Moving out, it takes no taps and no longer turns errors into alerts.
        enabled: overlay.host.requestedSignIn !== null
        viewState: overlay.host.shownSignIn
        userStore: overlay.host.viewState.userStore
        analytics: overlay.host.container.analytics
        signInActions: overlay.host.container.signInActions
        messenger: overlay.host.container.messenger
        timers: overlay.host.container.timers
        webPages: overlay.host.container.webPages
        keyboardObserver: overlay.host.container.signInKeyboard
    }
    NumberAnimation on y {
        objectName: "sign-in-overlay-entry"
        from: overlay.frame.height
        to: 0
        duration: 300
        easing.type: Easing.InQuad
    }
}
