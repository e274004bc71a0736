pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Map

// The row of filter chips over the top of the map: public transport, cycling and, when the launch
// configuration turns it on, parking. It scrolls sideways when the chips do not fit, and brings the
// selected chip, and the one with the keyboard's focus, wholly into view.
Flickable {
    id: root

    required property QtObject store
    // The main screen's width, which sets the chips' width.
    property real screenWidth: Screen.width
    // The first window's top safe-area inset; a desktop window has none.
    property real topSafeAreaInset: 0

    readonly property real marginTop: chipsState.marginTop(topSafeAreaInset)

    objectName: "filter-poi-view"
    implicitHeight: row.height
    height: implicitHeight
    contentWidth: row.width
    contentHeight: row.height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds

    FilterPOIViewState {
        id: chipsState
        store: root.store
    }

    // Scrolls the least that shows the chip whole with the row's spacing on either side.
    function reveal(chip) {
        if (!chip || root.width <= 0)
            return
        const left = chip.x - row.spacing
        const right = chip.x + chip.width + row.spacing
        let x = root.contentX
        if (right > x + root.width)
            x = right - root.width
        if (left < x)
            x = left
        root.contentX = Math.max(0, Math.min(x, root.contentWidth - root.width))
    }
    function selectedChip() {
        for (let i = 0; i < chips.count; ++i) {
            const chip = chips.itemAt(i)
            if (chip && chip.selected)
                return chip
        }
        return null
    }
    function revealSelected() { root.reveal(root.selectedChip()) }
    function focusChip(index) {
        const chip = chips.itemAt(index)
        if (chip)
            chip.forceActiveFocus(Qt.TabFocusReason)
    }

    onWidthChanged: Qt.callLater(root.revealSelected)
    onContentWidthChanged: Qt.callLater(root.revealSelected)
    Connections {
        target: chipsState
        function onFilterActiveChanged() { Qt.callLater(root.revealSelected) }
    }

    Row {
        id: row
        objectName: "filter-poi-row"
        spacing: 10
        leftPadding: 10
        rightPadding: 10
        topPadding: root.marginTop
        bottomPadding: 10

        // The row's size, insets included, goes to the store whenever it changes.
        readonly property size reportedSize: Qt.size(width, height)
        onReportedSizeChanged: chipsState.reportSize(reportedSize)
        Component.onCompleted: chipsState.reportSize(reportedSize)

        Repeater {
            id: chips
            model: chipsState.filters

            FilterItemView {
                id: chip
                required property string modelData
                required property int index

                filterItem: modelData
                viewState: chipsState
                totalFilters: chipsState.filters.length
                screenWidth: root.screenWidth
                onMoveFocus: step => root.focusChip(chip.index + step)
                onActiveFocusChanged: if (activeFocus) root.reveal(chip)
            }
        }
    }
}
