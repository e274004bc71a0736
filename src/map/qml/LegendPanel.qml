pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Lumra.Kit
import Lumra.Map

// The panel of every map legend: its header, its rows in a vertical scroll view, a divider and the
// close button, on the app's background with rounded corners and the modal drop shadow. The legend
// sets its height; the rows scroll when they do not fit.
Item {
    id: root

    property alias header: headerSlot.data
    default property alias rows: rowsSlot.data
    property real rowsLeadingInset: 0
    property real rowsTrailingInset: 0

    // The measured sizes the legends' height rules read.
    readonly property real headerHeight: headerSlot.height
    readonly property real rowsHeight: rowsSlot.height
    readonly property real closeButtonHeight: closeButton.implicitHeight
    readonly property real spacing: 8
    // The height at which nothing scrolls: the measured parts with the panel's own insets, spacings
    // and divider.
    readonly property real fittingHeight:
        headerSlot.y + headerHeight + spacing + rowsHeight + spacing + divider.height + spacing + closeButtonHeight

    signal closeTapped()

    SoftShadow {
        anchors.fill: parent
        color: Legends.colors.cardDropShadow
        radius: 12
        blur: 1.5
        offsetY: 5
    }

    Rectangle {
        anchors.fill: parent
        radius: 12
        antialiasing: true
        color: Theme.colors.appSystemBackground
    }

    Item {
        id: headerSlot
        y: 24
        width: root.width
        height: childrenRect.height
    }

    Flickable {
        id: scroll
        objectName: "legend-rows"
        x: root.rowsLeadingInset
        y: headerSlot.y + headerSlot.height + root.spacing
        width: Math.max(0, root.width - root.rowsLeadingInset - root.rowsTrailingInset)
        height: Math.max(0, divider.y - root.spacing - y)
        contentWidth: width
        contentHeight: rowsSlot.height
        flickableDirection: Flickable.VerticalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        // Kept on while the rows do not fit, so that the cut-off rows read as more to scroll.
        ScrollIndicator.vertical: ScrollIndicator {
            active: scroll.moving || scroll.contentHeight > scroll.height
        }

        Item {
            id: rowsSlot
            width: scroll.width
            height: childrenRect.height
        }
    }

    Rectangle {
        id: divider
        y: closeButton.y - root.spacing - height
        width: root.width
        height: 1
        color: Legends.colors.divider
    }

    CloseButtonView {
        id: closeButton
        y: root.height - height
        width: root.width
        height: implicitHeight
        onTapped: root.closeTapped()
    }
}
