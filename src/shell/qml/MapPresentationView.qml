pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The main map screen. It is empty until the map and its cards are built.
Rectangle {
    objectName: "map-presentation-view"
    color: Theme.colors.appSystemBackground
}
