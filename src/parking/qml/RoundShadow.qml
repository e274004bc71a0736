pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Shapes

// The shadow of a disc, centred on it: the disc blurred as a drop shadow of this radius blurs it (a
// Gaussian of deviation (radius + 1) / 3.3333), drawn as a radial gradient that is clear a radius
// beyond the disc's edge. A gradient needs no offscreen layer or shader, so it draws the same on the
// software renderer and keeps no paint state behind.
Shape {
    id: root

    property color color: "black"
    property real radius: 0
    required property real discRadius

    readonly property real reach: discRadius + radius
    readonly property real deviation: (radius + 1) / 3.3333

    // The share of the colour at a distance from the centre: the Gaussian summed over the disc, in
    // rings and half turns (the disc is symmetric about the line to the point).
    function coverage(distance) {
        const rings = 16
        const steps = 24
        const twoVariance = 2 * deviation * deviation
        let sum = 0
        for (let i = 0; i < rings; ++i) {
            const rho = (i + 0.5) * discRadius / rings
            for (let j = 0; j < steps; ++j) {
                const angle = (j + 0.5) * Math.PI / steps
                const squared = distance * distance + rho * rho - 2 * distance * rho * Math.cos(angle)
                sum += Math.exp(-squared / twoVariance) * rho
            }
        }
        return Math.min(1, sum * (discRadius / rings) * (Math.PI / steps) / (Math.PI * twoVariance / 2))
    }
    // The colour at a position of the gradient (0 at the centre, 1 at the reach).
    function shade(position) {
        return Qt.rgba(color.r, color.g, color.b, position >= 1 ? 0 : color.a * coverage(position * reach))
    }

    width: 2 * reach
    height: 2 * reach
    Accessible.ignored: true

    ShapePath {
        strokeWidth: -1
        strokeColor: "transparent"
        fillGradient: RadialGradient {
            centerX: root.reach
            centerY: root.reach
            centerRadius: root.reach
            focalX: root.reach
            focalY: root.reach
            GradientStop { position: 0.0; color: root.shade(0.0) }
            GradientStop { position: 0.1; color: root.shade(0.1) }
            GradientStop { position: 0.2; color: root.shade(0.2) }
            GradientStop { position: 0.3; color: root.shade(0.3) }
            GradientStop { position: 0.35; color: root.shade(0.35) }
            GradientStop { position: 0.4; color: root.shade(0.4) }
            GradientStop { position: 0.45; color: root.shade(0.45) }
            GradientStop { position: 0.5; color: root.shade(0.5) }
            GradientStop { position: 0.55; color: root.shade(0.55) }
            GradientStop { position: 0.6; color: root.shade(0.6) }
            GradientStop { position: 0.65; color: root.shade(0.65) }
            GradientStop { position: 0.7; color: root.shade(0.7) }
            GradientStop { position: 0.8; color: root.shade(0.8) }
            GradientStop { position: 0.9; color: root.shade(0.9) }
            GradientStop { position: 1.0; color: root.shade(1.0) }
        }
        startX: 0
        startY: 0
        PathLine { x: root.width; y: 0 }
        PathLine { x: root.width; y: root.height }
        PathLine { x: 0; y: root.height }
        PathLine { x: 0; y: 0 }
    }
}
