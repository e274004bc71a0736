#version 440
// The source faded out towards its leading edge: hidden left of transparentUntil, whole right of
// opaqueFrom (both fractions of the width), and linear between them.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    float transparentUntil;
    float opaqueFrom;
};
layout(binding = 1) uniform sampler2D source;

void main()
{
    float span = max(opaqueFrom - transparentUntil, 1.0e-6);
    float kept = clamp((qt_TexCoord0.x - transparentUntil) / span, 0.0, 1.0);
    fragColor = texture(source, qt_TexCoord0) * (kept * qt_Opacity);
}
