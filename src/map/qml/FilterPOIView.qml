pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Map

// The row of filter chips over the top of the map: public transport, cycling and, when the launch
// configuration turns it on, parking. It scrolls sideways when the chips do not fit.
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
            model: chipsState.filters

            FilterItemView {
                required property string modelData

                filterItem: modelData
                viewState: chipsState
                totalFilters: chipsState.filters.length
                screenWidth: root.screenWidth
            }
        }
    }
}
