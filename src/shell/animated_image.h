#pragma once

#include "shell/image_source.h"

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace shell {

// An animated image as the splash plays it: its decoded frames and a frame list in which each frame
// repeats for as many steps as its delay holds, all steps of equal length.
struct AnimatedImage {
    // The decoded frames, in order.
    QList<QImage> images;
    // Indices into images; a frame that lasts n steps appears n times (the same image, not copies).
    QList<int> frames;
    // The length of one entry of the frame list, in milliseconds.
    int stepMs = 0;
    // The whole animation, in seconds.
    double duration = 0;

    const QImage& frameImage(int frameIndex) const { return images.at(frames.at(frameIndex)); }

    // The animated image of the resource "<name>.gif" of the app package.
    static std::optional<AnimatedImage> gif(const QString& name);
    static std::optional<AnimatedImage> gifFromData(const QByteArray& data);
    static std::optional<AnimatedImage> gifFromUrl(const QString& address);
    // The data asset of that name.
    static std::optional<AnimatedImage> gifFromAsset(const QString& name);

    // Nothing when no frame could be decoded.
    static std::optional<AnimatedImage> animatedImageWithSource(const ImageSource& source);
    // The frame's delay in seconds: the unclamped delay time unless 0, then the delay time; 0.1 s
    // without GIF properties or without a readable unclamped delay time.
    static double delayForImageAtIndex(int index, const ImageSource& source);

    // Where the app package keeps its animated images and data assets.
    static constexpr const char* resourceDirectory = ":/lumra/splash";
    static constexpr const char* assetDirectory = ":/lumra/splash/assets";
};

} // namespace shell
