pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The spinner of the pull-to-refresh progress area. As a progress view of RefreshableScrollView it is
// given the refresh state and spins only while loading.
Item {
    id: root

    property bool isAnimating: true
    property bool hidesWhenStopped: true
    property color color: Theme.colors.gray

    implicitWidth: spinner.implicitWidth
    implicitHeight: spinner.implicitHeight

    ActivityIndicator {
        id: spinner
        objectName: root.objectName + "-spinner"
        anchors.centerIn: parent
        isAnimating: root.isAnimating
        hidesWhenStopped: root.hidesWhenStopped
        color: root.color
    }
}
