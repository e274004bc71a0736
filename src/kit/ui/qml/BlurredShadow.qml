import QtQuick

// A shadow of any item's shape, blurred with a Gaussian kernel and laid under it: fill the item and
// declare it before the item. radius and samples are read as the usual drop-shadow effect reads them
// (the blur's deviation is (radius + 1) / 3.3333 over samples / 2 points each way, at most 8). The
// software scene graph runs no shaders: there nothing is drawn (the map's SoftShadow, made of layered
// rounded rectangles, draws on every renderer).
Item {
    id: root

    required property Item source
    property int samples: 9
    property real radius: Math.floor(samples / 2)
    property color color: "black"
    property real horizontalOffset: 0
    property real verticalOffset: 0

    readonly property int kernelRadius: Math.max(0, Math.min(8, Math.floor(samples / 2)))

    visible: GraphicsInfo.api !== GraphicsInfo.Software

    // The shape with a transparent border as wide as the kernel.
    ShaderEffectSource {
        id: shape
        visible: false
        sourceItem: root.visible ? root.source : null
        sourceRect: Qt.rect(-root.kernelRadius, -root.kernelRadius,
                            root.width + 2 * root.kernelRadius, root.height + 2 * root.kernelRadius)
        smooth: true
    }

    ShaderEffect {
        x: Math.round(root.horizontalOffset) - root.kernelRadius
        y: Math.round(root.verticalOffset) - root.kernelRadius
        width: root.width + 2 * root.kernelRadius
        height: root.height + 2 * root.kernelRadius

        readonly property var source: shape
        readonly property color color: root.color
        readonly property point texelStep: Qt.point(width > 0 ? 1 / width : 0, height > 0 ? 1 / height : 0)
        readonly property real deviation: (root.radius + 1) / 3.3333
        readonly property int kernelRadius: root.kernelRadius

        fragmentShader: "qrc:/Lumra/Kit/shaders/blurred_shadow.frag.qsb"
    }
}
