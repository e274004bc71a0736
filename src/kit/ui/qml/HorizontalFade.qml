import QtQuick

// A layer effect that fades its item out towards the leading edge: hidden up to transparentUntil,
// whole from opaqueFrom (both in the item's own points), and evenly between them.
ShaderEffect {
    id: root

    // Set by the layer this is the effect of.
    property var source
    required property real transparentUntilX
    required property real opaqueFromX

    readonly property real transparentUntil: width > 0 ? transparentUntilX / width : 0
    readonly property real opaqueFrom: width > 0 ? opaqueFromX / width : 0

    fragmentShader: "qrc:/Lumra/Kit/shaders/horizontal_fade.frag.qsb"
}
