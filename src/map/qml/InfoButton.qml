pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The legend button of the map controls; its action presents the legend of the active filter.
Item {
    id: root

    signal clicked()

    objectName: "map-legend-button"
    width: 40
    height: 40

    Accessible.role: Accessible.Button
    Accessible.name: Theme.text("accessibility_cycle_map_legend")
    Accessible.onPressAction: root.clicked()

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
    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: root.clicked()
    }
}
