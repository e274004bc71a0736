pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit
import Lumra.Cards
import Lumra.Guidance

// The rating sheet after a guided trip: bad, fine or perfect. Perfect is sent at once and thanked; bad
// or fine slide up the reasons panel, which sends the rating.
Item {
    id: root

    required property FeedbackReasonSubmissionViewStore feedbackStore
    // Functions without arguments: closeAction closes the sheet; skipAction is kept and never run.
    property var closeAction: null
    property var skipAction: null
    property KeyboardObserver keyboardObserver: null
    property real bottomInset: 0
    property bool showThankyou: false
    // How far the reasons panel is pushed down; 0 shows it.
    property real submissionViewOffSet: height
    property bool animatesPanel: false
    // Once the panel is all the way up its own backdrop shades the map: the rating card and this
    // backdrop would only show through it, a second sheet behind the first.
    readonly property bool panelCovers: submissionViewOffSet <= 0

    objectName: "trip-feedback"

    Behavior on submissionViewOffSet {
        enabled: root.animatesPanel
        NumberAnimation { duration: 350; easing.type: Easing.InOutQuad }
    }

    // The keyboard follows the sheet: to the reasons (or the thanks) once the panel is up, back to the
    // score that raised it when the panel goes down again.
    property int ratedIndex: 0
    onPanelCoversChanged: {
        if (panelCovers)
            panel.takeFocus()
        else if (ratingRows.itemAt(root.ratedIndex))
            ratingRows.itemAt(root.ratedIndex).forceActiveFocus(Qt.OtherFocusReason)
    }

    function rate(score) {
        root.ratedIndex = score === 0 ? 0 : 1
        root.feedbackStore.feedbackScore = score
        root.animatesPanel = true
        root.showThankyou = false
        root.submissionViewOffSet = 0
    }
    function ratePerfect() {
        root.ratedIndex = 2
        root.animatesPanel = false
        root.showThankyou = true
        root.submissionViewOffSet = 0
        root.feedbackStore.submitPerfect()
    }
    function hidePanel() {
        root.animatesPanel = true
        root.submissionViewOffSet = root.height
        root.showThankyou = false
    }

    // The form follows the sheet's own thank-you flag.
    onShowThankyouChanged: if (showThankyou) feedbackStore.showThankyou = true

    Rectangle {
        objectName: "trip-feedback-backdrop"
        anchors.fill: parent
        visible: !root.panelCovers
        color: Theme.colors.FeedbackOverlay
        // Taps on the backdrop do nothing.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }
    }

    Rectangle {
        id: card
        objectName: "trip-feedback-card"
        visible: !root.panelCovers
        width: root.width
        height: cardColumn.height + root.bottomInset
        y: root.height - height
        radius: 8
        color: Theme.colors.appSystemBackground

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        Column {
            id: cardColumn
            width: parent.width

            // Two lines at most: a longer title shrinks, to half its size at most, before it is cut.
            SpacedText {
                id: title
                objectName: "trip-feedback-title"
                readonly property int fullSize: 33
                property int fittedSize: fullSize
                // The largest size from the full one down to half of it at which two lines hold the title.
                function fit() {
                    let size = fullSize
                    for (; size > Math.ceil(fullSize / 2); --size) {
                        probe.font = Theme.font(size, "semibold")
                        if (probe.lineCount <= 2)
                            break
                    }
                    fittedSize = size
                }
                x: 24
                width: parent.width - 48 - 40
                topPadding: 32
                bottomPadding: 14
                lineSpacing: 6
                text: Theme.text("end_of_trip_title")
                color: Theme.colors.appTextColor
                font: Theme.font(fittedSize, "semibold")
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Accessible.role: Accessible.Heading
                Accessible.name: text
                onWidthChanged: Qt.callLater(fit)
                onTextChanged: Qt.callLater(fit)
                Component.onCompleted: fit()

                Text {
                    id: probe
                    visible: false
                    width: title.width
                    text: title.text
                    wrapMode: Text.WordWrap
                }
            }
            SpacedText {
                objectName: "trip-feedback-message"
                x: 24
                width: parent.width - 48
                lineSpacing: 7
                text: Theme.text("end_of_trip_message")
                color: Theme.colors.appTextColor
                font: Theme.font(20)
                wrapMode: Text.WordWrap
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Item {
                width: parent.width
                height: 32 + ratings.height + 76

                Row {
                    id: ratings
                    y: 32
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: 44

                    Repeater {
                        id: ratingRows
                        model: [
                            { title: "end_of_trip_rate_bad", image: "bad_ic", score: 0 },
                            { title: "end_of_trip_rate_fine", image: "fine_ic", score: 5 },
                            { title: "end_of_trip_rate_perfect", image: "perfect_ic", score: 10 }
                        ]
                        delegate: Item {
                            id: rating
                            required property var modelData
                            required property int index
                            objectName: "feedback-star-" + index
                            width: face.width
                            height: face.height
                            Accessible.name: Theme.text(rating.modelData.title)

                            Pressable {
                                radius: 8
                                onActivated: rating.modelData.score === 10 ? root.ratePerfect()
                                                                           : root.rate(rating.modelData.score)
                            }
                            Column {
                                id: face
                                spacing: 10

                                Rectangle {
                                    objectName: rating.objectName + "-disc"
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    width: 57
                                    height: 57
                                    radius: 28.5
                                    color: Theme.colors.Close
                                    Image {
                                        anchors.centerIn: parent
                                        width: 40
                                        height: 40
                                        fillMode: Image.PreserveAspectFit
                                        source: Theme.image(rating.modelData.image)
                                    }
                                }
                                SpacedText {
                                    anchors.horizontalCenter: parent.horizontalCenter
                                    lineSpacing: 5
                                    text: Theme.text(rating.modelData.title)
                                    color: Theme.colors.appTextColor
                                    font: Theme.font(17)
                                }
                            }
                        }
                    }
                }
            }
        }

        FeedbackCloseButton {
            objectName: "feedback-close"
            anchors.right: parent.right
            closeAction: root.closeAction
        }
    }

    EndOfTripFeedbackSubmissionView {
        id: panel
        y: root.submissionViewOffSet
        width: root.width
        height: root.height
        visible: y < root.height
        feedbackStore: root.feedbackStore
        keyboardObserver: root.keyboardObserver
        bottomInset: root.bottomInset
        closeAction: root.closeAction
        skipAction: () => root.hidePanel()
    }
}
