pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The app's search field: a rounded field with a magnifying glass, the text field and an optional
// clear button, and while the user edits, a Cancel button that slides in from the trailing edge. The
// text, the responder flag and the actions belong to the caller.
Item {
    id: root

    required property string searchText
    property string placeholderText
    property bool hasClearButton: false
    property var isResponder: null
    // Run by the Cancel button; without it there is no Cancel button.
    property var cancelAction: null
    property bool shouldShowKeyboard: false
    // Whether the text field takes the keyboard at all; a bar that only opens a search of its own
    // (pressed as a whole) is one stop for Tab.
    property bool editable: true

    // Whether the field is being edited; follows the text field's reports.
    readonly property bool isSearching: internal.searching
    readonly property bool showsCancel: isSearching && typeof cancelAction === "function"

    signal searchTextEdited(string text)
    signal isResponderEdited(bool isResponder)
    signal editingChanged(bool isEditing)

    implicitWidth: 390
    implicitHeight: field.height

    QtObject {
        id: internal
        property bool searching: false
        // 0 without the Cancel button, 1 with it; animated over 0.2 s.
        property real cancelReveal: root.showsCancel ? 1 : 0
        Behavior on cancelReveal { NumberAnimation { duration: 200; easing.type: Easing.InOutQuad } }
    }

    Item {
        id: field
        objectName: root.objectName + "-field"
        width: root.width - internal.cancelReveal * (cancel.implicitWidth + 8)
        height: Math.min(36, row.implicitHeight + 16)

        RoundedCorner {
            anchors.fill: parent
            radius: 8
            corners: RoundedCorner.AllCorners
            color: Theme.colors.searchbarBackground
        }

        Row {
            id: row
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 16
            spacing: 8

            TintedImage {
                objectName: root.objectName + "-symbol"
                width: 17
                height: 17
                anchors.verticalCenter: parent.verticalCenter
                source: Theme.symbol("magnifyingglass")
                color: Theme.colors.secondaryAppTextColor
                Accessible.ignored: true
            }
            TextFieldRepresentable {
                id: textField
                objectName: root.objectName + "-text-field"
                enabled: root.editable
                // A bar that never edits is read as the control it lies in.
                readOut: root.editable
                width: row.width - 17 - (clear.shown ? clear.width + row.spacing : 0) - row.spacing
                anchors.verticalCenter: parent.verticalCenter
                text: root.searchText
                isResponder: root.isResponder
                nextResponder: null
                shouldShowKeyboard: root.shouldShowKeyboard
                placeholder: root.placeholderText
                textContentType: "fullStreetAddress"
                autocapitalizationType: TextFieldRepresentable.Words
                autocorrectionType: TextFieldRepresentable.No
                onTextEdited: text => root.searchTextEdited(text)
                onIsResponderEdited: isResponder => root.isResponderEdited(isResponder)
                onEditingChanged: isEditing => {
                    internal.searching = isEditing
                    root.editingChanged(isEditing)
                }
            }
            // Keeps its place while the text is empty, unseen and unreachable.
            TintedImage {
                id: clear
                objectName: root.objectName + "-clear-button"
                readonly property bool shown: root.hasClearButton
                visible: shown
                width: 17
                height: 17
                anchors.verticalCenter: parent.verticalCenter
                source: Theme.symbol("xmark.circle.fill")
                color: Theme.colors.secondaryAppTextColor
                opacity: root.searchText === "" ? 0 : 1
                Accessible.name: Theme.text("accessibility_clear_search")
                Accessible.ignored: root.searchText === ""

                Pressable {
                    radius: 8.5
                    tapMargin: 8
                    focusable: root.searchText !== ""
                    tappable: root.searchText !== ""
                    onActivated: root.searchTextEdited("")
                }
            }
        }
    }

    Text {
        id: cancel
        objectName: root.objectName + "-cancel-button"
        x: field.width + 8
        anchors.verticalCenter: field.verticalCenter
        visible: internal.cancelReveal > 0
        enabled: root.showsCancel
        text: Theme.capitalized(Theme.text("shared_cancel"))
        font: Theme.font(16, "regular")
        color: Theme.colors.blue
        Accessible.name: text

        Pressable {
            id: cancelTap
            radius: 4
            tapMargin: 8
            function run() {
                if (typeof root.cancelAction === "function")
                    root.cancelAction()
                FirstResponder.resign()
            }
            onActivated: run()
        }
    }
}
