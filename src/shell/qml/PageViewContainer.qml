// Not bound: Qt 6.4's Loader cannot make the bound components of a file.
import QtQuick
import Lumra.Kit
import Lumra.Shell

// A full-screen pager: pages side by side that the user swipes through (no wrap-around), a skip or
// done button at the top trailing corner that runs doneBlock and reports its analytics event, the
// page dots at the bottom and an optional coloured band behind the lower part of the screen.
Item {
    id: root

    // The pages, in display order.
    required property list<Component> pages
    required property string skipText
    required property string doneText
    required property color backgroundColor
    required property Analytics analytics
    // Points; undefined: no bottom band.
    property var bottomContentHeight: undefined
    // undefined: the app's system background.
    property var bottomBackgroundColor: undefined
    // Run by the button on every page.
    property var doneBlock: function() {}

    // The page shown; changes only when a swipe completes.
    property int currentPage: 0
    readonly property bool isLastPage: pages.length === currentPage + 1
    readonly property string buttonText: isLastPage ? doneText : skipText

    // A swipe that ended on a page: the pager's delegate callback.
    function transitionFinished(completed, index) {
        if (completed && index >= 0 && index < pages.length)
            currentPage = index
    }

    function buttonTapped() {
        const label = buttonText
        const last = isLastPage
        if (typeof doneBlock === "function")
            doneBlock()
        root.analytics.captureEvent(last ? "onboarding_completed" : "onboarding_screens_skipped", label)
    }

    objectName: "page-view-container"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    Rectangle {
        anchors.fill: parent
        color: root.backgroundColor
    }

    Rectangle {
        objectName: "page-view-bottom-band"
        readonly property bool shown: root.bottomContentHeight !== undefined
        visible: shown
        width: parent.width
        height: shown ? root.bottomContentHeight + 34 : 0
        anchors.bottom: parent.bottom
        color: root.bottomBackgroundColor !== undefined ? root.bottomBackgroundColor : Theme.colors.appSystemBackground
    }

    Item {
        id: topRow
        width: parent.width
        height: button.height + 8

        Text {
            id: button
            objectName: "page-view-button"
            anchors.right: parent.right
            anchors.rightMargin: 16
            y: 8
            text: root.buttonText
            font: Theme.font(15, "bold")
            color: ShellTheme.colors.label
            topPadding: 8
            bottomPadding: 8
            Accessible.name: text
            Pressable { radius: 4; tapMargin: 8; onActivated: root.buttonTapped() }
        }
    }

    Item {
        id: pager
        objectName: "page-view-pager"
        anchors.top: topRow.bottom
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 34
        width: parent.width
        clip: true
        // Swiped, not tapped: its pages are read where they lie; the page dots say which one shows.
        Accessible.ignored: true

        property real dragOffset: 0
        property bool dragging: false

        Row {
            id: strip
            x: -root.currentPage * pager.width + pager.dragOffset
            Behavior on x {
                enabled: !pager.dragging
                NumberAnimation { duration: 250; easing.type: Easing.OutCubic }
            }

            Repeater {
                model: root.pages.length
                Loader {
                    required property int index
                    objectName: "page-" + index
                    width: pager.width
                    height: pager.height
                    sourceComponent: root.pages[index]
                }
            }
        }

        MouseArea {
            anchors.fill: parent
            preventStealing: true
            // A finger's swipe; the page dots and the arrow keys turn the pages for everyone else.
            Accessible.ignored: true
            property real startX: 0
            onPressed: mouse => { startX = mouse.x; pager.dragging = true }
            onPositionChanged: mouse => {
                let offset = mouse.x - startX
                // No page before the first or after the last: the strip only gives a little.
                if ((root.currentPage === 0 && offset > 0) || (root.currentPage >= root.pages.length - 1 && offset < 0))
                    offset = offset / 4
                pager.dragOffset = offset
            }
            onReleased: {
                const offset = pager.dragOffset
                const threshold = pager.width / 4
                pager.dragging = false
                pager.dragOffset = 0
                if (offset <= -threshold && root.currentPage < root.pages.length - 1)
                    root.transitionFinished(true, root.currentPage + 1)
                else if (offset >= threshold && root.currentPage > 0)
                    root.transitionFinished(true, root.currentPage - 1)
                else
                    root.transitionFinished(false, root.currentPage)
            }
            onCanceled: {
                pager.dragging = false
                pager.dragOffset = 0
            }
        }
    }

    // The arrow keys turn the pages a finger swipes, from anywhere on the screen.
    function turn(step) {
        root.transitionFinished(true, root.currentPage + step)
    }
    Keys.onLeftPressed: root.turn(-1)
    Keys.onRightPressed: root.turn(1)

    PageIndicator {
        onNextPageRequested: root.turn(1)
        onPreviousPageRequested: root.turn(-1)
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        height: 10
        currentIndex: root.currentPage
        pagesCount: root.pages.length
        onColor: Theme.colors.appTextColor
        offColor: Theme.colors.secondaryAppTextColor
        diameter: 10
    }
}
