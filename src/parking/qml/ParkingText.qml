pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// A text of the parking views with extra space between its lines, in the app's text colour.
Text {
    id: root

    property real lineSpacing: 0

    color: Theme.colors.appTextColor
    lineHeightMode: Text.FixedHeight
    lineHeight: metrics.lineSpacing + lineSpacing
    verticalAlignment: Text.AlignVCenter

    FontMetrics {
        id: metrics
        font: root.font
    }
}
