// Not bound: Qt 6.4's Loader cannot make the bound components of a file.
import QtQuick
import Lumra.Kit
import Lumra.Shell

// The first-run walkthrough of the main edition: three illustrated pages joined by one progress line,
// skip on the first two, done on the last. Either ends it by clearing the root's flag.
Item {
    id: root

    // The root state whose walkthrough flag this screen clears.
    required property AppContainerViewState viewState
    required property Analytics analytics

    objectName: "onboarding-walkthrough-view"
    width: parent ? parent.width : 390
    height: parent ? parent.height : 844

    Component.onCompleted: root.analytics.trackScreen("lumra:onboarding:home")

    // The pages' texts start at this size and shrink to fit; every page draws its text at the smallest
    // fit, so the pages match.
    readonly property real pageTextFullSize: 34
    property var pageTextFits: [pageTextFullSize, pageTextFullSize, pageTextFullSize]
    readonly property real pageTextSize: Math.min(...pageTextFits)

    function textFitted(page, size) {
        const fits = pageTextFits.slice()
        fits[page] = size
        pageTextFits = fits
    }

    component LineView: Item {
        id: line
        required property color lineColor
        required property bool isFirst
        required property bool isLast

        RoundedCorner {
            objectName: "walkthrough-line"
            x: line.isFirst ? 16 : 0
            width: line.width - (line.isFirst ? 16 : 0) - (line.isLast ? 16 : 0)
            height: 8
            anchors.verticalCenter: parent.verticalCenter
            radius: 10
            color: line.lineColor
            corners: line.isFirst ? (RoundedCorner.TopLeft | RoundedCorner.BottomLeft)
                   : line.isLast ? (RoundedCorner.TopRight | RoundedCorner.BottomRight) : 0
        }
        Rectangle {
            objectName: "walkthrough-marker"
            visible: line.isFirst || line.isLast
            width: 8
            height: 8
            radius: 4
            x: line.isFirst ? 16 : line.width - 16 - width
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.colors.appTextColor

            Rectangle {
                anchors.centerIn: parent
                width: 3
                height: 3
                radius: 1.5
                color: line.isFirst ? Theme.colors.appSystemBackground : "transparent"
            }
        }
    }

    component WalkthroughPageView: Item {
        id: page
        required property string imageName
        required property color lineColor
        required property bool isFirst
        required property bool isLast
        // Styled text: the page's parts joined, some in bold.
        required property string textContent
        required property real textFullSize
        required property real textSize

        signal textFitted(real size)

        Item {
            id: imageArea
            width: parent.width
            height: parent.height - textArea.height
            Accessible.ignored: true

            LineView {
                anchors.fill: parent
                lineColor: page.lineColor
                isFirst: page.isFirst
                isLast: page.isLast
            }
            Image {
                anchors.centerIn: parent
                width: Math.min(parent.width - 64, 500)
                height: parent.height - 64
                source: Theme.image(page.imageName)
                sourceSize.width: 1000
                fillMode: Image.PreserveAspectFit
            }
        }
        Item {
            id: textArea
            anchors.bottom: parent.bottom
            width: parent.width
            height: 200

            FittedText {
                objectName: "walkthrough-text"
                anchors.fill: parent
                anchors.margins: 16
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.StyledText
                text: page.textContent
                fullSize: page.textFullSize
                sizeLimit: page.textSize
                onFittedSizeChanged: page.textFitted(fittedSize)
                lineLimit: 3
                lineSpacing: 5
                color: Theme.colors.appTextColor
                // The page's words without their styling.
                Accessible.role: Accessible.StaticText
                Accessible.name: page.textContent.replace(/<br>/g, "\n").replace(/<[^>]*>/g, "").replace(/&lt;/g, "<").replace(/&amp;/g, "&")
            }
        }
    }

    function styled(key) {
        // A headline ends its line with a line feed, which styled text would fold into a blank.
        return Theme.text(key).replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/\n/g, "<br>")
    }
    // The parts of a page text, joined; a blank goes between two parts only where neither has one.
    function join(parts) {
        let result = ""
        for (const part of parts) {
            const plain = part.replace(/<[^>]*>/g, "")
            const shown = result.replace(/<br>/g, "\n").replace(/<[^>]*>/g, "")
            if (result.length > 0 && !/\s$/.test(shown) && !/^[\s.,;:!?]/.test(plain))
                result += " "
            result += part
        }
        return result
    }

    PageViewContainer {
        analytics: root.analytics
        anchors.fill: parent
        pages: [
            Component {
                WalkthroughPageView {
                    imageName: "Walkthrough_Page_1"
                    textFullSize: root.pageTextFullSize
                    textSize: root.pageTextSize
                    onTextFitted: size => root.textFitted(0, size)
                    lineColor: ShellTheme.colors.pink
                    isFirst: true
                    isLast: false
                    textContent: root.join([root.styled("onboarding_slide1_pt1"),
                                            "<b>" + root.styled("onboarding_slide1_pt2") + "</b>",
                                            root.styled("onboarding_slide1_pt3")])
                }
            },
            Component {
                WalkthroughPageView {
                    imageName: "Walkthrough_Page_2"
                    textFullSize: root.pageTextFullSize
                    textSize: root.pageTextSize
                    onTextFitted: size => root.textFitted(1, size)
                    lineColor: ShellTheme.colors.green
                    isFirst: false
                    isLast: false
                    textContent: root.join([root.styled("onboarding_slide2_pt1"),
                                            "<b>" + root.styled("onboarding_slide2_pt2") + "</b>"])
                }
            },
            Component {
                WalkthroughPageView {
                    imageName: "Walkthrough_Page_3"
                    textFullSize: root.pageTextFullSize
                    textSize: root.pageTextSize
                    onTextFitted: size => root.textFitted(2, size)
                    lineColor: ShellTheme.colors.blue
                    isFirst: false
                    isLast: true
                    textContent: root.join(["<b>" + root.styled("onboarding_slide3_pt1") + "</b>",
                                            root.styled("onboarding_slide3_pt2")])
                }
            }
        ]
        skipText: Theme.text("onboarding_skip").toUpperCase()
        doneText: Theme.text("onboarding_done").toUpperCase()
        backgroundColor: ShellTheme.colors.secondarySystemBackground
        bottomContentHeight: 200
        bottomBackgroundColor: Theme.colors.appSystemBackground
        doneBlock: function() { root.viewState.showWalkthrough = false }
    }
}
