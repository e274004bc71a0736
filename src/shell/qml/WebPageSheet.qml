pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Shell

// A screen's web-page sheet for a page item ({title, url}): the kit's web view over a fresh web-view
// state, scripts on, no automatic windows, free navigation. Where the web engine is not set up (tests),
// a plain sheet names the page instead. Closing empties the owner's item.
Rectangle {
    id: root

    required property var item
    required property WebPages webPages

    signal closed()

    objectName: "web-page-sheet"
    color: Theme.colors.appSystemBackground

    // The keyboard's focus goes into the sheet and back to the link that opened it; Escape closes it as
    // its close button does.
    FocusFence {
        id: fence
        escapeAction: FocusFence.Signals
        onEscaped: root.closed()
    }
    Component.onCompleted: Qt.callLater(fence.enter)
    Component.onDestruction: fence.leave()

    Loader {
        id: engineSheet
        anchors.fill: parent
        active: root.webPages.webEngineAvailable
        Component.onCompleted: {
            if (root.webPages.webEngineAvailable) {
                setSource("qrc:/Lumra/Kit/WebView.qml", {
                    title: root.item.title,
                    viewState: root.webPages.makeWebViewState(root.item.url, root),
                    facilities: root.webPages.deviceFacilities
                })
            }
        }
        Connections {
            target: engineSheet.item
            ignoreUnknownSignals: true
            function onDismiss() { root.closed() }
        }
    }

    Item {
        anchors.fill: parent
        visible: !root.webPages.webEngineAvailable

        Text {
            objectName: "web-page-sheet-close"
            x: parent.width - width - 16
            y: 16
            text: Theme.capitalized(Theme.text("shared_close"))
            color: ShellTheme.colors.highlightLinkColor
            font: Theme.font(16, "regular")
            Accessible.name: text
            Pressable { radius: 4; tapMargin: 8; onActivated: root.closed() }
        }
        Text {
            objectName: "web-page-sheet-title"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.horizontalCenter: parent.horizontalCenter
            y: 16
            text: root.item.title || ""
            color: Theme.colors.appTextColor
            font: Theme.font(16, "regular")
        }
        Text {
            objectName: "web-page-sheet-url"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WrapAnywhere
            text: root.item.url
            color: Theme.colors.secondaryAppTextColor
            font: Theme.font(15, "regular")
        }
    }

    // The sheet takes every tap; it is no control.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        z: -1
    }
}
