pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Search

// The docked card of a point dropped on the map: the title and content line over the main button, the
// placeholder while the point is being named, and a wider close button.
DestinationDetailView {
    id: root

    objectName: "dropped-pin-card"
    panelName: root.cardState.title
    titlePart: "title"
    contentPart: "content"
    rowTopPadding: 16
    textTopPadding: 0
    textTrailing: 16
    contentTrailing: 0
    titleLines: 1
    titleLineGap: 4
    contentKeepsItsLines: true
    cornerTop: 5
    cornerTrailing: 0
    closeWidth: 50
    namedLater: true
}
