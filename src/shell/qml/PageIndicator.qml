pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// One dot per page, the current one filled; for accessibility one slider reading "2 of 3", which a
// screen reader (its next and previous page, increase and decrease actions, or a page written as its
// value) and the arrow keys turn to the next or previous page, where a finger swipes.
Item {
    id: root

    required property int currentIndex
    required property int pagesCount
    required property color onColor
    required property color offColor
    required property real diameter
    readonly property string accessibilityLabel: Texts.pageCount(currentIndex + 1, pagesCount)

    signal nextPageRequested()
    signal previousPageRequested()

    objectName: "page-indicator"
    implicitWidth: dots.implicitWidth
    implicitHeight: dots.implicitHeight
    width: implicitWidth
    // The page, from 1, as the value interface reads it.
    readonly property int shownValue: currentIndex + 1
    property int value: shownValue
    readonly property int minimumValue: 1
    readonly property int maximumValue: Math.max(1, pagesCount)
    readonly property int stepSize: 1
    onValueChanged: {
        if (value === shownValue)
            return
        const wanted = Math.max(minimumValue, Math.min(maximumValue, value))
        value = Qt.binding(() => root.shownValue)
        for (let page = shownValue; page < wanted; ++page)
            root.nextPageRequested()
        for (let page = shownValue; page > wanted; --page)
            root.previousPageRequested()
    }

    Accessible.role: Accessible.Slider
    Accessible.name: accessibilityLabel
    Accessible.onNextPageAction: root.nextPageRequested()
    Accessible.onPreviousPageAction: root.previousPageRequested()
    Accessible.onIncreaseAction: root.nextPageRequested()
    Accessible.onDecreaseAction: root.previousPageRequested()
    activeFocusOnTab: true
    Keys.onRightPressed: root.nextPageRequested()
    Keys.onLeftPressed: root.previousPageRequested()

    FocusRing { radius: root.diameter / 2 + 2 }

    Row {
        id: dots
        spacing: 8

        Repeater {
            model: root.pagesCount
            Rectangle {
                required property int index
                readonly property bool current: index === root.currentIndex
                objectName: "page-indicator-dot-" + index
                width: root.diameter
                height: root.diameter
                radius: root.diameter / 2
                color: current ? root.onColor : "transparent"
                border.width: current ? 0 : 1
                border.color: root.offColor
                Accessible.ignored: true
            }
        }
    }
}
