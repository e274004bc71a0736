pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Stops

// The capsule that names one route in its colour: filled when chosen or shown, outlined in grey when
// not, with the night-service mark after the name and an optional favourite dot at its trailing end.
Item {
    id: root

    required property string name
    required property color color
    required property bool isNightService
    required property bool isFilled
    required property bool isForFavouriteSelection
    required property bool showFavIndicator
    required property font font
    // Horizontal (width) and vertical (height) padding around the content.
    required property size padding
    required property real maxWidth

    readonly property color textColor: RouteCapsuleStyle.textColor(color, isFilled, Theme.isDark)
    readonly property real outlineWidth: RouteCapsuleStyle.outlineWidth(isFilled)
    readonly property bool showsFavouriteDot: RouteCapsuleStyle.showsFavouriteDot(isForFavouriteSelection,
                                                                                  isFilled, showFavIndicator)
    readonly property real extraPadding: RouteCapsuleStyle.extraHorizontalPadding(showsFavouriteDot)
    readonly property real horizontalInset: padding.width + extraPadding

    implicitWidth: Math.min(maxWidth, label.implicitWidth + night.shownWidth + 2 * horizontalInset)
    implicitHeight: Math.max(label.implicitHeight, night.height) + 2 * padding.height
    width: implicitWidth
    height: implicitHeight

    Accessible.role: Accessible.StaticText
    Accessible.name: name + (isNightService ? qsTr(", Night Service") : "")

    Rectangle {
        objectName: root.objectName + "-background"
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: root.isFilled ? root.color : "transparent"
        border.width: root.outlineWidth
        border.color: RouteCapsuleStyle.systemGray2(Theme.isDark)
    }

    Row {
        anchors.centerIn: parent

        Text {
            id: label
            objectName: root.objectName + "-name"
            anchors.verticalCenter: parent.verticalCenter
            // Shrinks to half its size, then truncates.
            width: Math.min(implicitWidth, Math.max(0, root.maxWidth - 2 * root.horizontalInset - night.shownWidth))
            text: root.name
            font: root.font
            color: root.textColor
            maximumLineCount: 1
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.ceil(root.font.pixelSize / 2)
            elide: Text.ElideRight
        }
        TintedImage {
            id: night
            readonly property bool shown: root.isNightService
            readonly property real shownWidth: shown ? width : 0
            objectName: root.objectName + "-night"
            anchors.verticalCenter: parent.verticalCenter
            visible: shown
            width: 14
            height: 14
            source: Theme.image("POI_Night_Service")
            color: root.textColor
        }
    }

    TintedImage {
        objectName: root.objectName + "-favourite-dot"
        visible: root.showsFavouriteDot
        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        width: 8
        height: 8
        source: Theme.image("favourited_btn_ic")
        color: root.isFilled ? "white" : "#A4ACBF"
    }
}
