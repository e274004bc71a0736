/*
 * Checks how colour text is parsed and written back, how named colours are looked up in a catalog
 * shared by the whole process, and whether the bundled palette is readable. The lookup tests
 * install a small or empty catalog, sometimes with an edition in the info list, and compare what
 * the accessors return. The palette tests parse the bundled resource themselves and measure
 * contrast and hue on the result. Because the catalog, the info list and the static content cache
 * outlive a test, the fixture puts them back after each one.
 */
#include "kit/color_catalog.h"
#include "kit/color_conversion.h"
#include "kit/lumra_color.h"
#include "kit/lumra_static_content.h"
#include "kit/lumra_ui_color.h"
#include "kit/qorin_color.h"
#include "kit/system_color.h"

#include "platform/info_list.h"

#include "qt_printers.h"
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace kit;

namespace {

// The contrast ratio of two colours, as the web's accessibility guidelines define it.
double contrast(const QColor& a, const QColor& b)
{
    // Undoes the display gamma of each channel, then adds the channels by their share of perceived
    // brightness. The three weights sum to 1, so white gives 1 and black gives 0. Alpha plays no
    // part: a translucent colour is measured as if it were opaque.
    const auto luminance = [](const QColor& c) {
        auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
    };
    // Sorting the two luminances makes the order of the arguments irrelevant. The added 0.05 keeps
    // black from dividing by zero: black against white gives 1.05 / 0.05 = 21, and a colour
    // against itself gives 1.
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Compares colours at eight bits per channel, since QColor's own equality also tells apart finer
// component values and the colour model. Alpha comes last here, while the eight-digit hex text
// carries it first.
QString rgba(const QColor& c)
{
    return QStringLiteral("%1,%2,%3,%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha());
}

TEST(ColorConversion, FromHex)
{
    // Three digits are doubled (#abc is AA BB CC, so 170,187,204) and eight digits start with
    // alpha (80 is 128). Any other length here gives opaque black. Scanning stops at the first
    // character that is no hex digit and keeps what it had: 12GG56 leaves 0x12 = 18, which lands
    // in blue. Stray characters around the digits are dropped, but a space among them is not, and
    // 0x is no prefix: the x ends the scan after a zero.
    const std::pair<const char*, const char*> cases[] = {{"#B5B5B5", "181,181,181,255"},
                                                         {"FF70A0", "255,112,160,255"},
                                                         {"#FFF", "255,255,255,255"},
                                                         {"#abc", "170,187,204,255"},
                                                         {"80FF0000", "255,0,0,128"},
                                                         {"#12345", "0,0,0,255"},
                                                         {"", "0,0,0,255"},
                                                         {"GG0000", "0,0,0,255"},
                                                         {"12GG56", "0,0,18,255"},
                                                         {"  #1A3FA8; ", "26,63,168,255"},
                                                         {"#1A3F A8", "0,0,0,255"},
                                                         {"0x00FF", "0,0,0,255"}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(rgba(ColorConversion::fromHex(QString::fromUtf8(text))), QString::fromLatin1(expected))
            << text;
}

TEST(ColorConversion, HexValueAndDarkness)
{
    EXPECT_EQ(ColorConversion::hexValue(Qt::white), QStringLiteral("#FFFFFF"));
    // Half of 255 is 127.5, which rounds up to 128, or 80 in hex. The alpha of 0.2 leaves no trace
    // in the text.
    EXPECT_EQ(ColorConversion::hexValue(QColor::fromRgbF(0.5f, 0.0f, 1.0f, 0.2f)), QStringLiteral("#8000FF"));
    EXPECT_EQ(ColorConversion::hexValue(ColorConversion::fromHex(u"#1a3fa8")), QStringLiteral("#1A3FA8"));

    EXPECT_TRUE(ColorConversion::isDarkColor(Qt::black, 0.508));
    EXPECT_FALSE(ColorConversion::isDarkColor(Qt::white, 0.508));
    // Mid grey has a brightness of about 0.5, so the limit passed as second argument decides:
    // under 0.508 it counts as dark, at 0.5 it no longer does.
    EXPECT_TRUE(ColorConversion::isDarkColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f), 0.508));
    EXPECT_FALSE(ColorConversion::isDarkColor(QColor::fromRgbF(0.5f, 0.5f, 0.5f), 0.5)); // strictly below
    EXPECT_FALSE(ColorConversion::isDarkColor(QColor::fromRgbF(0, 1, 0), 0.508));        // green weighs most
}

// Gives each test a cleared static content cache and afterwards restores the process-wide state. A
// test may therefore install any catalog or info list without cleaning up, even when an assertion
// ends it early.
class NamedColors : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    // The cache is cleared last, once the empty info list is in place, so that nothing read under
    // the test's edition is carried into the next test.
    void TearDown() override
    {
        platform::InfoList::install({});
        ColorCatalog::install(bundled());
        reset();
    }
    // Needed between two info lists within one test as soon as a lookup has read the first
    // edition. A newly installed catalog takes effect without it.
    static void reset() { LumraStaticContent::resetCacheForTesting(); }
    // Reads the palette straight from the resource, without touching the installed catalog. A file
    // that can't be opened, or text that is no JSON object, gives an empty hash.
    static QHash<QString, DynamicColor> bundled()
    {
        QHash<QString, DynamicColor> colors;
        QFile file(QString::fromLatin1(ColorCatalog::resourcePath));
        if (!file.open(QIODevice::ReadOnly))
            return colors;
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        // Each key is the name of a set and holds an object with a light and a dark hex text. A
        // missing half reads as an empty string, which fromHex turns into opaque black.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const auto pair = it->toObject();
            colors.insert(it.key(),
                          {ColorConversion::fromHex(pair.value(QStringLiteral("light")).toString()),
                           ColorConversion::fromHex(pair.value(QStringLiteral("dark")).toString())});
        }
        return colors;
    }
};

TEST_F(NamedColors, MissingSetsTakeTheirFallbacks)
{
    // With no sets at all, every lookup below has to use its fallback. That may be a system
    // colour, another named colour that falls back in its turn, a fixed value, or no colour at
    // all.
    ColorCatalog::install({});
    EXPECT_EQ(LumraUIColor::yellow(), SystemColor::systemYellow());
    EXPECT_EQ(LumraUIColor::appTextColor(), SystemColor::black());
    // The fallback scales darkGray's alpha by 0.6. The comparison is exact, so the factor has to
    // be the same float on both sides.
    EXPECT_EQ(LumraUIColor::modalBackground().light.alphaF(), SystemColor::darkGray().light.alphaF() * 0.6f);
    EXPECT_EQ(LumraUIColor::greenCheckedBox(), LumraUIColor::green());
    EXPECT_EQ(LumraUIColor::TurnByTurn::topOverlayBackground(), LumraUIColor::appSystemBackground());
    // These two have no fallback: an optional without a value tells the caller that the set is
    // missing.
    EXPECT_FALSE(LumraUIColor::Map::POI::UnClusteredColor::freeBay().has_value());
    EXPECT_FALSE(LumraUIColor::Map::POI::UnClusteredColor::cost().has_value());
    EXPECT_EQ(LumraUIColor::Transport::color(model::PointOfInterestType::tram_stop), SystemColor::label());
    // Walking falls back to the app's text colour, while the ferry takes the system label colour.
    EXPECT_EQ(LumraUIColor::Transport::routeColor(model::JourneyLegType::walk), LumraUIColor::appTextColor());
    EXPECT_EQ(LumraUIColor::Transport::routeColor(model::JourneyLegType::ferry), SystemColor::label());
    EXPECT_EQ(rgba(LumraColor::ParkingDetail::activeLinkColor().light), QStringLiteral("66,111,225,255"));
    EXPECT_EQ(LumraColor::Parking::secondaryTextColor(), SystemColor::gray());
}

TEST_F(NamedColors, LookupsReadTheSetsNamedForTheState)
{
    // No component value occurs twice in these three colours, so a lookup that reads the wrong set
    // or swaps light and dark can't match by accident.
    const DynamicColor tram{QColor(1, 2, 3), QColor(4, 5, 6)};
    const DynamicColor busy{QColor(7, 8, 9), QColor(10, 11, 12)};
    const DynamicColor walk{QColor(13, 14, 15), QColor(16, 17, 18)};
    ColorCatalog::install({{QStringLiteral("tram_stop"), tram},
                           {QStringLiteral("busy"), busy},
                           {QStringLiteral("RouteLine_Walk"), walk},
                           {QStringLiteral("BlackTextColor"), busy}});
    EXPECT_EQ(LumraUIColor::Transport::color(model::PointOfInterestType::tram_stop), tram);
    // A tram leg has no set of its own here: it shares the one named for the tram stop.
    EXPECT_EQ(LumraUIColor::Transport::routeColor(model::JourneyLegType::tram), tram);
    EXPECT_EQ(LumraUIColor::Transport::routeColor(model::OnStreetParking::busy), busy);
    EXPECT_EQ(LumraUIColor::Transport::routeColor(model::JourneyLegType::walk), walk);
    // Icons take the BlackTextColor set, installed above with the same colour as busy. For walk
    // this also shows that the RouteLine_Walk set colours the line and not the icon.
    for (auto type :
         {model::JourneyLegType::walk, model::JourneyLegType::train, model::JourneyLegType::ferry})
        EXPECT_EQ(LumraUIColor::Transport::iconColor(type), busy);
}

TEST_F(NamedColors, EditionChoosesTheLinkColour)
{
    const DynamicColor vesk{QColor(200, 0, 100), QColor(255, 112, 160)};
    const DynamicColor app{QColor(0, 0, 200), QColor(100, 100, 255)};
    // Both sets stay installed for the whole test, so the edition alone decides which one is
    // returned.
    ColorCatalog::install(
        {{QStringLiteral("VESKAHighlightLinkColor"), vesk}, {QStringLiteral("HighlightLinkColor"), app}});
    platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), QStringLiteral("vesk")}});
    EXPECT_EQ(LumraUIColor::highlightLinkColor(), vesk);
    EXPECT_EQ(LumraColor::ParkingDetail::activeLinkColor(), vesk);

    platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), QStringLiteral("lumra")}});
    // The lookups above have already read the vesk edition, so the cache must go before the new
    // info list can count.
    reset();
    EXPECT_EQ(LumraUIColor::highlightLinkColor(), app);
    EXPECT_EQ(LumraColor::ParkingDetail::activeLinkColor(), vesk); // in every edition
}

TEST_F(NamedColors, FixedValues)
{
    EXPECT_EQ(rgba(LumraUIColor::Favourite::favouritePillBorderColor().dark),
              QStringLiteral("181,181,181,255"));
    EXPECT_EQ(rgba(QorinColor::frenchPink().light), QStringLiteral("255,112,160,255"));
    // Opacity is compared after rounding to eight bits: 153 is 0.6 of 255, and the 145 below is
    // 0.57 of 255 (145.35) rounded down.
    EXPECT_EQ(rgba(LumraColor::Favourite::nickname().light), QStringLiteral("81,94,128,153"));
    EXPECT_EQ(rgba(LumraColor::ParkingDetail::myRateBgColor().light), QStringLiteral("196,221,255,145"));
}

// The bundled palette: the lookups that name a set by state find it (the members' sets are checked
// when the accessors are generated), text is readable on its backgrounds in both appearances, and the
// six stop kinds are told apart.
TEST_F(NamedColors, BundledPaletteIsCompleteAndReadable)
{
    const auto colors = bundled();
    // Asks the same accessors in the same order on every call, so that results taken under two
    // catalogs can be compared index by index.
    auto lookups = [] {
        QList<DynamicColor> found;
        for (auto type : model::allPointOfInterestTypes())
            found << LumraUIColor::Transport::color(type);
        // Walks the leg types by number, which needs walk to ferry to be consecutive values. A
        // type added outside that range would not be visited.
        for (int leg = int(model::JourneyLegType::walk); leg <= int(model::JourneyLegType::ferry); ++leg)
            found << LumraUIColor::Transport::routeColor(model::JourneyLegType(leg));
        for (auto state : {model::OnStreetParking::availabilityLikely, model::OnStreetParking::busy,
                           model::OnStreetParking::notprovidedOnStreet})
            found << LumraUIColor::Transport::routeColor(state);
        found << LumraColor::ParkingDetail::activeLinkColor() << LumraColor::Parking::secondaryTextColor()
              << LumraColor::Parking::normalTextColor();
        return found;
    };
    // The order matters: the first pass reads the catalog in force when the test starts, the
    // second an empty one. A lookup that gives the same colour in both found no set. A bundled set
    // must therefore differ from its fallback, or it is reported as missing.
    const QList<DynamicColor> named = lookups();
    ColorCatalog::install({});
    const QList<DynamicColor> fallbacks = lookups();
    ColorCatalog::install(colors);
    // Stops here if the lengths differ, because the loop below indexes both lists with one
    // counter.
    ASSERT_EQ(named.size(), fallbacks.size());
    for (qsizetype i = 0; i < named.size(); ++i)
        EXPECT_NE(named[i], fallbacks[i]) << "lookup " << i << " reads no bundled set";

    // Text first, then the background it is drawn on. Each pair has to reach 4.5:1, the
    // guidelines' minimum for text of normal size.
    const std::pair<const char*, const char*> pairs[] = {
        {"BlackTextColor", "AppSystemBackground"}, {"BlackTextColor", "CardHeaderViewBg"},
        {"BlackTextColor", "CardContentViewBg"},   {"SecondBlackTextColor", "AppSystemBackground"},
        {"WhiteTextColor", "BlackTextColor"},      {"TopOverlayText", "TopOverlayBackground"},
        {"BlackTextColor", "SearchbarBackground"}, {"HighlightLinkColor", "AppSystemBackground"},
        {"BlackTextColor", "OfferCellBackground"}};
    for (const auto& [text, background] : pairs) {
        for (auto appearance : {Appearance::light, Appearance::dark}) {
            const QColor t = colors.value(QString::fromLatin1(text)).resolved(appearance);
            const QColor b = colors.value(QString::fromLatin1(background)).resolved(appearance);
            EXPECT_GE(contrast(t, b), 4.5)
                << text << " on " << background << (appearance == Appearance::dark ? " (dark)" : "");
        }
    }

    const char* kinds[] = {"train_station", "tram_stop",      "bus_stop",
                           "ferry_stop",    "night_bus_stop", "vline_station"};
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        for (size_t i = 0; i < std::size(kinds); ++i) {
            // Starting at i + 1 visits each pair once and never compares a kind with itself: 15
            // pairs per appearance.
            for (size_t j = i + 1; j < std::size(kinds); ++j) {
                const QColor a = colors.value(QString::fromLatin1(kinds[i])).resolved(appearance).toHsv();
                const QColor b = colors.value(QString::fromLatin1(kinds[j])).resolved(appearance).toHsv();
                // Hue is an angle, so the shorter way round counts. Hues 350 and 10 are 340 apart
                // by subtraction but only 20 on the circle, which is less than the 25 required.
                const int hueGap = std::abs(a.hsvHue() - b.hsvHue());
                EXPECT_GE(std::min(hueGap, 360 - hueGap), 25) << kinds[i] << " / " << kinds[j];
            }
        }
    }
}

// The focus ring is two lines, one inside the other: whatever lies under it, the palette's colours or
// any grey, one of the two stands at 3:1 or more against it, in either appearance.
TEST_F(NamedColors, OneOfTheFocusRingsTwoLinesStandsOutAgainstAnyBackground)
{
    const auto colors = bundled();
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        const QColor ring = colors.value(QStringLiteral("FocusRing")).resolved(appearance);
        const QColor halo = colors.value(QStringLiteral("FocusRingHalo")).resolved(appearance);
        QList<QColor> backgrounds;
        // The palette holds the ring and the halo as well. Against the ring's own colour the ring
        // scores 1, so the halo must reach 3:1 there, and the other way round: the two lines have
        // to contrast with each other.
        for (const DynamicColor& named : colors)
            backgrounds << named.resolved(appearance);
        // Contrast depends on luminance alone, so 256 greys from black to white stand in for
        // backgrounds of any hue at closely spaced brightness levels.
        for (int level = 0; level <= 255; ++level)
            backgrounds << QColor(level, level, level);
        for (const QColor& background : backgrounds)
            EXPECT_GE(std::max(contrast(ring, background), contrast(halo, background)), 3.0)
                << background.name().toStdString() << (appearance == Appearance::dark ? " (dark)" : "");
    }
}

// The graphics that tell what a control or card does (the grab bar that shows a card can be dragged,
// the find-on-map hand, the round close button) stand at 3:1 or more against every background they lie
// on, in either appearance.
TEST_F(NamedColors, GraphicsStandOutAgainstEveryBackgroundTheyLieOn)
{
    const auto colors = bundled();
    // A vector, not an initializer list: a list's array would end with the statement that made it.
    const std::pair<const char*, std::vector<const char*>> graphics[] = {
        // The cards' and the guidance card's header, the web-page sheet.
        {"Grabbar", {"HeaderCarBG", "CardHeaderViewBg", "AppSystemBackground"}},
        // The find-on-map card, the parking zoom-in sheet.
        {"HandIcon", {"AppSystemBackground"}},
        // The feedback sheets, the favourite editor.
        {"Close", {"AppSystemBackground"}}};
    for (auto appearance : {Appearance::light, Appearance::dark}) {
        for (const auto& [graphic, backgrounds] : graphics) {
            // Graphic and background are resolved for the same appearance, since a light graphic
            // never lies on a dark background or the reverse.
            const QColor drawn = colors.value(QString::fromLatin1(graphic)).resolved(appearance);
            for (const char* background : backgrounds)
                EXPECT_GE(contrast(drawn, colors.value(QString::fromLatin1(background)).resolved(appearance)),
                          3.0)
                    << graphic << " on " << background
                    << (appearance == Appearance::dark ? " (dark)" : " (light)");
        }
    }
}

} // namespace
