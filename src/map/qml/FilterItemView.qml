pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map

// One filter chip: the kind's icon and title in a capsule. The selected chip is filled: with the text
// colour in the light appearance, and in the dark one with a lighter tone under its rim, so that it
// stands apart from the others by more than its outline. It is read once, as a checkable button.
Item {
    id: root

    // Raw value of the kind this chip selects.
    required property string filterItem
    required property FilterPOIViewState viewState
    required property int totalFilters
    required property real screenWidth

    // Left and Right: the keyboard's focus moves to the chip beside it.
    signal moveFocus(int step)

    readonly property bool selected: filterItem === viewState.filterActive
    readonly property bool light: !Theme.isDark
    // The dark fill: the text colour over the background at 40 %, 3:1 or more against the unselected
    // chips' background and with the text on it still at 4.5:1.
    readonly property color darkSelectedFill: Qt.tint(Theme.colors.appSystemBackground,
                                                      Qt.rgba(Theme.colors.appTextColor.r, Theme.colors.appTextColor.g,
                                                              Theme.colors.appTextColor.b, 0.4))
    readonly property color backgroundColor: !selected ? Theme.colors.appSystemBackground
                                                       : light ? Theme.colors.appTextColor : darkSelectedFill
    readonly property color borderColor: selected ? Theme.colors.appTextColor : Theme.colors.appSystemBackground
    readonly property color contentColor: light && selected ? "white" : Theme.colors.appTextColor
    readonly property url iconSource: viewState.icon(filterItem)

    objectName: "filter-chip-" + filterItem
    width: viewState.chipWidth(totalFilters, screenWidth)
    height: 36

    Keys.onLeftPressed: root.moveFocus(-1)
    Keys.onRightPressed: root.moveFocus(1)

    // One chip of the row is on at a time: a choice among the row, as a radio button is, which a
    // screen reader says checked or not (a checkable push button it reads as any button).
    Accessible.name: title.text
    Accessible.checkable: true
    Accessible.checked: root.selected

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
                // The chip itself carries the title.
                Accessible.ignored: true
            }
        }
    }

    Pressable {
        id: tap
        radius: 18
        role: Accessible.RadioButton
        onActivated: root.viewState.select(root.filterItem)
    }
}
