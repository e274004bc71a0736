#version 440
// The source's shape blurred with a Gaussian kernel and filled with one colour. The source texture
// has a transparent border as wide as the kernel, so that the blur has room to spread.
layout(location = 0) in vec2 qt_TexCoord0;
layout(location = 0) out vec4 fragColor;
layout(std140, binding = 0) uniform buf {
    mat4 qt_Matrix;
    float qt_Opacity;
    vec4 color;
    vec2 texelStep;
    float deviation;
    int kernelRadius;
};
layout(binding = 1) uniform sampler2D source;

// Loops need a constant bound where the shader is translated for older GLSL.
const int maxKernelRadius = 8;

void main()
{
    float twoVariance = 2.0 * deviation * deviation;
    float covered = 0.0;
    float total = 0.0;
    for (int y = -maxKernelRadius; y <= maxKernelRadius; ++y) {
        if (y < -kernelRadius || y > kernelRadius)
            continue;
        float wy = exp(-float(y * y) / twoVariance);
        for (int x = -maxKernelRadius; x <= maxKernelRadius; ++x) {
            if (x < -kernelRadius || x > kernelRadius)
                continue;
            float w = wy * exp(-float(x * x) / twoVariance);
            covered += w * texture(source, qt_TexCoord0 + vec2(float(x), float(y)) * texelStep).a;
            total += w;
        }
    }
    // The colour arrives premultiplied by its alpha.
    fragColor = color * (covered / total * qt_Opacity);
}
