import QtQuick

// A layer effect that keeps its item only where maskSource is drawn: the mask must be a texture, an
// item with a layer of its own (hidden) or a ShaderEffectSource. Its shader is baked when the app is
// built, so that showing it compiles nothing.
ShaderEffect {
    // Set by the layer this is the effect of.
    property var source
    required property Item maskSource

    fragmentShader: "qrc:/Lumra/Kit/shaders/alpha_mask.frag.qsb"
}
