pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Shell

// The main edition's animated splash: the static splash, cleared 3.0 s after it appears.
Item {
    id: root

    // The root state whose splash flag this splash clears.
    required property AppContainerViewState viewState
    required property Analytics analytics

    objectName: "animated-splash-screen"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    StaticSplashScreen {
        anchors.fill: parent
        analytics: root.analytics
    }
    // Scheduled at each appearance and never cancelled.
    SplashClock {
        viewState: root.viewState
        delayMs: 3000
    }
}
