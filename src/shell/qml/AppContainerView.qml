// Not bound: Qt 6.4's Loader cannot make the bound components of a file.
import QtQuick
import Lumra.Kit
import Lumra.Shell

// The root view of the window: the one screen the root chooses, the sign-in flow laid over it while
// sign-in is requested, and the window's banner above them, which pushes them down while it shows so
// that it never covers a control.
Item {
    id: root

    required property AppContainer container

    readonly property AppContainerViewState viewState: container.viewState
    // The sign-in state the root lays over the screen now, and the one drawn, which stays until the
    // overlay has moved out.
    readonly property SignInViewState requestedSignIn: container.signInOverlay
    property SignInViewState shownSignIn: null

    objectName: "app-container"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    // The documents of what the main screen shows first, read on the QML loader's thread while the
    // splash is drawn, so that choosing the main screen then only makes it.
    property var mainScreenAhead: []

    onRequestedSignInChanged: root.followSignIn()
    Component.onCompleted: {
        root.followSignIn()
        container.rootShown()
        if (container.screen === AppContainer.StaticSplash)
            root.mainScreenAhead = container.mainScreenViewsShownFirst
                .filter(view => view.toString() !== "")
                .map(view => Qt.createComponent(view, Component.Asynchronous))
    }

    function followSignIn() {
        if (root.requestedSignIn) {
            signInExit.stop()
            if (root.shownSignIn && signIn.y !== 0)
                signInReturn.start()
            else
                signIn.y = 0
            root.shownSignIn = root.requestedSignIn
        } else if (root.shownSignIn && !signInExit.running) {
            signInReturn.stop()
            signInExit.start()
        }
    }

    // Whether the sign-in flow has slid in over the whole screen and stays: the screen is then out of
    // sight and out of a screen reader's reach. It is back as soon as the flow starts to move out.
    readonly property bool signInCoversScreen: {
        const overlay = signIn.item ? signIn.item.item : null
        return root.requestedSignIn !== null && overlay !== null && overlay.y === 0 && signIn.y === 0
    }

    // An outside service's window lies over the screen and the sign-in flow, whole: what it covers is
    // off the accessibility bus and the keyboard's way.
    readonly property bool serviceWindowShown: root.container.messenger.windowShown || root.container.bugReporter.reportScreenShown

    // What the banner's strip takes at the top of the window.
    readonly property real bannerHeight: bannerLayer.item ? bannerLayer.item.stripHeight : 0

    // Everything but the banner: it begins below the banner, and moves down as the banner slides in.
    Item {
        id: content
        objectName: "app-container-content"
        width: parent.width
        y: root.bannerHeight
        height: parent.height - y
        Behavior on y { NumberAnimation { duration: 300; easing.type: Easing.InOutQuad } }

        Loader {
            id: screen
            objectName: "app-container-screen"
            anchors.fill: parent
            z: 0
            // Tap handlers below a layer still see presses that the layer's own handlers passed on, so what
            // lies under the sign-in flow is off.
            enabled: !signIn.active
            visible: !root.signInCoversScreen && !root.serviceWindowShown
            // A new screen takes the keyboard's focus on its first control: it never falls to nothing.
            onLoaded: Qt.callLater(screenFence.enter)
            FocusFence {
                id: screenFence
                fenced: false
            }
            sourceComponent: {
                switch (root.container.screen) {
                case AppContainer.StaticSplash: return staticSplash
                case AppContainer.AnimatedSplash: return animatedSplash
                // Drawn by its own layer above, from which it fades out.
                case AppContainer.AnimatedQorinSplash: return null
                case AppContainer.Walkthrough: return walkthrough
                case AppContainer.UserOnboarding: return userOnboarding
                case AppContainer.MapScreen: return mainScreen
                }
                return loadingPage
            }
        }

        // The animated splash of "qorin" and "vesk" lies over the screen the root chooses next, and once
        // cleared fades out over it with an ease in and out of a tenth of a second.
        Loader {
            id: animatedQorinSplashLayer
            objectName: "animated-splash-layer"
            anchors.fill: parent
            z: 0.5
            active: false
            visible: !root.signInCoversScreen && !root.serviceWindowShown
            sourceComponent: animatedQorinSplash
            // Leaving, it takes no taps: the screen below is the one shown.
            enabled: !splashFade.running

            function follow() {
                if (root.container.screen === AppContainer.AnimatedQorinSplash) {
                    splashFade.stop()
                    opacity = 1
                    active = true
                } else if (active && !splashFade.running) {
                    splashFade.start()
                }
            }
            Component.onCompleted: follow()
            Connections {
                target: root.container
                function onContentRebuilt() { animatedQorinSplashLayer.follow() }
            }
            NumberAnimation {
                id: splashFade
                objectName: "animated-splash-fade"
                target: animatedQorinSplashLayer
                property: "opacity"
                to: 0
                duration: 100
                easing.type: Easing.InOutQuad
                onFinished: animatedQorinSplashLayer.active = false
            }
        }

        // The splash and the main screen are on the way to the first frame; the others are read from their
        // documents only when chosen, so that start-up does not read them.
        Component { id: staticSplash; StaticSplashScreen { analytics: root.container.analytics } }
        Component {
            id: animatedSplash
            Loader {
                Component.onCompleted: setSource(Qt.resolvedUrl("AnimatedSplashScreen.qml"),
                                                 { viewState: root.viewState, analytics: root.container.analytics })
            }
        }
        Component {
            id: animatedQorinSplash
            Loader {
                Component.onCompleted: setSource(Qt.resolvedUrl("AnimatedQORINSplashScreen.qml"),
                                                 { viewState: root.viewState })
            }
        }
        Component {
            id: walkthrough
            Loader {
                Component.onCompleted: setSource(Qt.resolvedUrl("OnboardingWalkthroughView.qml"),
                                                 { viewState: root.viewState, analytics: root.container.analytics })
            }
        }
        Component {
            id: userOnboarding
            Loader {
                Component.onCompleted: setSource(Qt.resolvedUrl("UserOnboardingView.qml"), {
                    userStore: root.viewState.userStore,
                    analytics: root.container.analytics,
                    signInActions: root.container.signInActions,
                    messenger: root.container.messenger,
                    webPages: root.container.webPages
                })
            }
        }
        // Whatever main screen the app plugged in.
        Component {
            id: mainScreen
            Loader {
                objectName: "main-screen"
                Component.onCompleted: setSource(root.container.mainScreenView,
                                                 root.container.mainScreenViewProperties)
                onLoaded: root.mainScreenAhead = []
            }
        }
        Component { id: loadingPage; Loader { source: Qt.resolvedUrl("PlaceholderLoadingPage.qml") } }

        // The sign-in overlay enters from and leaves to the bottom edge with the root's card animation.
        Loader {
            id: signIn
            objectName: "sign-in-overlay"
            width: parent.width
            height: parent.height
            z: 1
            active: root.shownSignIn !== null
            visible: !root.serviceWindowShown

            NumberAnimation {
                id: signInExit
                objectName: "sign-in-overlay-exit"
                target: signIn
                property: "y"
                to: signIn.height
                duration: 300
                easing.type: Easing.InQuad
                onRunningChanged: {
                    if (!running && !root.requestedSignIn)
                        root.shownSignIn = null
                }
            }
            NumberAnimation {
                id: signInReturn
                objectName: "sign-in-overlay-return"
                target: signIn
                property: "y"
                to: 0
                duration: 300
                easing.type: Easing.InQuad
            }

            sourceComponent: Loader {
                Component.onCompleted: setSource(Qt.resolvedUrl("SignInOverlay.qml"), { host: root, frame: signIn })
            }
        }

        // The outside services' windows, as the stand-ins show them, over the screen and the sign-in flow.
        Loader {
            objectName: "messenger-window-layer"
            anchors.fill: parent
            z: 1.5
            active: root.container.messenger.windowShown
            sourceComponent: OutsideServiceWindow {
                objectName: "messenger-window"
                // Below the banner, the status bar's inset is the banner's.
                topInset: root.bannerHeight > 0 ? 0 : 30
                title: root.container.messenger.windowArticle === "" ? Theme.text("settings_faq")
                     : root.container.messenger.windowArticle === Edition.termsArticle ? Theme.text("settings_terms")
                     : root.container.messenger.windowArticle === Edition.privacyArticle ? Theme.text("settings_privacy")
                     : Theme.text("settings_faq")
                message: Theme.text("settings_help_unavailable")
                onClosed: root.container.messenger.closeWindow()
            }
        }
        Loader {
            objectName: "report-screen-layer"
            anchors.fill: parent
            z: 1.5
            active: root.container.bugReporter.reportScreenShown
            sourceComponent: OutsideServiceWindow {
                objectName: "report-screen"
                // Below the banner, the status bar's inset is the banner's.
                topInset: root.bannerHeight > 0 ? 0 : 30
                title: Theme.text("settings_report_a_bug")
                message: Theme.text("settings_report_unavailable")
                onClosed: root.container.bugReporter.closeReportScreen()
            }
        }
    }

    // The window's banner, above everything it pushes down, the sign-in overlay included.
    Loader {
        id: bannerLayer
        objectName: "banner-layer"
        width: parent.width
        z: 2
        active: root.container.alertStore.isShowBanner
        sourceComponent: Banner {
            store: root.container.alertStore
            topInset: 30
        }
    }
}
