pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// The error strip across the top of the screen: information icon, bold title, lighter detail and one
// button that retries or closes. It takes the whole layer it is given and draws the strip at its top
// edge; it slides in from the top with a fade, and out the same way.
Item {
    id: root

    required property LumraBannerStore store
    // The top safe-area inset of the window the banner is shown in (30 when there is no window).
    property real topInset: 30

    // While leaving, the banner keeps showing what it showed; the store has been reset by then. The
    // store is read with ?.: it is null only while the banner is being made.
    property var bannerData: store?.bannerData
    property bool leaving: false
    // What the strip takes at the top of the layer, the status bar's inset included.
    readonly property real stripHeight: strip.height
    // A tap that leaves the banner up shakes its content sideways: the app heard it, nothing changed.
    readonly property alias shaking: shake.running

    objectName: "banner"

    function leave(done) {
        leaving = true
        bannerData = bannerData
        exit.done = done
        exit.start()
    }

    Rectangle {
        id: strip
        objectName: "banner-strip"
        width: parent.width
        height: content.height + root.topInset + 16
        color: Theme.colors.bannerGray
        // The strip is one alert: its title and detail are read inside it.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: root.bannerData?.title ?? ""

        // The strip takes the taps that land on it; only what lies below it reaches the content.
        MouseArea {
            anchors.fill: parent
        }

        Row {
            id: content
            x: 16
            y: root.topInset
            width: parent.width - 32
            spacing: 8

            Image {
                objectName: "banner-info-icon"
                source: root.bannerData?.infoIcon ?? ""
                width: 16
                height: 16
                sourceSize: Qt.size(32, 32)
                fillMode: Image.PreserveAspectFit
                anchors.verticalCenter: parent.verticalCenter
            }
            Column {
                width: parent.width - 16 - 16 - 2 * parent.spacing
                spacing: 2
                anchors.verticalCenter: parent.verticalCenter

                Text {
                    objectName: "banner-title"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: parent.width
                    text: root.bannerData?.title ?? ""
                    color: "white"
                    font: Theme.font(16, "bold")
                    wrapMode: Text.WordWrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize + 5
                }
                Text {
                    objectName: "banner-detail"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    width: parent.width
                    text: root.bannerData?.detail ?? ""
                    color: "white"
                    font: Theme.font(15, "light")
                    wrapMode: Text.WordWrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: font.pixelSize + 5
                }
            }
            // The icon's place in the row; the button round it is larger than the icon, a target a
            // finger or pointer finds, and reaches past the slot into the strip's margin.
            Item {
                width: 16
                height: 16
                anchors.verticalCenter: parent.verticalCenter

                Item {
                    objectName: "banner-button"
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    Accessible.name: root.bannerData?.showsCloseIcon ? Theme.text("shared_close") : Theme.text("shared_retry")
                    // A leaving banner's button no longer acts.
                    enabled: !root.leaving

                    Pressable {
                        radius: 8
                        tapMargin: 8
                        onActivated: root.store?.handleBannerAction()
                    }
                    Image {
                        objectName: "banner-button-image"
                        anchors.centerIn: parent
                        source: root.bannerData?.buttonIcon ?? ""
                        width: 16
                        height: 16
                        sourceSize: Qt.size(32, 32)
                        fillMode: Image.PreserveAspectFit
                    }
                }
            }
        }
    }

    Connections {
        target: root.store
        function onStayedUp() { shake.restart() }
    }
    SequentialAnimation {
        id: shake
        NumberAnimation { target: content; property: "x"; to: 16 + 8; duration: 50; easing.type: Easing.OutQuad }
        NumberAnimation { target: content; property: "x"; to: 16 - 8; duration: 100; easing.type: Easing.InOutQuad }
        NumberAnimation { target: content; property: "x"; to: 16 + 4; duration: 80; easing.type: Easing.InOutQuad }
        NumberAnimation { target: content; property: "x"; to: 16; duration: 50; easing.type: Easing.InQuad }
    }

    ParallelAnimation {
        running: true
        NumberAnimation { target: strip; property: "y"; from: -strip.height; to: 0; duration: 300; easing.type: Easing.InOutQuad }
        NumberAnimation { target: strip; property: "opacity"; from: 0; to: 1; duration: 300; easing.type: Easing.InOutQuad }
    }
    ParallelAnimation {
        id: exit
        property var done: null
        NumberAnimation { target: strip; property: "y"; to: -strip.height; duration: 300; easing.type: Easing.InOutQuad }
        NumberAnimation { target: strip; property: "opacity"; to: 0; duration: 300; easing.type: Easing.InOutQuad }
        onFinished: if (done) done()
    }
}
