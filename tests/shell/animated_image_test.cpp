/*
 * Turns GIF frames with uneven delays into an AnimatedImage and checks the timing that results.
 * The delays are brought to one common step, and frames lists a picture's index once for each step
 * it stays up, so its length times stepMs gives the duration. The first tests feed hand-made
 * frames through a FixedImageSource, and the later ones go through the gif loaders, where the
 * console lines tell why a load gave nothing.
 */
#include "shell/animated_image.h"
#include "shell_fixture.h"

#include <QBuffer>
#include <QFile>

namespace shelltest {
namespace {

using shell::AnimatedImage;
using shell::FixedImageSource;
using shell::ImageSource;

QImage frame(QRgb colour)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// The delays are QVariants so that a test can leave one out or give it the wrong type, as GIF
// metadata can.
FixedImageSource::Frame gifFrame(QRgb colour, QVariant unclamped, QVariant delay = QVariant())
{
    return {frame(colour), ImageSource::GifProperties{std::move(unclamped), std::move(delay)}};
}

TEST(AnimatedImageTest, FramesRepeatForTheirShareOfTheCommonStep)
{
    // The delays are 100 and 200 ms, whose common step is 100 ms: picture 0 takes one step and
    // picture 1 takes two, 0.3 s in all.
    FixedImageSource source({gifFrame(0xff0000ff, 0.1), gifFrame(0xff00ff00, 0.2)});
    const auto image = AnimatedImage::animatedImageWithSource(source);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->stepMs, 100);
    EXPECT_EQ(image->frames, (QList<int>{0, 1, 1}));
    EXPECT_DOUBLE_EQ(image->duration, 0.3);
    // frameImage takes a position in frames, not in images: position 2 holds picture 1, the green
    // one, though there are only two pictures.
    EXPECT_EQ(image->frameImage(2).pixel(0, 0), 0xff00ff00u);
}

TEST(AnimatedImageTest, OneFrameLastsItsDelay)
{
    // With a single delay the step is the delay itself, so one entry is enough for 250 ms.
    FixedImageSource source({gifFrame(0xff0000ff, 0.25)});
    const auto image = AnimatedImage::animatedImageWithSource(source);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frames, QList<int>{0});
    EXPECT_DOUBLE_EQ(image->duration, 0.25);
}

TEST(AnimatedImageTest, DelaysFallBackWhereGifPropertiesAreMissing)
{
    FixedImageSource source({
        {frame(1), std::nullopt},           // no GIF dictionary
        gifFrame(2, QVariant()),            // no unclamped delay
        gifFrame(3, QStringLiteral("0.5")), // not a number
        gifFrame(4, 0.0, 0.3),              // unclamped 0: the delay time
        gifFrame(5, 0.04, 0.1),             // unclamped wins
    });
    EXPECT_DOUBLE_EQ(AnimatedImage::delayForImageAtIndex(0, source), 0.1);
    EXPECT_DOUBLE_EQ(AnimatedImage::delayForImageAtIndex(1, source), 0.1);
    EXPECT_DOUBLE_EQ(AnimatedImage::delayForImageAtIndex(2, source), 0.1);
    EXPECT_DOUBLE_EQ(AnimatedImage::delayForImageAtIndex(3, source), 0.3);
    // A short delay is kept as it stands: 0.04 s is not raised to the 0.1 s fallback.
    EXPECT_DOUBLE_EQ(AnimatedImage::delayForImageAtIndex(4, source), 0.04);
}

// A frame that cannot be decoded leaves with its own delay, so later frames keep theirs and nothing is
// indexed past the decoded frames.
TEST(AnimatedImageTest, AFrameThatFailsGoesWithItsDelay)
{
    FixedImageSource source({
        gifFrame(0xff0000ff, 0.3),
        {std::nullopt, ImageSource::GifProperties{0.1, 0.1}},
        gifFrame(0xff00ff00, 0.1),
    });
    // The delays left are 300 and 100 ms, so the step is 100 ms. The third source frame becomes
    // picture 1, and the lost frame's 0.1 s is missing from the total: 0.4 s, not 0.5 s.
    const auto image = AnimatedImage::animatedImageWithSource(source);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->images.size(), 2);
    EXPECT_EQ(image->frames, (QList<int>{0, 0, 0, 1}));
    EXPECT_DOUBLE_EQ(image->duration, 0.4);
}

// A zero delay would make the common step 0 (a division by zero); such a frame shows for 0.1 s.
TEST(AnimatedImageTest, ADelayUnderOneMillisecondCountsAsATenthOfASecond)
{
    // The first three delays come to less than 1 ms and count as 100 ms each. With the 200 ms of
    // the last frame that makes 1 + 1 + 1 + 2 = 5 steps.
    FixedImageSource source(
        {gifFrame(1, 0.0, 0.0), gifFrame(2, 0.0004), gifFrame(3, 0.0, QVariant()), gifFrame(4, 0.2)});
    const auto image = AnimatedImage::animatedImageWithSource(source);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->stepMs, 100);
    EXPECT_EQ(image->frames, (QList<int>{0, 1, 2, 3, 3}));
    EXPECT_DOUBLE_EQ(image->duration, 0.5);
}

TEST(AnimatedImageTest, NoDecodableFrameGivesNoImage)
{
    EXPECT_FALSE(AnimatedImage::animatedImageWithSource(FixedImageSource({})));
    EXPECT_FALSE(AnimatedImage::animatedImageWithSource(
        FixedImageSource({{std::nullopt, ImageSource::GifProperties{0.1, 0.1}}})));
}

TEST(AnimatedImageTest, TheSplashImagesDecodeFromTheAppPackage)
{
    // Made before the loads, so that the check at the end covers whatever either of them printed.
    platform::ConsoleCapture console;
    const auto qorin = AnimatedImage::gif("qorin_animation_logo");
    ASSERT_TRUE(qorin);
    EXPECT_EQ(qorin->images.size(), 12);
    EXPECT_EQ(qorin->stepMs, 100);
    // Eleven pictures of 100 ms take one step each and the last takes six: 17 steps, or 1.7 s.
    EXPECT_EQ(qorin->frames.size(), 11 + 6) << "the last frame holds for 0.6 s";
    EXPECT_DOUBLE_EQ(qorin->duration, 1.7);

    const auto vesk = AnimatedImage::gif("splash-veltrix-transparent");
    ASSERT_TRUE(vesk);
    EXPECT_EQ(vesk->frames.size(), 10);
    EXPECT_EQ(vesk->stepMs, 80);
    EXPECT_TRUE(console.lines().isEmpty());
}

TEST(AnimatedImageTest, MissingOrUnreadableImagesSayWhyAndGiveNothing)
{
    platform::ConsoleCapture console;
    EXPECT_FALSE(AnimatedImage::gif("no_such_animation"));
    EXPECT_FALSE(AnimatedImage::gifFromData("not an image"));
    EXPECT_FALSE(AnimatedImage::gifFromAsset("no_such_asset"));
    EXPECT_FALSE(AnimatedImage::gifFromUrl(""));
    // One line for each failed call, in the order of the calls, which is what lets the checks
    // below go by index.
    ASSERT_EQ(console.lines().size(), 4);
    EXPECT_TRUE(console.lines()[0].contains("no_such_animation"));
    EXPECT_TRUE(console.lines()[0].contains("does not exist"));
    EXPECT_TRUE(console.lines()[1].contains("source for the image does not exist"));
    EXPECT_TRUE(console.lines()[2].contains("data asset"));
}

TEST(AnimatedImageTest, AStillImageIsOneFrameOfATenthOfASecond)
{
    // A PNG carries no GIF properties, so its only frame gets the fallback delay.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    frame(0xff336699).save(&buffer, "PNG");
    const auto image = AnimatedImage::gifFromData(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->frames, QList<int>{0});
    EXPECT_DOUBLE_EQ(image->duration, 0.1);
}

} // namespace
} // namespace shelltest
