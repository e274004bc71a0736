pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// A text field of the sign-in steps in their shared style: 8 points of padding, the platform's fifth
// grey behind it, corners rounded by 8 points, full width, 42 points high. The owner passes the text and
// the responder flag in and takes the field's writes from edited and isResponderEdited.
Rectangle {
    id: root

    // The field's objectName; its text input is "<fieldName>-input".
    required property string fieldName
    required property string text
    property var isResponder: false
    property var placeholder: null
    property int keyboardType: TextFieldRepresentable.Default
    property var textContentType: null
    property int autocapitalizationType: TextFieldRepresentable.None
    property bool logsEditing: false
    // The most characters the field takes.
    property int maximumLength: 32767
    // The return-key action handed to the field, or null.
    property var commitAction: null

    signal edited(string text)
    signal isResponderEdited(bool isResponder)

    objectName: fieldName + "-background"
    width: parent ? parent.width : 300
    height: 42
    radius: 8
    color: ShellTheme.colors.systemGray5

    TextFieldRepresentable {
        id: field
        objectName: root.fieldName
        anchors.fill: parent
        anchors.margins: 8
        text: root.text
        isResponder: root.isResponder
        nextResponder: null
        shouldShowKeyboard: false
        placeholder: root.placeholder
        keyboardType: root.keyboardType
        textContentType: root.textContentType
        autocapitalizationType: root.autocapitalizationType
        autocorrectionType: TextFieldRepresentable.No
        isSecureTextEntry: false
        commitAction: root.commitAction
        input.maximumLength: root.maximumLength
        // A text the owner wrote comes back from the field as an edit; passing it on would write the
        // owner's property again from inside its own binding.
        onTextEdited: text => { if (text !== root.text) root.edited(text) }
        // The report comes a turn late; one that focus has overtaken since would pull the keyboard back.
        onIsResponderEdited: isResponder => { if (isResponder === field.editing) root.isResponderEdited(isResponder) }
        onEditingChanged: if (root.logsEditing) DeveloperConsole.print("Editing Changed")
    }
}
