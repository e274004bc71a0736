pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// One filter chip: the kind's icon and title in a capsule. The selected chip is filled in the light
// appearance; in the dark one only its border shows it.
Item {
    id: root

    // Raw value of the kind this chip selects.
    required property string filterItem
    required property FilterPOIViewState viewState
    required property int totalFilters
    required property real screenWidth

    readonly property bool selected: filterItem === viewState.filterActive
    readonly property bool light: !Theme.isDark
    readonly property color backgroundColor: light && selected ? Theme.colors.appTextColor
                                                               : Theme.colors.appSystemBackground
    readonly property color borderColor: selected ? Theme.colors.appTextColor : Theme.colors.appSystemBackground
    readonly property color contentColor: light && selected ? "white" : Theme.colors.appTextColor
    readonly property url iconSource: viewState.icon(filterItem)

    objectName: "filter-chip-" + filterItem
    width: viewState.chipWidth(totalFilters, screenWidth)
    height: 36

    // One chip of the row is on at a time.
    Accessible.role: Accessible.RadioButton
    Accessible.name: title.text
    Accessible.checkable: true
    Accessible.checked: root.selected
    Accessible.onPressAction: root.viewState.select(root.filterItem)

    SoftShadow {
        anchors.fill: parent
        color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g, Theme.colors.appTextColor.b, 0.32)
        radius: 18
        blur: 2
        offsetY: 1
    }

    Rectangle {
        objectName: root.objectName + "-background"
        anchors.fill: parent
        radius: 18
        antialiasing: true
        color: root.backgroundColor
        border.width: 1
        border.color: root.borderColor
        opacity: tap.pressed ? 0.7 : 1.0

        Row {
            id: label
            anchors.centerIn: parent

            TintedImage {
                objectName: root.objectName + "-icon"
                visible: root.iconSource.toString() !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: root.filterItem === "parking" ? 22 : 24
                height: 24
                source: root.iconSource
                color: root.contentColor
            }
            Text {
                id: title
                objectName: root.objectName + "-title"
                anchors.verticalCenter: parent.verticalCenter
                height: root.height
                verticalAlignment: Text.AlignVCenter
                // Within the chip's 13-point insets, shrinking to half its size when it does not fit.
                width: Math.min(implicitWidth, root.width - 26 - (root.iconSource.toString() !== "" ? 24 : 0))
                leftPadding: 8
                text: root.viewState.title(root.filterItem)
                font: Theme.font(15, "semibold")
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.ceil(font.pixelSize / 2)
                maximumLineCount: 1
                color: root.contentColor
            }
        }
    }

    MouseArea {
        id: tap
        anchors.fill: parent
        onClicked: root.viewState.select(root.filterItem)
    }
}
