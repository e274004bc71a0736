pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// The alert layer of the window: the alert on screen, over everything, modals included. It leaves
// only through one of its buttons; Escape presses its cancel button where it has one.
FocusScope {
    id: root

    required property AppHostingController controller
    // The screen the alert lies over, filling the same area; or null. While the alert shows it is off
    // the accessibility bus and the keyboard's way (a screen reader must not wander under a modal), and
    // drawn in its place through a layer, which draws a hidden item all the same.
    property Item beneath: null
    // The screen hidden now, drawn by the layer.
    property Item covered: null

    // Read straight from the controller: an intermediate copy could lag behind its change. The layer
    // outlives its controller for a moment when its window goes, and shows nothing then.
    readonly property var buttons: !!controller && controller.hasAlert && controller.alert.buttons ? controller.alert.buttons : []
    readonly property bool sheet: !!controller && controller.hasAlert && controller.alert.actionSheet === true
    readonly property string title: !!controller && controller.hasAlert && controller.alert.title ? controller.alert.title : ""
    readonly property string message: !!controller && controller.hasAlert && controller.alert.hasMessage ? controller.alert.message : ""
    readonly property int token: !!controller && controller.hasAlert && controller.alert.token ? controller.alert.token : 0
    readonly property color boxColour: Theme.isDark ? "#2c2c2e" : "#f2f2f2"
    readonly property color separatorColour: Theme.isDark ? "#48484a" : "#c6c6c8"

    function tint(style) {
        if (style === "destructive")
            return "#ff3b30"
        return Theme.isDark ? "#0a84ff" : "#007aff"
    }
    function tap(index) {
        controller.tapAlertButton(root.token, index)
    }
    // A button's model while the alert still has it: the buttons go before their views do.
    function buttonAt(index) {
        return index >= 0 && index < root.buttons.length ? root.buttons[index] : null
    }
    readonly property int cancelIndex: root.buttons.findIndex(b => b && b.style === "cancel")
    // The cancel button of a two-button alert sits on the left, as the platform lays it out.
    readonly property var rowOrder: {
        if (buttons.length !== 2)
            return buttons.map((b, i) => i)
        return buttons[1].style === "cancel" ? [1, 0] : [0, 1]
    }

    objectName: "alert-layer"
    visible: !!controller && controller.hasAlert

    // The keyboard's focus moves into the alert while it shows and back to where it was after.
    FocusFence {
        id: fence
        escapeAction: root.cancelIndex >= 0 ? FocusFence.Signals : FocusFence.PassesOn
        onEscaped: root.tap(root.cancelIndex)
    }
    onVisibleChanged: {
        if (visible) {
            root.coverBeneath()
            Qt.callLater(root.enter)
        } else {
            root.uncoverBeneath()
            fence.leave()
        }
    }
    // An alert that can destroy something opens on its safe button, as the platform's do: a Return
    // pressed at once cancels.
    function enter() {
        fence.enter()
        const destructive = root.buttons.some(b => b && b.style === "destructive")
        if (!destructive || root.cancelIndex < 0)
            return
        const safe = root.shownButton(root, "alert-button-" + root.cancelIndex)
        if (safe)
            safe.forceActiveFocus(Qt.TabFocusReason)
    }
    function shownButton(item, name) {
        for (let i = 0; i < item.children.length; ++i) {
            const child = item.children[i]
            if (child.objectName === name && child.visible)
                return child
            const found = root.shownButton(child, name)
            if (found)
                return found
        }
        return null
    }
    function coverBeneath() {
        if (!root.beneath || !root.beneath.visible)
            return
        root.covered = root.beneath
        ScreenCover.setShown(root.covered, false)
    }
    function uncoverBeneath() {
        if (root.covered)
            ScreenCover.setShown(root.covered, true)
        root.covered = null
    }

    ShaderEffectSource {
        objectName: "alert-still"
        anchors.fill: parent
        sourceItem: root.covered
        visible: root.covered !== null
        Accessible.ignored: true
    }
    Rectangle {
        anchors.fill: parent
        color: "#66000000"
        objectName: "alert-backdrop"
        // Keeps taps off what lies under the alert: no control.
        MouseArea { anchors.fill: parent; Accessible.ignored: true }
    }

    component AlertButton: Item {
        id: button
        required property int buttonIndex
        readonly property var model: root.buttonAt(buttonIndex)
        objectName: "alert-button-" + buttonIndex
        height: 44
        Accessible.name: label.text

        Pressable {
            ring.anchors.margins: 2
            onActivated: root.tap(button.buttonIndex)
        }

        Text {
            id: label
            anchors.centerIn: parent
            width: parent.width - 16
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: button.model ? button.model.title : ""
            color: root.tint(button.model ? button.model.style : "default")
            font: Theme.font(17, button.model && button.model.style === "cancel" ? "semibold" : "regular")
        }
    }

    // A centred alert.
    Rectangle {
        id: box
        objectName: "alert-box"
        visible: !root.sheet
        anchors.centerIn: parent
        width: 270
        height: texts.height + buttonArea.height
        radius: 14
        color: root.boxColour

        Column {
            id: texts
            width: parent.width
            topPadding: 19
            bottomPadding: 19
            spacing: 4

            Text {
                objectName: "alert-title"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                x: 16
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.title
                color: Theme.colors.appTextColor
                font: Theme.font(17, "semibold")
            }
            Text {
                objectName: "alert-message"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                x: 16
                width: parent.width - 32
                visible: root.message.length > 0
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: root.message
                color: Theme.colors.appTextColor
                font: Theme.font(13, "regular")
            }
        }
        Item {
            id: buttonArea
            anchors.top: texts.bottom
            width: parent.width
            height: root.buttons.length === 2 ? 44 : root.buttons.length * 44

            Rectangle { width: parent.width; height: 1; color: root.separatorColour }
            Rectangle {
                visible: root.buttons.length === 2
                x: parent.width / 2
                width: 1
                height: parent.height
                color: root.separatorColour
            }
            Repeater {
                model: root.sheet ? 0 : root.rowOrder.length
                AlertButton {
                    required property int index
                    buttonIndex: index < root.rowOrder.length ? root.rowOrder[index] : 0
                    x: root.buttons.length === 2 ? index * buttonArea.width / 2 : 0
                    y: root.buttons.length === 2 ? 0 : index * 44
                    width: root.buttons.length === 2 ? buttonArea.width / 2 : buttonArea.width

                    Rectangle {
                        visible: root.buttons.length !== 2 && parent.index > 0
                        width: parent.width
                        height: 1
                        color: root.separatorColour
                    }
                }
            }
        }
    }

    // An action sheet: its buttons at the bottom, the cancel button apart below them.
    Column {
        objectName: "action-sheet"
        visible: root.sheet
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        x: 8
        width: parent.width - 16
        spacing: 8

        Rectangle {
            width: parent.width
            height: sheetColumn.height
            radius: 14
            color: root.boxColour

            Column {
                id: sheetColumn
                width: parent.width

                Text {
                    x: 16
                    width: parent.width - 32
                    topPadding: 14
                    bottomPadding: 14
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    text: root.title + (root.message.length > 0 ? "\n" + root.message : "")
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    color: Theme.colors.secondaryAppTextColor
                    font: Theme.font(13, "regular")
                }
                Repeater {
                    model: root.sheet ? root.buttons.length : 0
                    AlertButton {
                        required property int index
                        buttonIndex: index
                        visible: root.buttonAt(index)?.style !== "cancel"
                        width: sheetColumn.width
                        Rectangle { width: parent.width; height: 1; color: root.separatorColour }
                    }
                }
            }
        }
        Repeater {
            model: root.sheet ? root.buttons.length : 0
            Rectangle {
                required property int index
                visible: root.buttonAt(index)?.style === "cancel"
                width: parent.width
                height: 56
                radius: 14
                color: root.boxColour
                AlertButton {
                    anchors.fill: parent
                    buttonIndex: parent.index
                }
            }
        }
    }
}
