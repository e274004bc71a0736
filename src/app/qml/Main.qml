pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window

Window {
    id: root
    objectName: "rootWindow"
    width: 390
    height: 844
    visible: true
    title: "Lumra"
    color: "#ffffff"
}
