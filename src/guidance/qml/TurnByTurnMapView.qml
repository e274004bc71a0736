pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Guidance

// The guidance map: the map view, drawn and fed by its controller through the bridge.
Item {
    id: root

    required property TurnByTurnNavigationStore store
    required property TurnByTurnNavigationViewState viewState
    required property TurnByTurnMapServices services
    property real topSafeAreaInset: 0
    readonly property LumraTbTViewRepresentable representable: bridge

    MapItem {
        id: mapView
        objectName: "guidance-map"
        anchors.fill: parent
        Accessible.role: Accessible.Graphic
        Accessible.name: Theme.text("accessibility_map")
    }

    LumraTbTViewRepresentable {
        id: bridge
        mapItem: mapView
        store: root.store
        viewState: root.viewState
        services: root.services
        darkAppearance: Theme.isDark
        topSafeAreaInset: root.topSafeAreaInset
    }
}
