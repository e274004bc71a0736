pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The screen's main action: the full-width capsule in the text colour, with the background's colour
// for its title, no icon and no outline. Callers set objectName, text and onClicked.
LargeRoundedButton {
    // Whether the action can be taken now: a button that cannot is dimmed and takes no press.
    property bool available: true

    enabled: available
    opacity: available ? 1.0 : 0.6
    icon: ""
    foregroundColor: Theme.colors.appSystemBackground
    foregroundColorDark: Theme.colors.appSystemBackground
    backgroundColor: Theme.colors.appTextColor
    backgroundColorDark: Theme.colors.appTextColor
    boarderColor: "transparent"
    boarderColorDark: "white"
    hasBoarder: false
}
