#pragma once

#include <QByteArray>
#include <QImage>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

namespace shell {

// The frames of an encoded image and their GIF properties, read the way the splash decodes its
// animated images.
class ImageSource {
public:
    // The GIF dictionary of one frame; an invalid value is a missing entry.
    struct GifProperties {
        QVariant unclampedDelayTime;
        QVariant delayTime;
    };

    virtual ~ImageSource() = default;

    virtual int count() const = 0;
    // The decoded frame, or nothing when it cannot be decoded.
    virtual std::optional<QImage> image(int index) const = 0;
    // Nothing when the frame has no GIF dictionary (a format other than GIF).
    virtual std::optional<GifProperties> gifProperties(int index) const = 0;

    // Decodes every frame of the bytes at once; nullptr when the bytes are no image at all.
    static std::unique_ptr<ImageSource> create(const QByteArray& data);
};

// An image source whose frames are given: for tests, and for what a decoder has read.
class FixedImageSource final : public ImageSource {
public:
    struct Frame {
        std::optional<QImage> image;
        std::optional<GifProperties> properties;
    };

    explicit FixedImageSource(std::vector<Frame> frames)
        : m_frames(std::move(frames))
    {
    }

    int count() const override { return int(m_frames.size()); }
    std::optional<QImage> image(int index) const override { return m_frames.at(std::size_t(index)).image; }
    std::optional<GifProperties> gifProperties(int index) const override
    {
        return m_frames.at(std::size_t(index)).properties;
    }

private:
    std::vector<Frame> m_frames;
};

} // namespace shell
