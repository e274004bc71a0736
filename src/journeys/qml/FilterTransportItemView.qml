pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Journeys

// One transport chip: the mode's icon, or its title when it has none, filled when selected.
Item {
    id: root

    // The chip's mode, as its raw value.
    required property string filterItem
    required property var currentSelectedTypes

    signal tapped()

    readonly property bool selected: TransportFilterChips.isSelected(currentSelectedTypes, filterItem)
    readonly property url icon: TransportFilterChips.image(filterItem)
    readonly property color background: selected ? Theme.colors.appTextColor : Theme.colors.appSystemBackground
    readonly property color content: selected ? Theme.colors.appSystemBackground : Theme.colors.appTextColor
    // Unselected on the dark list, the chip's fill all but matches the page and its shadow does not show:
    // an outline keeps it in sight. The light page shows it by its shadow.
    readonly property color border: selected ? Theme.colors.appTextColor
                                             : Theme.isDark ? Theme.colors.gray : Theme.colors.appSystemBackground

    objectName: "filter-transport-" + filterItem
    implicitWidth: Math.max(60, label.implicitWidth + 20)
    implicitHeight: 36
    width: implicitWidth
    height: implicitHeight

    Accessible.name: TransportFilterChips.title(filterItem)
    Accessible.checkable: true
    Accessible.checked: selected

    // A glow six points wide around the chip.
    BlurredShadow {
        anchors.fill: chip
        source: chip
        samples: 13
        radius: 9
        color: Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g, Theme.colors.appTextColor.b, 0.15)
    }

    Rectangle {
        id: chip
        objectName: root.objectName + "-fill"
        anchors.fill: parent
        radius: 22
        color: root.background
        border.width: 1
        border.color: root.border
        opacity: tap.pressed ? 0.7 : 1

        Item {
            id: label
            anchors.centerIn: parent
            implicitWidth: root.icon.toString() !== "" ? image.width : title.implicitWidth
            width: implicitWidth
            height: parent.height

            TintedImage {
                id: image
                objectName: root.objectName + "-image"
                visible: root.icon.toString() !== ""
                anchors.verticalCenter: parent.verticalCenter
                source: root.icon
                // The mode drawings carry their own colours on a disc of their own; tinting would
                // flatten them into a blot.
                color: "transparent"
                height: 20
                width: 20
            }
            Text {
                id: title
                objectName: root.objectName + "-title"
                visible: !image.visible
                anchors.verticalCenter: parent.verticalCenter
                text: TransportFilterChips.title(root.filterItem)
                font: Theme.font(15, "semibold")
                color: root.content
            }
        }
    }

    Pressable {
        id: tap
        radius: 22
        role: Accessible.RadioButton
        onActivated: root.tapped()
    }
}
