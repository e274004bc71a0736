import QtQuick

// The main screen a test plugs into the root.
Rectangle {
    objectName: "test-main-screen"
    color: "#2e9e44"
}
