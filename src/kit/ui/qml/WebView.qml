pragma ComponentBehavior: Bound
import QtQuick
import QtWebEngine
import Lumra.Kit

// The web-page sheet: a grab bar, a bar with back on the left and reload and close on the right, and
// the page. Back works once the page has a previous page; reload once loading has ended; close always
// asks the presenter to dismiss the sheet.
Rectangle {
    id: root

    // An optional text; null shows no title.
    property var title: null
    // Read with ?. below: it is null only while the sheet is being made.
    required property WebViewState viewState
    // Where handed-off addresses open and where the sheet reports that it was shown.
    required property DeviceFacilities facilities
    readonly property real buttonFrame: 24
    readonly property alias page: webView

    // The last load failed (offline, say, or no answer within a minute): the sheet says so over the
    // engine's empty page.
    property bool loadFailed: false
    // The page's words as the page shows them: what a screen reader reads in the page's place.
    property string pageText: ""

    signal dismiss()

    objectName: "web-view-sheet"
    color: Theme.colors.appSystemBackground

    WebViewCoordinator {
        id: coordinator
        viewState: root.viewState
        webView: webView
        facilities: root.facilities
        onLoadTimedOut: root.loadFailed = true
    }

    component BarButton: Item {
        id: button
        required property string symbol
        signal tapped()

        width: root.buttonFrame
        height: root.buttonFrame
        Pressable {
            radius: 6
            tapMargin: 10
            onActivated: button.tapped()
        }

        TintedImage {
            anchors.centerIn: parent
            width: 20
            height: 20
            source: Theme.symbol(button.symbol)
            color: button.enabled ? Theme.colors.blue : Theme.colors.gray
            opacity: button.enabled ? 1 : 0.5
        }
    }

    Item {
        id: bar
        objectName: "web-view-bar"
        y: 14
        width: parent.width
        height: 44

        BarButton {
            objectName: "web-view-back-button"
            symbol: "chevron.left"
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            enabled: root.viewState?.canGoBack ?? false
            Accessible.name: Theme.text("shared_back")
            onTapped: root.viewState?.performGoBack()
        }
        Text {
            objectName: "web-view-title"
            anchors.centerIn: parent
            width: parent.width - 2 * (16 + 2 * root.buttonFrame + 16)
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: typeof root.title === "string" ? root.title : ""
            font: Theme.font(16, "regular")
            color: Theme.colors.appTextColor
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 16

            BarButton {
                objectName: "web-view-reload-button"
                symbol: "arrow.clockwise"
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: -1
                enabled: !(root.viewState?.isLoading ?? true)
                Accessible.name: Theme.text("shared_retry")
                onTapped: root.viewState?.performRefresh()
            }
            BarButton {
                objectName: "web-view-close-button"
                symbol: "xmark"
                anchors.verticalCenter: parent.verticalCenter
                Accessible.name: Theme.text("shared_close")
                onTapped: root.dismiss()
            }
        }
    }

    // What the page says, read in the page's place; drawn by the engine, not here. Clear ink, not a
    // zero opacity: the bus reports a fully transparent item as not showing.
    Text {
        objectName: "web-view-page-text"
        anchors.fill: webView
        visible: root.pageText.length > 0 && !root.loadFailed
        color: "transparent"
        text: root.pageText
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.StaticText
        Accessible.name: root.pageText
    }

    WebEngineView {
        id: webView
        objectName: "web-view-page"
        // Read through the text above, which holds the page's words: Qt 6.4's engine puts only an
        // empty document on the bus. Named all the same, for what the engine draws inside it.
        Accessible.ignored: true
        Accessible.name: typeof root.title === "string" ? root.title : ""
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        settings.javascriptEnabled: root.viewState?.javaScriptEnabled ?? true
        settings.javascriptCanOpenWindows: root.viewState?.javaScriptCanOpenWindowsAutomatically ?? false
        url: root.viewState?.url ?? ""

        onLoadingChanged: loadingInfo => {
            // A load given up for taking too long is stopped: it stays failed.
            root.loadFailed = loadingInfo.status === WebEngineView.LoadFailedStatus
                || (loadingInfo.status === WebEngineView.LoadStoppedStatus && root.loadFailed)
            coordinator.loadingChanged(loadingInfo.status)
            if (loadingInfo.status === WebEngineView.LoadStartedStatus)
                root.pageText = ""
            else if (loadingInfo.status === WebEngineView.LoadSucceededStatus)
                webView.runJavaScript("document.body ? document.body.innerText : ''",
                                      text => { root.pageText = typeof text === "string" ? text.trim() : "" })
        }
        onNavigationRequested: request => coordinator.decidePolicy(request)
        onNewWindowRequested: request => coordinator.newWindowRequested(request)
    }

    Rectangle {
        objectName: "web-view-load-failed"
        visible: root.loadFailed
        anchors.fill: webView
        color: Theme.colors.appSystemBackground

        Text {
            objectName: "web-view-load-failed-message"
            anchors.centerIn: parent
            width: parent.width - 48
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Theme.text("web_page_load_failed")
            color: Theme.colors.secondaryAppTextColor
            font: Theme.font(15, "regular")
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    TintedImage {
        objectName: "web-view-grab-bar"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 4
        width: 36
        height: 5
        source: Theme.image("GrabBar")
        color: Theme.colors.grabbarBgColor
    }

    Component.onCompleted: coordinator.didAppear()
}
