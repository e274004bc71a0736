pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Favourites

// One kind a favourite place may take: its icon and title in a capsule, outlined darker while chosen.
Item {
    id: root

    // A model::FavouriteType value: 0 home, 1 work, 2 education, 3 other, 4 public transport.
    required property int kind
    required property bool chosen
    required property real chipWidth

    signal tapped

    readonly property string iconName: ["fav_home_ic", "fav_work_ic", "fav_school_ic"][kind] ?? "fav_other_address_ic"
    readonly property string titleKey: ["fav_type_home", "fav_type_work", "fav_type_school", "fav_type_other_address",
                                        "fav_type_public_transport"][kind] ?? "fav_type_other_address"

    objectName: "favourite-kind-" + kind
    width: chipWidth
    implicitHeight: content.height + 16
    height: implicitHeight

    // A place takes one kind at a time.
    Accessible.name: title.text
    Accessible.checkable: true
    Accessible.checked: root.chosen

    Pressable {
        id: tap
        radius: height / 2
        role: Accessible.RadioButton
        onActivated: root.tapped()
    }

    Rectangle {
        objectName: root.objectName + "-outline"
        anchors.fill: parent
        radius: height / 2
        antialiasing: true
        color: "transparent"
        // A hairline outline draws unevenly on a capsule; one point in the light grey reads the same.
        border.width: 1
        border.color: root.chosen ? Theme.colors.appTextColor : FavouriteEditorStyle.pillBorder(Theme.isDark)
    }

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 9
        opacity: tap.pressed ? 0.6 : 1

        TintedImage {
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 24
            source: Theme.image(root.iconName)
            color: Theme.colors.appTextColor
        }
        Text {
            id: title
            objectName: root.objectName + "-title"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, root.chipWidth - 18 - 9 - 16)
            // A shrunk title stays centred on the icon.
            height: 24
            verticalAlignment: Text.AlignVCenter
            text: Theme.text(root.titleKey)
            font: Theme.font(15, "semibold")
            color: Theme.colors.appTextColor
            // A long title on a narrow screen shrinks before it is cut.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 10
            elide: Text.ElideRight
        }
    }
}
