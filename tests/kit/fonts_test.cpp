/*
 * Checks which face name a font weight maps to, and which family and weight each edition draws
 * with. A test picks its edition through the info list and then asks LumraFont for fonts; the vesk
 * edition must end up with the bundled Inter faces, the others with the default sans family.
 * Registered fonts belong to the whole application, so they stay available to later tests, while
 * the edition is put back after each one.
 */
#include "kit/lumra_font.h"
#include "kit/lumra_static_content.h"

#include "platform/info_list.h"

#include "qt_printers.h"

#include <QDirIterator>
#include <QFontInfo>
#include <QResource>
#include <gtest/gtest.h>

using kit::FontWeight;
using kit::LumraFont;

namespace {

class Fonts : public ::testing::Test {
protected:
    // Installs the flavour first and clears the cache second, so that the next font lookup reads
    // the new edition and not a kept one.
    void edition(const char* flavour)
    {
        platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), QString::fromLatin1(flavour)}});
        kit::LumraStaticContent::resetCacheForTesting();
    }
    void TearDown() override { edition(""); }
};

TEST_F(Fonts, FaceNamesByWeight)
{
    // The names don't always follow the weights: heavy is Super. A value that is no standard
    // weight gives Regular, not its nearest neighbour, so even -1.0 doesn't become the thinnest
    // face.
    const std::pair<FontWeight, const char*> cases[] = {{FontWeight::ultraLight(), "Graphik-Extralight"},
                                                        {FontWeight::thin(), "Graphik-Thin"},
                                                        {FontWeight::light(), "Graphik-Light"},
                                                        {FontWeight::regular(), "Graphik-Regular"},
                                                        {FontWeight::medium(), "Graphik-Medium"},
                                                        {FontWeight::semibold(), "Graphik-Semibold"},
                                                        {FontWeight::bold(), "Graphik-Bold"},
                                                        {FontWeight::heavy(), "Graphik-Super"},
                                                        {FontWeight::black(), "Graphik-Black"},
                                                        {FontWeight{0.1}, "Graphik-Regular"},
                                                        {FontWeight{-1.0}, "Graphik-Regular"}};
    for (const auto& [weight, name] : cases)
        EXPECT_EQ(LumraFont::faceName(weight), QString::fromLatin1(name)) << weight.value;
}

TEST_F(Fonts, VeskEditionUsesItsBundledFaces)
{
    // The checks below are pointless without the faces, so a failed registration ends the test.
    ASSERT_TRUE(LumraFont::registerBundledFonts());
    edition("vesk");
    const QFont heavy = LumraFont::customFont(17, FontWeight::heavy());
    // QFontInfo reports the family that was really matched, while QFont would only repeat the one
    // asked for.
    EXPECT_EQ(QFontInfo(heavy).family(), QStringLiteral("Inter"));
    EXPECT_EQ(heavy.weight(), QFont::ExtraBold);
    EXPECT_EQ(heavy.pixelSize(), 17);
    // Between regular and medium: the regular face.
    EXPECT_EQ(LumraFont::customFont(12, FontWeight{0.1}).weight(), QFont::Normal);
    // An unknown face name gives no font at all, so a caller has to check before using the result.
    EXPECT_FALSE(LumraFont::face(QStringLiteral("Graphik-Nope"), 12).has_value());
    // Each face draws with the bundled face of its own name.
    EXPECT_EQ(LumraFont::face(QStringLiteral("Graphik-Extralight"), 12)->weight(), QFont::ExtraLight);
    EXPECT_EQ(LumraFont::face(QStringLiteral("Graphik-Thin"), 12)->weight(), QFont::Thin);
    // The family also answers to the edition's own name.
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(LumraFont::editionFamily))).family(),
              QStringLiteral("Inter"));
}

// The font database reads the bundled files where they lie in the program: none is packed, which would
// unpack a copy of it at every start.
TEST_F(Fonts, TheBundledFilesAreKeptUnpacked)
{
    QDirIterator it(QStringLiteral(":/lumra/fonts"));
    int files = 0;
    while (it.hasNext()) {
        const QResource resource(it.next());
        EXPECT_EQ(resource.compressionAlgorithm(), QResource::NoCompression) << resource.fileName().toStdString();
        ++files;
    }
    // An empty or renamed folder would let the loop pass without checking anything; this count
    // prevents that.
    EXPECT_GE(files, 3);
}

TEST_F(Fonts, StartUpRegistersTheVeskFamilyForTheVeskEdition)
{
    edition("vesk");
    // The call takes no edition as an argument, so the flavour has to be installed before it.
    LumraFont::registerEditionFonts();
    EXPECT_EQ(QFontInfo(QFont(QString::fromLatin1(LumraFont::editionFamily))).family(), QStringLiteral("Inter"));
}

TEST_F(Fonts, OtherEditionsUseTheDefaultSansFamily)
{
    for (const char* flavour : {"lumra", "qorin", ""}) {
        edition(flavour);
        const QFont heavy = LumraFont::customFont(17, FontWeight::heavy());
        // Relies on the machine that runs the tests resolving its default sans family to DejaVu
        // Sans.
        EXPECT_EQ(QFontInfo(heavy).family(), QStringLiteral("DejaVu Sans")) << flavour;
        EXPECT_EQ(heavy.weight(), QFont::ExtraBold);
        // A weight between two standard ones keeps its own value in the system font.
        EXPECT_EQ(LumraFont::customFont(12, FontWeight{0.1}).weight(), LumraFont::qtWeight(FontWeight{0.1}));
        // 400 is normal and 500 is medium: 0.1 must fall strictly between them, where the vesk
        // edition settles on 400.
        EXPECT_GT(LumraFont::qtWeight(FontWeight{0.1}), 400);
        EXPECT_LT(LumraFont::qtWeight(FontWeight{0.1}), 500);
    }
}

} // namespace
