pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Journeys

// The planner's row of transport chips. It edits the screen's selection (raw values, in the order the
// modes were switched on) and, after every tap, sends the whole selection once.
Flickable {
    id: root

    // The selection; the row writes it on every tap.
    required property var activeFilters

    // Sent once per tap, after activeFilters holds the new selection.
    signal activeFilterChanged(var filters)

    objectName: "filter-transport"
    width: parent ? parent.width : implicitWidth
    implicitHeight: row.height
    height: implicitHeight
    contentWidth: row.width
    contentHeight: row.height
    flickableDirection: Flickable.HorizontalFlick
    boundsBehavior: Flickable.StopAtBounds
    clip: true

    // Scrolls the row so that the chip, with the row's padding, is in sight: Tab reaches the chips past
    // its edge too.
    function bringIntoView(chip) {
        if (chip.x - row.leftPadding < contentX)
            contentX = Math.max(0, chip.x - row.leftPadding)
        else if (chip.x + chip.width + row.rightPadding > contentX + width)
            contentX = Math.min(Math.max(0, contentWidth - width), chip.x + chip.width + row.rightPadding - width)
    }

    Row {
        id: row
        spacing: 8
        leftPadding: 16
        rightPadding: 16
        topPadding: 8
        bottomPadding: 8

        Repeater {
            model: TransportFilterChips.chips()

            FilterTransportItemView {
                id: chip
                required property string modelData
                filterItem: modelData
                currentSelectedTypes: root.activeFilters
                onActiveFocusChanged: if (activeFocus) root.bringIntoView(chip)
                onTapped: {
                    root.activeFilters = TransportFilterChips.tap(root.activeFilters, modelData)
                    root.activeFilterChanged(root.activeFilters)
                }
            }
        }
    }
}
