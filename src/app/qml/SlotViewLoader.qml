pragma ComponentBehavior: Bound
import QtQuick

// A slot's view, made from its own document when the slot is filled: start-up then reads no document
// of a view that is not on screen. Sized by the slot, it sizes the view the same way.
Loader {
    required property url view
    // The map screen the view reads its stores and insets from.
    required property Item screenView

    Component.onCompleted: setSource(view, { screenView })
}
