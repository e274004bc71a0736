pragma ComponentBehavior: Bound
import QtQuick

// One layer of the map screen: the whole screen, holding its card while the screen's rules show it.
Loader {
    required property bool shown
    required property Component card

    anchors.fill: parent
    active: shown && card !== null
    sourceComponent: card
}
