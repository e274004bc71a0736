pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Search

// The docked card of a place chosen from the search: its name on up to two lines over its address
// (drawn whenever the place has one, even an empty one), read out as the selected place.
DestinationDetailView {
    objectName: "search-result-card"
    panelName: Theme.text("accessibility_selected_place")
    titlePart: "name"
    contentPart: "address"
    rowTopPadding: 10
    textTopPadding: 10
    textTrailing: 0
    contentTrailing: 8
    titleLines: 2
    titleLineGap: 6
    contentKeepsItsLines: false
    cornerTop: 8
    cornerTrailing: 6
    closeWidth: 40
    namedLater: false
}
