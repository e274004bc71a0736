/*
 * Decodes encoded bytes frame by frame into a fixed in-memory source. A frame that fails to decode
 * stays in the list as an entry without an image, so the frames after it keep their indexes.
 */
#include "shell/image_source.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace shell {

std::unique_ptr<ImageSource> ImageSource::create(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (data.isEmpty() || !reader.canRead())
        return nullptr;
    const bool isGif = reader.format() == "gif";
    // A format without animation counts as one frame.
    const int expected = reader.supportsAnimation() ? reader.imageCount() : 1;

    std::vector<FixedImageSource::Frame> frames;
    // A reader that cannot tell its frame count reports 0, so one read is still tried.
    for (int i = 0; i < std::max(expected, 1); ++i) {
        FixedImageSource::Frame frame;
        QImage image;
        if (reader.read(&image) && !image.isNull())
            frame.image = image;
        if (isGif) {
            // The reader gives each frame's delay in whole milliseconds, after reading the frame.
            const double seconds = std::max(reader.nextImageDelay(), 0) / 1000.0;
            // Both entries get the same value: a delay of 100 ms gives 0.1, and a negative one
            // counts as 0.
            frame.properties = GifProperties{seconds, seconds};
        }
        const bool failed = !frame.image;
        frames.push_back(std::move(frame));
        if (failed && !reader.canRead())
            break;
    }
    return std::make_unique<FixedImageSource>(std::move(frames));
}

} // namespace shell
