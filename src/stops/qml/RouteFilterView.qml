pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops

// One filter capsule of the stop card: a route, or (index 0) the show-all capsule. A tap applies the
// filter's rules to the state drawn on screen.
Item {
    id: root

    required property RoutesFilterSelection selection
    required property int index
    // One entry of the selection's capsules.
    required property var capsule

    readonly property bool selected: capsule.selected
    readonly property bool isShowAll: capsule.key === ""
    // Whether Tab stops on it (the strip makes one capsule its stop).
    property alias focusable: tap.focusable

    // A press by any channel, before it draws the capsules anew.
    signal pressed()

    objectName: isShowAll ? "route-filter-all" : "route-filter-" + capsule.key
    implicitWidth: capsuleView.width
    implicitHeight: capsuleView.height
    width: implicitWidth
    height: implicitHeight

    // A screen reader hears whether the capsule's route is shown from its checked state, so the hint
    // only says what the capsule does.
    Accessible.name: capsuleView.Accessible.name
    Accessible.description: Theme.text("accessibility_filter")
    Accessible.checkable: true
    Accessible.checked: root.selected

    function press() {
        root.pressed()
        root.selection.tap(root.index, root.selected)
    }

    RouteCapsuleView {
        id: capsuleView
        objectName: root.objectName + "-capsule"
        name: root.capsule.name
        color: root.isShowAll ? RouteCapsuleStyle.transportColor(root.capsule.type, Theme.isDark)
                              : RouteCapsuleStyle.routeColor(root.capsule.hexColor)
        isNightService: root.capsule.nightService
        isFilled: root.selected
        isForFavouriteSelection: false
        showFavIndicator: root.capsule.showFavIndicator
        font: Theme.font(15, "bold")
        padding: Qt.size(8, 6)
        maxWidth: Infinity
        opacity: tap.pressed ? 0.7 : 1
        // The button reads it.
        Accessible.ignored: true
    }

    Pressable {
        id: tap
        radius: root.height / 2
        role: Accessible.RadioButton
        onActivated: root.press()
    }
}
