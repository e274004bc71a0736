pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Map
import Lumra.Cards
import Lumra.Stops
import Lumra.Favourites

// The favourite editor: a card at the bottom of the map screen, under the floating map controls, with a
// back button over the map. A place takes a kind (and a nickname when it is of no fixed kind); a stop
// takes the routes the user uses. While the favourites load, the card shows a placeholder instead.
Item {
    id: root

    required property EditFavouriteViewState viewState
    // The map screen's map store, for the floating controls.
    required property QtObject mapStore
    property var proxySafeAreaInsets: ({ top: 0, leading: 0, bottom: 0, trailing: 0 })
    property real topPadding: 44
    property real safeAreaBottom: 0

    readonly property LimitedTextModel nickname: viewState.nickNameInputModel
    readonly property real chipWidth: FavouriteEditorStyle.chipWidth(width)
    readonly property real placeholderWidth: FavouriteEditorStyle.placeholderWidth(width)
    readonly property real placeholderHeight: FavouriteEditorStyle.placeholderHeight(width)
    readonly property bool hasUserLocation: mapStore ? mapStore.hasUserLocation : false

    objectName: "edit-favourite-view"

    MapCardBackButton {
        objectName: "edit-favourite-back"
        y: root.topPadding
        action: () => root.viewState.backButtonTapped()
    }

    Column {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        spacing: 16

        Item {
            width: parent.width
            height: root.hasUserLocation ? 120 : 60
            clip: true

            Repeater {
                model: root.mapStore ? 1 : 0
                delegate: MapOverlayControlsView {
                    width: parent?.width ?? 0
                    height: parent?.height ?? 0
                    store: root.mapStore
                    proxySafeAreaInsets: root.proxySafeAreaInsets
                }
            }
        }

        Item {
            id: card
            objectName: "edit-favourite-card"
            width: parent.width
            height: cardContent.height + root.safeAreaBottom

            SoftShadow {
                anchors.fill: parent
                color: Qt.rgba(0, 0, 0, 0.07)
                radius: 9
                blur: 8
                offsetY: -4
            }
            // Rounded at the top only.
            Rectangle {
                anchors.fill: parent
                radius: 9
                antialiasing: true
                color: Theme.colors.appSystemBackground
            }
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: parent.height - 9
                color: Theme.colors.appSystemBackground
            }

            Column {
                id: cardContent
                width: parent.width

                // Header.
                Item {
                    width: parent.width
                    height: 52

                    TintedImage {
                        id: titleIcon
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 16
                        height: 16
                        source: Theme.image("favourited_btn_ic")
                        color: "#E7B258"
                    }
                    Text {
                        objectName: "edit-favourite-title"
                        anchors.left: titleIcon.right
                        anchors.leftMargin: 8
                        anchors.right: closeButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: Theme.text(root.viewState.isPublicTransport ? "default_favorite_stop_title"
                                                                         : "default_favorite_place_title")
                        font: Theme.font(20, "semibold")
                        color: Theme.colors.appTextColor
                        elide: Text.ElideRight
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }
                    FeedbackCloseButton {
                        id: closeButton
                        objectName: "edit-favourite-close"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        closeAction: () => root.viewState.closeCard()
                    }
                }

                // Body.
                Column {
                    x: 24
                    width: parent.width - 48

                    Text {
                        objectName: "edit-favourite-address"
                        leftPadding: 16
                        width: parent.width
                        visible: text !== ""
                        text: root.viewState.addressInfo
                        font: Theme.font(16)
                        lineHeight: 22
                        lineHeightMode: Text.FixedHeight
                        maximumLineCount: 2
                        wrapMode: Text.Wrap
                        elide: Text.ElideRight
                        color: Theme.colors.secondaryAppTextColor
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                    }

                    // Loading.
                    Item {
                        objectName: "edit-favourite-loading"
                        readonly property bool shown: root.viewState.isLoading
                        visible: shown
                        width: parent.width
                        height: shown ? root.placeholderHeight + 48 : 0

                        ShimmerView {
                            y: 24
                            width: root.placeholderWidth
                            height: root.placeholderHeight
                            contentCopyOpacity: 0.4
                            content: Component {
                                TintedImage {
                                    width: root.placeholderWidth
                                    height: root.placeholderHeight
                                    source: Theme.image("Journey_Search_Loading")
                                    color: RouteCapsuleStyle.systemGray2(Theme.isDark)
                                }
                            }
                        }
                    }

                    Column {
                        width: parent.width
                        visible: !root.viewState.isLoading

                        // A place: its kinds, and a nickname for a place of no fixed kind.
                        Item {
                            readonly property bool shown: !root.viewState.isPublicTransport
                            visible: shown
                            width: parent.width
                            height: shown ? 32 + 40 + 16 : 0

                            Flickable {
                                id: kindRow
                                objectName: "edit-favourite-kinds"
                                // Scrolls a chip that takes the keyboard's focus into sight.
                                function show(chip) {
                                    const end = Math.max(0, contentWidth - width)
                                    if (chip.x < contentX)
                                        contentX = Math.min(end, chip.x)
                                    else if (chip.x + chip.width > contentX + width)
                                        contentX = Math.min(end, chip.x + chip.width - width)
                                }
                                y: 32
                                width: parent.width
                                height: 40
                                contentWidth: kinds.width
                                flickableDirection: Flickable.HorizontalFlick
                                boundsBehavior: Flickable.StopAtBounds
                                clip: true

                                Row {
                                    id: kinds
                                    height: parent.height
                                    spacing: 15

                                    Repeater {
                                        model: root.viewState.favouriteItemType
                                        delegate: FavouriteKindChip {
                                            required property int modelData
                                            anchors.verticalCenter: parent?.verticalCenter
                                            kind: modelData
                                            chosen: root.viewState.favType === modelData
                                            chipWidth: root.chipWidth
                                            onTapped: root.viewState.chooseKind(modelData)
                                            onActiveFocusChanged: if (activeFocus) kindRow.show(this)
                                        }
                                    }
                                }
                            }
                        }

                        Column {
                            objectName: "edit-favourite-nickname"
                            visible: !root.viewState.isPublicTransport && root.viewState.favType === 3
                            width: parent.width
                            bottomPadding: 32

                            // The field is named by this label.
                            Text {
                                id: nicknameLabel
                                leftPadding: 3
                                bottomPadding: 8
                                width: parent.width
                                text: Theme.text("nickname")
                                font: Theme.font(14)
                                color: FavouriteEditorStyle.nickname(Theme.isDark)
                            }
                            Item {
                                width: parent.width
                                height: 40

                                Rectangle {
                                    anchors.fill: parent
                                    radius: 3
                                    color: "transparent"
                                    border.width: 1
                                    border.color: FavouriteEditorStyle.lineSeparate(Theme.isDark)
                                }
                                TextInput {
                                    id: field
                                    objectName: "edit-favourite-nickname-field"
                                    anchors.left: parent.left
                                    anchors.leftMargin: 19
                                    anchors.right: clear.left
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: root.nickname ? root.nickname.text : ""
                                    font: Theme.font(16)
                                    color: Theme.colors.appTextColor
                                    clip: true
                                    activeFocusOnTab: true
                                    inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                                    // Typed, or written by a screen reader (which edits no keys).
                                    onTextChanged: {
                                        if (root.nickname && root.nickname.text !== text)
                                            root.nickname.text = text
                                    }
                                    onActiveFocusChanged: root.viewState.nicknameEditingChanged()
                                    Accessible.role: Accessible.EditableText
                                    Accessible.name: nicknameLabel.text
                                    Accessible.description: text === "" ? placeholder.text : ""

                                    Text {
                                        id: placeholder
                                        anchors.fill: parent
                                        verticalAlignment: Text.AlignVCenter
                                        visible: field.text === ""
                                        text: Theme.text("nickname_placeholder")
                                        font: field.font
                                        color: Theme.colors.secondaryAppTextColor
                                        opacity: 0.6
                                    }
                                    // The limit may put an older text back.
                                    Connections {
                                        target: root.nickname
                                        function onTextChanged() {
                                            if (field.text !== root.nickname.text)
                                                field.text = root.nickname.text
                                        }
                                    }
                                }
                                Item {
                                    id: clear
                                    objectName: "edit-favourite-nickname-clear"
                                    z: 1
                                    anchors.right: parent.right
                                    width: 40
                                    height: 40
                                    Accessible.name: Theme.text("accessibility_clear_nickname")
                                    Pressable { radius: 20; onActivated: root.viewState.clearNickname() }

                                    TintedImage {
                                        anchors.centerIn: parent
                                        width: 20
                                        height: 20
                                        source: Theme.symbol("xmark.circle.fill")
                                        color: FavouriteEditorStyle.close(Theme.isDark)
                                    }
                                }
                            }
                        }

                        // A stop: the routes the user uses.
                        Column {
                            visible: root.viewState.isPublicTransport
                            width: parent.width

                            Text {
                                objectName: "edit-favourite-routes-heading"
                                topPadding: 24
                                width: parent.width
                                text: Theme.text("select_lines_str")
                                font: Theme.font(14)
                                color: Theme.colors.secondaryAppTextColor
                                opacity: 0.6
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                            Flickable {
                                objectName: "edit-favourite-routes"
                                readonly property bool shown: root.viewState.hasItem
                                visible: shown
                                width: parent.width
                                height: shown ? 44 + 12 : 0
                                contentWidth: routesRow.width
                                flickableDirection: Flickable.HorizontalFlick
                                boundsBehavior: Flickable.StopAtBounds
                                clip: true

                                Row {
                                    id: routesRow
                                    y: 12
                                    height: 44
                                    spacing: 8

                                    Item {
                                        objectName: "edit-favourite-all-lines"
                                        anchors.verticalCenter: parent.verticalCenter
                                        width: allLines.width
                                        height: allLines.height
                                        Accessible.name: allLines.name
                                        Accessible.checkable: true
                                        Accessible.checked: root.viewState.allLinesSelected
                                        Pressable {
                                            radius: height / 2
                                            role: Accessible.RadioButton
                                            onActivated: root.viewState.chooseAllRoutes()
                                        }

                                        RouteCapsuleView {
                                            id: allLines
                                            name: Theme.text("all_lines")
                                            color: RouteCapsuleStyle.transportColor(root.viewState.stopType, Theme.isDark)
                                            isNightService: false
                                            isFilled: root.viewState.allLinesSelected
                                            isForFavouriteSelection: false
                                            showFavIndicator: false
                                            font: Theme.font(15, "bold")
                                            padding: Qt.size(8, 6)
                                            maxWidth: Infinity
                                        }
                                    }
                                    Repeater {
                                        model: root.viewState.routes
                                        delegate: Item {
                                            id: routeItem
                                            required property var modelData
                                            required property int index
                                            objectName: "edit-favourite-route-" + modelData.id
                                            anchors.verticalCenter: parent?.verticalCenter
                                            width: capsule.width
                                            height: capsule.height
                                            Accessible.name: capsule.Accessible.name
                                            Accessible.checkable: true
                                            Accessible.checked: routeItem.modelData.selected
                                            Pressable {
                                                radius: height / 2
                                                role: Accessible.RadioButton
                                                onActivated: root.viewState.tapRoute(routeItem.index)
                                            }

                                            RouteCapsuleView {
                                                id: capsule
                                                name: routeItem.modelData.name
                                                color: RouteCapsuleStyle.routeColor(routeItem.modelData.hexColor)
                                                isNightService: routeItem.modelData.nightService
                                                isFilled: routeItem.modelData.selected
                                                isForFavouriteSelection: true
                                                showFavIndicator: false
                                                font: Theme.font(15, "bold")
                                                padding: Qt.size(8, 6)
                                                maxWidth: Infinity
                                            }
                                        }
                                    }
                                }
                            }
                            Text {
                                objectName: "edit-favourite-routes-note"
                                topPadding: 20
                                bottomPadding: 20
                                width: parent.width
                                wrapMode: Text.Wrap
                                text: Theme.text("pt_selecting_instructions")
                                font: Theme.font(12)
                                color: Theme.colors.appTextColor
                                opacity: 0.5
                                Accessible.role: Accessible.StaticText
                                Accessible.name: text
                            }
                        }

                        // The buttons, under a line across the whole card.
                        Rectangle {
                            x: -24
                            width: parent.width + 48
                            height: 1
                            color: FavouriteEditorStyle.lineSeparate(Theme.isDark)
                        }
                        Item {
                            width: parent.width
                            height: buttons.height + 50

                            Row {
                                id: buttons
                                y: 25
                                width: parent.width
                                spacing: 8

                                Item {
                                    id: leftButton
                                    objectName: "edit-favourite-delete"
                                    width: leftLabel.implicitWidth + 30
                                    height: leftLabel.implicitHeight + 22
                                    Accessible.name: leftLabel.text
                                    Pressable {
                                        id: leftTap
                                        radius: 22
                                        onActivated: root.viewState.deleteDraftFavoutite()
                                    }

                                    Rectangle {
                                        anchors.fill: parent
                                        radius: 22
                                        antialiasing: true
                                        color: "transparent"
                                        border.width: 1
                                        border.color: FavouriteEditorStyle.deleteButton(Theme.isDark)
                                    }
                                    Text {
                                        id: leftLabel
                                        objectName: "edit-favourite-delete-title"
                                        anchors.centerIn: parent
                                        text: Theme.text(root.viewState.isEdited ? "delete_favourite_btn"
                                                                                : "shared_cancel").toUpperCase()
                                        font: Theme.font(15, "semibold")
                                        color: FavouriteEditorStyle.deleteButton(Theme.isDark)
                                        opacity: leftTap.pressed ? 0.6 : 1
                                    }
                                }
                                Item {
                                    objectName: "edit-favourite-save"
                                    readonly property bool enabledToSave: root.viewState.canSave
                                    width: parent.width - leftButton.width - 8
                                    height: leftButton.height
                                    enabled: enabledToSave
                                    opacity: enabled ? 1 : 0.4
                                    Accessible.name: saveLabel.text
                                    Pressable {
                                        id: saveTap
                                        radius: 22
                                        onActivated: root.viewState.handleAddFavouriteItem()
                                    }

                                    Rectangle {
                                        anchors.fill: parent
                                        radius: 22
                                        antialiasing: true
                                        color: Theme.colors.appTextColor
                                    }
                                    Text {
                                        id: saveLabel
                                        objectName: "edit-favourite-save-title"
                                        anchors.centerIn: parent
                                        width: parent.width - 16
                                        horizontalAlignment: Text.AlignHCenter
                                        fontSizeMode: Text.HorizontalFit
                                        minimumPixelSize: 11
                                        elide: Text.ElideRight
                                        text: Theme.text(root.viewState.isEdited ? "edit_favourites_btn"
                                                                                : "add_to_favourites_btn").toUpperCase()
                                        font: Theme.font(15, "semibold")
                                        color: Theme.colors.whiteTextColor
                                        opacity: saveTap.pressed ? 0.6 : 1
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
