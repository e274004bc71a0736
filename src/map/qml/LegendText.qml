pragma ComponentBehavior: Bound
import QtQuick
import Lumra.Kit

// A legend's text: wraps onto more lines, with extra space between lines, in the app's text colour.
Text {
    id: root

    property real lineSpacing: 0

    color: Theme.colors.appTextColor
    wrapMode: Text.Wrap
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    lineHeightMode: Text.FixedHeight
    lineHeight: metrics.lineSpacing + lineSpacing

    FontMetrics {
        id: metrics
        font: root.font
    }
}
