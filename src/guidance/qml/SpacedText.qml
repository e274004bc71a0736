import QtQuick

// A text whose lines stand lineSpacing apart at its full size, in proportion once it shrinks.
Text {
    id: spaced

    property real lineSpacing: 0

    lineHeightMode: Text.ProportionalHeight
    lineHeight: (metrics.height + lineSpacing) / metrics.height

    FontMetrics {
        id: metrics
        font: spaced.font
    }
}
