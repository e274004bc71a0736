import QtQuick
import Lumra.Shell

// Clears the splash delayMs after the first frame that draws it, not after its making: a busy machine
// may take longer than that to show the window at all, and the splash would never be seen.
Item {
    id: clock

    required property AppContainerViewState viewState
    required property int delayMs
    // Whether a frame has drawn the splash yet.
    property bool started: false

    Connections {
        target: clock.started ? null : clock.Window.window
        function onAfterAnimating() {
            clock.started = true
            clock.viewState.dismissAnimatedSplashAfter(clock.delayMs)
        }
    }
}
