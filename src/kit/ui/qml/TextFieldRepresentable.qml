pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The app's text field. The text and the two responder flags belong to the caller, like bindings: the
// caller passes their values in and takes the field's writes from textEdited, isResponderEdited and
// nextResponderEdited. Editing start and end reach isResponderEdited and editingChanged one turn of
// the main loop late. Writing true or false into isResponder asks for or gives up the keyboard.
Item {
    id: root

    enum KeyboardType { Default, NumberPad, PhonePad, EmailAddress, Url, DecimalPad }
    enum Autocapitalization { None, Words, Sentences, AllCharacters }
    enum Autocorrection { DefaultCorrection, No, Yes }

    required property string text
    // An optional Boolean: null when the caller keeps no flag.
    property var isResponder: null
    // An optional Boolean: null when there is no next field; a value asks for it when editing ends.
    property var nextResponder: null
    property bool shouldShowKeyboard: false
    // An optional text; null shows an empty placeholder.
    property var placeholder: null
    property int keyboardType: TextFieldRepresentable.Default
    // For the system's autofill ("fullStreetAddress", "telephoneNumber", "oneTimeCode" ...); desktops
    // have no autofill, so it is carried only.
    property var textContentType: null
    property int autocapitalizationType: TextFieldRepresentable.Sentences
    property int autocorrectionType: TextFieldRepresentable.DefaultCorrection
    property bool isSecureTextEntry: false
    // Carried and never run; the return key only gives up the keyboard.
    property var commitAction: null
    // False where the field is only drawn and the control around it reads it (a search bar that opens
    // the search elsewhere): it is then no node of its own.
    property bool readOut: true

    readonly property alias input: field

    signal textEdited(string text)
    signal isResponderEdited(bool isResponder)
    signal nextResponderEdited(bool nextResponder)
    signal editingChanged(bool isEditing)

    implicitWidth: 40
    implicitHeight: field.implicitHeight

    function inputHints() {
        let hints = Qt.ImhNone
        switch (keyboardType) {
        case TextFieldRepresentable.NumberPad: hints |= Qt.ImhDigitsOnly; break
        case TextFieldRepresentable.PhonePad: hints |= Qt.ImhDialableCharactersOnly; break
        case TextFieldRepresentable.EmailAddress: hints |= Qt.ImhEmailCharactersOnly; break
        case TextFieldRepresentable.Url: hints |= Qt.ImhUrlCharactersOnly; break
        case TextFieldRepresentable.DecimalPad: hints |= Qt.ImhFormattedNumbersOnly; break
        }
        if (autocapitalizationType === TextFieldRepresentable.None)
            hints |= Qt.ImhNoAutoUppercase
        else if (autocapitalizationType === TextFieldRepresentable.AllCharacters)
            hints |= Qt.ImhPreferUppercase
        if (autocorrectionType === TextFieldRepresentable.No)
            hints |= Qt.ImhNoPredictiveText
        if (isSecureTextEntry)
            hints |= Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhHiddenText
        return hints
    }

    // Only a different text is written into the field, so the caret stays where the user put it.
    onTextChanged: if (field.text !== root.text) field.text = root.text
    onIsResponderChanged: {
        if (isResponder === true && !field.activeFocus)
            field.forceActiveFocus()
        else if (isResponder === false && field.activeFocus)
            field.focus = false
    }

    TextFieldCoordinator {
        id: coordinator
        hasNextResponder: root.nextResponder !== null && root.nextResponder !== undefined
        onTextWritten: text => root.textEdited(text)
        onIsResponderWritten: isResponder => root.isResponderEdited(isResponder)
        onEditingChanged: isEditing => root.editingChanged(isEditing)
        onNextResponderWritten: nextResponder => root.nextResponderEdited(nextResponder)
    }

    Text {
        objectName: root.objectName + "-placeholder"
        anchors.fill: field
        verticalAlignment: Text.AlignVCenter
        visible: field.text.length === 0 && field.preeditText.length === 0
        text: typeof root.placeholder === "string" ? root.placeholder : ""
        font: field.font
        elide: Text.ElideRight
        // The field is named by it: read once, as the field's name.
        Accessible.ignored: true
        color: {
            const c = Theme.colors.appTextColor
            return Qt.rgba(c.r, c.g, c.b, c.a * 0.77)
        }
    }

    TextInput {
        id: field
        objectName: root.objectName + "-input"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        clip: true
        selectByMouse: true
        font: Theme.font(16, "medium")
        color: Theme.colors.appTextColor
        selectionColor: Theme.colors.blue
        echoMode: root.isSecureTextEntry ? TextInput.Password : TextInput.Normal
        inputMethodHints: root.inputHints()
        activeFocusOnTab: true
        // Named by its label; its text is its value, and a screen reader types into it as a keyboard does.
        Accessible.role: Accessible.EditableText
        Accessible.editable: true
        Accessible.name: typeof root.placeholder === "string" ? root.placeholder : ""
        Accessible.ignored: !root.readOut

        onTextChanged: coordinator.didChangeSelection(text)
        onCursorPositionChanged: coordinator.didChangeSelection(text)
        onSelectionStartChanged: coordinator.didChangeSelection(text)
        onSelectionEndChanged: coordinator.didChangeSelection(text)
        onActiveFocusChanged: activeFocus ? coordinator.didBeginEditing() : coordinator.didEndEditing()
        onAccepted: coordinator.shouldReturn()
    }

    FocusRing {
        radius: 4
        shown: field.activeFocus
    }

    Component.onCompleted: {
        field.text = root.text
        coordinator.commitAction = root.commitAction
        if (root.shouldShowKeyboard)
            field.forceActiveFocus()
    }
}
