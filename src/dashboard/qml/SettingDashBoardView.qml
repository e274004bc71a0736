pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell
import Lumra.Dashboard

// The settings panel: title; the account section where favourites are offered; the about rows; the
// version with the edition's logo; the device's identifier. Every control asks the panel's model.
Rectangle {
    id: root

    required property SettingDashBoard panel

    objectName: "setting-dash-board"
    // A positioner cannot hold an anchored background: the page's colour sits behind the column instead.
    implicitHeight: body.height
    height: body.height
    color: Theme.colors.appSystemBackground

    Column {
        id: body
        width: root.width
        spacing: 0

        Text {
            objectName: "settings-title"
            bottomPadding: 30
            text: Theme.text("tabbar_settings")
            font: Theme.font(16, "medium")
            color: Theme.colors.appTextColor
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        // The account.
        Column {
            objectName: "settings-account"
            visible: root.panel.isAccountShown
            width: parent.width
            spacing: 0

            SettingsContentHeaderView {
                title: Theme.text("settings_title_account")
            }
            Item { width: 1; height: 8 }
            Text {
                objectName: "settings-account-text"
                width: parent.width
                text: root.panel.accountText
                font: Theme.font(12, "regular")
                color: Theme.colors.secondaryAppTextColor
                wrapMode: Text.WordWrap
                lineHeightMode: Text.FixedHeight
                lineHeight: font.pixelSize + 5
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item { width: 1; height: 16 }
            LargeRoundedButton {
                objectName: "settings-sign-in-button"
                visible: !root.panel.isSignedIn
                text: Theme.text("sign_in_sign_in_with_mobile").toUpperCase()
                icon: ""
                foregroundColor: Theme.colors.whiteTextColor
                foregroundColorDark: Theme.colors.whiteTextColor
                backgroundColor: Theme.colors.appTextColor
                backgroundColorDark: Theme.colors.appTextColor
                boarderColor: "transparent"
                boarderColorDark: "white"
                hasBoarder: false
                onClicked: root.panel.requestSignIn()
            }
            Column {
                visible: root.panel.isSignedIn
                width: parent.width
                spacing: 0

                LargeRoundedButton {
                    objectName: "settings-log-out-button"
                    text: Theme.text("settings_log_out").toUpperCase()
                    icon: ""
                    foregroundColor: Theme.colors.appTextColor
                    foregroundColorDark: Theme.colors.appTextColor
                    backgroundColor: Theme.colors.appSystemBackground
                    backgroundColorDark: Theme.colors.appSystemBackground
                    boarderColor: Theme.colors.appTextColor
                    boarderColorDark: "white"
                    hasBoarder: true
                    onClicked: root.panel.requestLogOut()
                }
                Item { width: 1; height: 16 }
                Text {
                    objectName: "settings-deactivate-button"
                    topPadding: 10
                    bottomPadding: 10
                    text: Theme.text("settings_deactivate_account")
                    font: Theme.font(16, "regular")
                    color: Theme.colors.appTextColor
                    opacity: deactivateTap.pressed ? 0.5 : 1
                    Accessible.name: text

                    Pressable { id: deactivateTap; radius: 4; onActivated: root.panel.requestDeactivation() }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.isDark ? "#38383a" : "#c6c6c8"
                }
            }
            Item { width: 1; height: 30 }
        }

        // About.
        SettingsContentHeaderView {
            title: Theme.text("settings_title_about")
        }
        Repeater {
            model: root.panel.aboutRows
            delegate: Column {
                id: row

                required property string modelData
                required property int index

                objectName: "settings-about-row-" + index
                width: root.width

                Rectangle {
                    objectName: "settings-about-row-button-" + row.index
                    width: parent.width
                    height: rowText.height + 32
                    color: Theme.colors.appSystemBackground
                    Accessible.name: row.modelData

                    Text {
                        id: rowText
                        objectName: "settings-about-row-text-" + row.index
                        y: 16
                        width: parent.width
                        text: row.modelData
                        font: Theme.font(16, "regular")
                        color: Theme.colors.appTextColor
                        opacity: rowTap.pressed ? 0.5 : 1
                        // The row carries the text.
                        Accessible.ignored: true
                    }
                    Pressable {
                        id: rowTap
                        radius: 4
                        ring.anchors.margins: 0
                        onActivated: root.panel.tapAboutRow(row.index)
                    }
                }
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Theme.isDark ? "#38383a" : "#c6c6c8"
                }
            }
        }
        Item { width: 1; height: 30 }

        // The version and the edition's logo.
        SettingsContentHeaderView {
            title: Theme.text("settings_title_version")
        }
        Column {
            topPadding: 8
            bottomPadding: 8
            spacing: 8

            Text {
                objectName: "settings-version"
                text: root.panel.versionText
                font: Theme.font(12, "regular")
                color: Theme.colors.appTextColor
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Image {
                objectName: "settings-logo"
                width: root.panel.logoSize.width
                height: root.panel.logoSize.height
                source: Theme.image(root.panel.logoImageOnPage(Theme.isDark))
                sourceSize: Qt.size(width * 2, height * 2)
                fillMode: Image.PreserveAspectFit
            }
        }
        Item { width: 1; height: 30 }

        // The device.
        SettingsContentHeaderView {
            title: Theme.text("settings_device_info_id")
        }
        Text {
            objectName: "settings-device-identifier"
            topPadding: 8
            bottomPadding: 8
            width: parent.width
            text: root.panel.deviceIdentifier
            font: Theme.font(12, "regular")
            color: Theme.colors.appTextColor
            wrapMode: Text.WrapAnywhere
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
        Item { width: 1; height: 30 }
    }
}
