pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// The floating map buttons at the bottom-trailing corner of the frame the embedding screen gives: the
// legend of the active filter (ringed by a short pulse once, after the first parking legend) and the
// recentre button while the user's position is known. The first time parking is chosen, its legend
// opens by itself.
Item {
    id: root

    required property QtObject store
    // The embedding screen's safe-area insets, kept with the controls; the layout does not read them.
    property var proxySafeAreaInsets: ({ top: 0, leading: 0, bottom: 0, trailing: 0 })
    // The map's buttons over a card that carries them: a card opening takes the focus on its own first.
    readonly property bool besideCard: true

    // The pulse rings' scales; they stay grown once the pulse has played, so it plays once per controls.
    property real animationAmountSmall: 1.0
    property real animationAmountBig: 1.0

    objectName: "map-overlay-controls"

    // A translucent disc that grows out from behind the legend button.
    component PulseRing: Rectangle {
        anchors.fill: parent
        radius: 20
        color: Legends.colors.pulseColor
        opacity: 0.2

        Behavior on scale {
            NumberAnimation { duration: 1000; easing.type: Easing.OutQuad }
        }
    }

    MapOverlayControlsViewState {
        id: controls
        store: root.store
    }

    Column {
        id: column
        objectName: "map-overlay-controls-column"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.bottom: parent.bottom
        spacing: 10

        // The column's size with its margin goes to the store whenever it changes.
        readonly property size reportedSize: Qt.size(width + 10, height)
        onReportedSizeChanged: controls.reportSize(reportedSize)
        Component.onCompleted: controls.reportSize(reportedSize)

        // A button the card that carries the controls has pushed above the window, raised, leaves the
        // keyboard's way and the accessibility bus, whichever card it is.
        Item {
            id: legendGroup
            objectName: "map-legend-group"
            visible: controls.hasInfoAction
            enabled: !legendTop.aboveWindow
            width: 40
            height: 40

            WindowTopWatch {
                id: legendTop
                item: legendGroup
            }

            Item {
                id: pulse
                objectName: "map-legend-pulse"
                anchors.fill: parent
                visible: controls.filterActive === "parking" && controls.showPulse

                onVisibleChanged: if (visible && !ScreenCover.changing) pulse.grow()
                Component.onCompleted: if (visible) pulse.grow()
                function grow() {
                    root.animationAmountBig = 1.4
                    root.animationAmountSmall = 1.2
                }

                PulseRing {
                    objectName: "map-legend-pulse-big"
                    scale: root.animationAmountBig
                }
                PulseRing {
                    objectName: "map-legend-pulse-small"
                    scale: root.animationAmountSmall
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 20
                    color: "white"
                }
            }

            InfoButton {
                anchors.centerIn: parent
                filterActive: controls.filterActive
                onClicked: controls.presentInfoModal()
            }
        }

        Item {
            id: recentre
            objectName: "map-recentre-button"
            visible: controls.hasLocation
            enabled: !recentreTop.aboveWindow
            width: 40
            height: 40

            WindowTopWatch {
                id: recentreTop
                item: recentre
            }

            Accessible.name: Theme.text("accessibility_reposition_location")

            MapControlCircle {
                anchors.fill: parent
                opacity: recentreTap.pressed ? 0.7 : 1.0
            }
            TintedImage {
                objectName: "map-recentre-icon"
                x: -1
                y: 1
                width: 40
                height: 40
                source: Theme.image(controls.showOutline ? "icnLocation-outlined" : "icn_location")
                color: Theme.colors.appTextColor
            }
            Pressable { id: recentreTap; radius: 20; onActivated: controls.recentre() }
        }
    }
}
