pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The round close button of the trip-feedback sheets and the favourite editor: runs its action, then
// ends any text editing (the field loses the focus, the input method's text is committed, the keyboard goes).
Item {
    id: root

    // A function without arguments.
    property var closeAction: null
    // Escape in the sheet presses it.
    readonly property bool closesCard: true

    implicitWidth: 52
    implicitHeight: 52
    z: 1
    Accessible.name: Theme.text("shared_close")

    function run() {
        root.close()
    }
    function close() {
        if (typeof root.closeAction === "function")
            root.closeAction()
        FirstResponder.resign()
    }

    TintedImage {
        objectName: root.objectName === "" ? "" : root.objectName + "-image"
        anchors.centerIn: parent
        width: 22
        height: 22
        source: Theme.symbol("xmark.circle.fill")
        color: Theme.colors.Close
    }
    Pressable {
        radius: 26
        onActivated: root.close()
    }
}
