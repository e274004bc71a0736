pragma Singleton
import QtQml

// An alert lies over the whole screen by hiding it (a still of it is drawn in its place) and lifts off
// by showing it again, so every item on the screen sees its visibility change twice. What an item does
// on being shown (a screen-shown report, a scroll, a pulse, taking the keyboard's focus) is not for
// those two changes: its handler asks `changing` first.
QtObject {
    // True only while setShown() hides or shows a screen for an alert.
    property bool changing: false

    function setShown(item, shown) {
        const was = changing
        changing = true
        try {
            item.visible = shown
        } finally {
            changing = was
        }
    }
}
