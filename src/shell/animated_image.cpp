/*
 * Loads a GIF from a resource, an asset, a URL or raw bytes and turns its frames of uneven length
 * into a schedule of equal steps. The loaders that read files all end in gifFromData(), which
 * opens the image source and passes it to animatedImageWithSource() for decoding and timing.
 * Failures to find, read or open the image print a message and give nullopt; a source with no
 * decodable frame gives nullopt silently.
 */
#include "shell/animated_image.h"

#include "platform/console.h"

#include <QFile>
#include <QUrl>

#include <numeric>

namespace shell {

namespace {

// Takes only values stored as numbers: the text "0.1" is refused, though QVariant could convert
// it, and so counts as unreadable.
std::optional<double> number(const QVariant& value)
{
    if (!value.isValid())
        return std::nullopt;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return value.toDouble();
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // An empty file that opens gives an empty array, not nullopt, so it passes the callers' checks
    // and is left to ImageSource::create() to judge.
    return file.readAll();
}

} // namespace

std::optional<AnimatedImage> AnimatedImage::gif(const QString& name)
{
    const QString path = QStringLiteral("%1/%2.gif").arg(QLatin1String(resourceDirectory), name);
    if (!QFile::exists(path)) {
        platform::Console::print(
            QStringLiteral("AnimatedImage: the image named \"%1\" does not exist").arg(name));
        return std::nullopt;
    }
    const auto data = readFile(path);
    if (!data) {
        platform::Console::print(
            QStringLiteral("AnimatedImage: the image named \"%1\" cannot be turned into data").arg(name));
        return std::nullopt;
    }
    return gifFromData(*data);
}

std::optional<AnimatedImage> AnimatedImage::gifFromData(const QByteArray& data)
{
    const auto source = ImageSource::create(data);
    if (!source) {
        platform::Console::print(QStringLiteral("AnimatedImage: the source for the image does not exist"));
        return std::nullopt;
    }
    return animatedImageWithSource(*source);
}

std::optional<AnimatedImage> AnimatedImage::gifFromUrl(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || address.isEmpty()) {
        platform::Console::print(QStringLiteral("AnimatedImage: the image at \"%1\" does not exist")
                                     .arg(platform::Console::escaped(address)));
        return std::nullopt;
    }
    // QFile takes paths, not URLs: "qrc:/a/b.gif" becomes ":/a/b.gif" and a file URL its local
    // path. Any other address is tried as a path just as it stands, so nothing is downloaded.
    const QString path = url.isLocalFile()                      ? url.toLocalFile()
                         : url.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + url.path()
                                                                : address;
    const auto data = readFile(path);
    if (!data) {
        platform::Console::print(
            QStringLiteral("AnimatedImage: the image at \"%1\" cannot be turned into data")
                .arg(platform::Console::escaped(address)));
        return std::nullopt;
    }
    return gifFromData(*data);
}

std::optional<AnimatedImage> AnimatedImage::gifFromAsset(const QString& name)
{
    const auto data = readFile(QStringLiteral("%1/%2").arg(QLatin1String(assetDirectory), name));
    if (!data) {
        platform::Console::print(
            QStringLiteral("AnimatedImage: the image named \"%1\" cannot be turned into a data asset")
                .arg(name));
        return std::nullopt;
    }
    return gifFromData(*data);
}

double AnimatedImage::delayForImageAtIndex(int index, const ImageSource& source)
{
    constexpr double fallback = 0.1;
    const auto properties = source.gifProperties(index);
    if (!properties)
        return fallback;
    const auto unclamped = number(properties->unclampedDelayTime);
    if (!unclamped)
        return fallback;
    if (*unclamped != 0)
        return *unclamped;
    // The result can still be 0 here; animatedImageWithSource() replaces that with 100 ms.
    return number(properties->delayTime).value_or(0);
}

std::optional<AnimatedImage> AnimatedImage::animatedImageWithSource(const ImageSource& source)
{
    // Each decoded frame keeps its own delay; a frame that cannot be decoded goes with its delay, so
    // the two lists never fall out of step.
    AnimatedImage result;
    QList<int> delays;
    for (int i = 0; i < source.count(); ++i) {
        const auto image = source.image(i);
        if (!image)
            continue;
        // The cast drops the fraction, so 0.0375 s becomes 37 ms, and a delay under 1 ms falls to
        // the default below.
        int delay = int(delayForImageAtIndex(i, source) * 1000);
        // A frame of no measurable length would make the step 0; it shows for the usual 0.1 s.
        if (delay < 1)
            delay = 100;
        result.images.append(*image);
        delays.append(delay);
    }
    if (delays.isEmpty())
        return std::nullopt;

    const int total = std::accumulate(delays.cbegin(), delays.cend(), 0);
    // The step is the greatest common divisor of the delays, which are all at least 1, so the
    // division below is never by zero. Delays of 100, 150 and 50 ms give a step of 50 and the
    // frame list 0, 0, 1, 1, 1, 2. Delays with no common divisor make a long list: 100 and 33 ms
    // give a step of 1 and 133 entries.
    int step = delays.first();
    for (int delay : delays)
        step = std::gcd(step, delay);
    // Here i counts the frames that were kept, not those of the source, so it is a valid index
    // into images even after a skipped frame.
    for (int i = 0; i < delays.size(); ++i) {
        for (int n = 0; n < delays.at(i) / step; ++n)
            result.frames.append(i);
    }
    result.stepMs = step;
    result.duration = total / 1000.0;
    return result;
}

} // namespace shell
