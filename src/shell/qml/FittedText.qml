pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// Text that wraps onto at most lineLimit lines, shrinking down to minimumScaleFactor of its size to
// fit them, and is cut after lineLimit lines only at the smallest size. Qt's own fitting cuts at the
// line limit instead of shrinking, so the size is found here by laying the text out in a probe.
Text {
    id: root

    required property real fullSize
    property string weight: "regular"
    required property int lineLimit
    property real minimumScaleFactor: 0.5
    // Extra space between lines, in points.
    property real lineSpacing: 0

    // The size the text fits at on its own.
    property real fittedSize: fullSize
    // The largest size it is drawn at: texts shown as a set share the smallest of their fits this way.
    property real sizeLimit: fullSize
    readonly property real drawnSize: Math.min(fittedSize, sizeLimit)

    function fit() {
        if (!completed)
            return
        // Set here rather than bound: bindings to this text may not have caught up yet.
        probe.width = Math.max(0, root.width - root.leftPadding - root.rightPadding)
        probe.textFormat = root.textFormat
        probe.wrapMode = root.wrapMode
        probe.text = root.text
        const smallest = Math.ceil(root.fullSize * root.minimumScaleFactor)
        let size = Math.floor(root.fullSize)
        for (; size > smallest; --size) {
            probe.font = Theme.font(size, root.weight)
            probe.lineHeight = (size + root.lineSpacing) / size
            if (probe.lineCount <= root.lineLimit)
                break
        }
        root.fittedSize = size
    }

    property bool completed: false
    Component.onCompleted: { completed = true; fit() }
    onTextChanged: fit()
    onWidthChanged: fit()
    onFullSizeChanged: fit()
    onWeightChanged: fit()
    onLineLimitChanged: fit()

    font: Theme.font(drawnSize, weight)
    wrapMode: Text.WordWrap
    maximumLineCount: lineLimit
    elide: Text.ElideRight
    lineHeightMode: Text.ProportionalHeight
    lineHeight: (drawnSize + lineSpacing) / drawnSize

    Text {
        id: probe
        visible: false
        lineHeightMode: Text.ProportionalHeight
    }
}
