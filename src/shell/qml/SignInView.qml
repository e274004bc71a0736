// Not bound: Qt 6.4's Loader cannot make the bound components of a file.
import QtQuick
import Lumra.Kit
import Lumra.Shell

// The sign-in overlay: one step at a time, chosen from the flow's state (sign-up, phone entry, code
// entry, or a loading page until the shell removes the overlay). A tap on the background ends editing;
// every identity-service error while it shows becomes the one sign-in failure alert.
Rectangle {
    id: root

    required property SignInViewState viewState
    required property UserStore userStore
    // What the steps do beyond their own state, handed down by the host.
    required property Analytics analytics
    required property SignInActions signInActions
    required property Messenger messenger
    required property Timers timers
    required property WebPages webPages
    // The flow's own keyboard observer. Nothing here lifts content above an on-screen keyboard by
    // itself, so the steps follow its frame.
    property KeyboardObserver keyboardObserver: null
    // The keyboard rectangle handed to the steps; zero until the keyboard first shows.
    property rect keyboardRect: Qt.rect(0, 0, 0, 0)

    readonly property string step: !viewState ? "loading"
                                  : viewState.isSignedIn && viewState.requiresSignUp ? "signUp"
                                  : !viewState.hasVerifiedPhoneNumber ? "phone"
                                  : !viewState.isSignedIn ? "code"
                                  : "loading"

    objectName: "sign-in-view"
    color: Theme.colors.appSystemBackground

    Component.onCompleted: root.analytics.trackScreen("lumra:signin")

    // Only while the flow takes input: a flow on its way out shows no more alerts.
    SignInErrorAlertRelay {
        userStore: root.enabled && root.userStore ? root.userStore : null
        actions: root.signInActions
    }

    Connections {
        target: root.keyboardObserver
        function onKeyboardRectChanged() { root.keyboardRect = root.keyboardObserver.keyboardRect }
    }

    // A tap on the background only ends typing: no control.
    Accessible.ignored: true
    TapHandler {
        onTapped: FirstResponder.resign()
    }

    Loader {
        id: stepLoader
        anchors.fill: parent
        sourceComponent: {
            switch (root.step) {
            case "signUp": return signUpStep
            case "phone": return phoneStep
            case "code": return codeStep
            }
            return loadingStep
        }
    }

    Component {
        id: signUpStep
        SignUpView {
            viewState: root.viewState.signUpViewState
            analytics: root.analytics
            signInActions: root.signInActions
            messenger: root.messenger
            timers: root.timers
            webPages: root.webPages
            keyboardRect: root.keyboardRect
        }
    }
    Component {
        id: phoneStep
        SignInPhoneView {
            viewState: root.viewState
            userStore: root.userStore
            signInActions: root.signInActions
            messenger: root.messenger
            timers: root.timers
            webPages: root.webPages
            keyboardRect: root.keyboardRect
        }
    }
    Component {
        id: codeStep
        SignInVerificationCodeView {
            viewState: root.viewState
            userStore: root.userStore
            signInActions: root.signInActions
            keyboardRect: root.keyboardRect
        }
    }
    Component {
        id: loadingStep
        SignInLoadingView {
            title: ""
        }
    }
}
