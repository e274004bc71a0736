pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The legend button of the map controls; its action presents the legend of the active filter, and it
// is read as the legend it opens.
Item {
    id: root

    // Raw value of the active filter, whose legend the button opens.
    property string filterActive: ""

    signal clicked()

    objectName: "map-legend-button"
    width: 40
    height: 40

    Accessible.name: root.filterActive === "parking" ? Theme.text("accessibility_parking_map_legend")
                   : root.filterActive === "public_transport" ? Theme.text("accessibility_public_transport_map_legend")
                   : Theme.text("accessibility_cycle_map_legend")

    MapControlCircle {
        anchors.fill: parent
        opacity: tap.pressed ? 0.7 : 1.0
    }
    TintedImage {
        objectName: "map-legend-icon"
        anchors.centerIn: parent
        width: 20
        height: 20
        source: Theme.image("icnLegend")
        color: Theme.colors.appTextColor
    }
    Pressable { id: tap; radius: 20; onActivated: root.clicked() }
}
