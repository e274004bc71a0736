/*
 * Checks which image names are chosen for a stop, a parking state, a manoeuvre or an edition, and
 * that those names lead to real drawings in the bundle. The first tests compare names only, the
 * next ones look at the images: their size, their pixel ratio and whether a drawing is shared
 * between calls. The last two sweep the bundle from both ends, from the files to the lookups and
 * from the names the program asks for to the files. The edition comes from the info list and is
 * put back after each test.
 */
#include "kit/image_asset.h"
#include "kit/lumra_image.h"
#include "kit/lumra_static_content.h"
#include "kit/lumra_ui_image.h"

#include "platform/info_list.h"

#include "qt_printers.h"
#include <QDirIterator>

#include <gtest/gtest.h>

using namespace kit;

namespace {

using model::DirectionAction;
using model::OffStreetParking;
using model::OnStreetParking;
using model::PointOfInterestType;

// True as soon as one pixel isn't fully transparent. An image without pixels, such as a null one,
// has no ink.
bool hasInk(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                return true;
    return false;
}

class Images : public ::testing::Test {
protected:
    // The cache is cleared after the new flavour is installed; otherwise names and drawings could
    // still follow the edition read before.
    void edition(const char* flavour)
    {
        platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), QString::fromLatin1(flavour)}});
        LumraStaticContent::resetCacheForTesting();
    }
    void TearDown() override { edition(""); }
};

TEST_F(Images, StopMarkersByKindSelectionAndFavourite)
{
    using T = LumraUIImage::TransportType;
    EXPECT_EQ(T::mapImageName(PointOfInterestType::train_station, true),
              QStringLiteral("POI_Map_Icon_Train_Favourited"));
    EXPECT_EQ(T::mapImageSelectedName(PointOfInterestType::train_station, true),
              QStringLiteral("POI_Map_Icon_Train_Selected_Favourited"));
    // This name doesn't follow the pattern of the train's, so it can't be put together from a
    // common prefix and a kind.
    EXPECT_EQ(T::mapImageName(PointOfInterestType::vline_station, false),
              QStringLiteral("POI_Map_IconRegional_Train"));
    EXPECT_EQ(T::mapImageName(PointOfInterestType::night_bus_stop, false),
              QStringLiteral("POI_Map_Night_Bus"));
    // Regional trains and night buses have map markers of their own, but in lists of transport
    // they share the plain train and bus icons.
    EXPECT_EQ(LumraImage::Transport::icon(PointOfInterestType::vline_station).name(),
              QStringLiteral("Train_Icon"));
    EXPECT_EQ(LumraImage::Transport::icon(PointOfInterestType::night_bus_stop).name(),
              QStringLiteral("Bus_Icon"));
    // This state looks the same selected or not, unlike closed below, which has a separate
    // selected marker.
    EXPECT_EQ(T::mapImageSelectedName(OffStreetParking::rateAndVacancies),
              T::mapImageName(OffStreetParking::rateAndVacancies));
    EXPECT_EQ(T::mapImageSelectedName(OffStreetParking::closed),
              QStringLiteral("icn-parking-pin_closed_selected"));
    EXPECT_EQ(LumraUIImage::ParkingLegend::iconName(OnStreetParking::busy),
              QStringLiteral("icn-parking-pin_meter_red"));
    EXPECT_EQ(T::mapImageSelectedName(OnStreetParking::notprovidedOnStreet),
              QStringLiteral("icn-parking-pin_meter_selected"));
}

TEST_F(Images, ManoeuvreIcons)
{
    using N = LumraImage::TbTNavigation;
    // The mode is appended to a fixed prefix, so without one the name ends in the bare hyphen.
    EXPECT_EQ(N::icon(DirectionAction::switchmode, std::nullopt).name(), QStringLiteral("icnSwitch-"));
    EXPECT_EQ(N::icon(DirectionAction::switchmode, QStringLiteral("tram")).name(),
              QStringLiteral("icnSwitch-tram"));
    // An unknown action shows the start icon. Below, a mode passed with an action other than
    // switchmode leaves the name unchanged.
    EXPECT_EQ(N::icon(DirectionAction::unknown, std::nullopt).name(), QStringLiteral("icnStart"));
    EXPECT_EQ(N::icon(DirectionAction::continueDirection, QStringLiteral("walk")).name(),
              QStringLiteral("icnContinue"));
    EXPECT_EQ(N::icon(DirectionAction::roundabout, std::nullopt).name(), QStringLiteral("icnRoundAbout"));
}

TEST_F(Images, VeskEditionTakesItsVariants)
{
    edition("vesk");
    EXPECT_EQ(LumraImage::Journey::to_icon().name(), QStringLiteral("Journey_To_Icon_veska"));
    EXPECT_EQ(LumraImage::Map::FindOfMap::drop_pin_ic().name(), QStringLiteral("drop_pin_ic_veska"));
    // Kept for comparison after the edition changes further down.
    const QImage vesk = LumraUIImage::Map::Favourite::fav_pin_home_ic();
    EXPECT_EQ(vesk, LumraUIImage::named(QStringLiteral("fav_pin_home_ic_veska")));

    edition("lumra");
    EXPECT_EQ(LumraImage::Journey::to_icon().name(), QStringLiteral("Journey_To_Icon"));
    EXPECT_EQ(LumraUIImage::Map::Favourite::fav_pin_home_ic(),
              LumraUIImage::named(QStringLiteral("fav_pin_home_ic")));
    // Members keep their drawing between calls, so this makes sure that the one drawn for vesk
    // isn't handed out again under lumra.
    EXPECT_NE(vesk, LumraUIImage::Map::Favourite::fav_pin_home_ic());
    EXPECT_EQ(LumraUIImage::Map::tbt_user_location(),
              LumraUIImage::named(QStringLiteral("icn_user_location_tbt")));
}

TEST_F(Images, UnknownNameGivesAnEmptyImage)
{
    EXPECT_FALSE(ImageAsset::named(QStringLiteral("no_such_asset")).exists());
    EXPECT_TRUE(ImageAsset::named(QStringLiteral("no_such_asset")).image().isNull());
    EXPECT_TRUE(LumraUIImage::named(QString()).isNull());
    // A name that climbs out of the images folder finds nothing, even though it is written like a
    // path to another resource.
    EXPECT_TRUE(ImageAsset::named(QStringLiteral("../colors/Colors")).image().isNull());
}

TEST_F(Images, MarkersDrawAtTwiceTheirSize)
{
    const QImage marker = LumraUIImage::TransportType::mapImage(PointOfInterestType::tram_stop, false);
    ASSERT_FALSE(marker.isNull());
    EXPECT_EQ(marker.devicePixelRatio(), 2.0);
    // 56 pixels at a ratio of 2 make a marker of 28 by 28 in layout units, sharp on dense screens.
    EXPECT_EQ(marker.size(), QSize(56, 56));
}

TEST_F(Images, MembersAreDrawnOnceOtherNamesEachTime)
{
    const QImage pin = LumraUIImage::Map::FindingOnMap::pin_on_map();
    // Null images all share one cache key, so the comparisons below would mean nothing if the
    // drawing had failed.
    ASSERT_FALSE(pin.isNull());
    EXPECT_EQ(pin.devicePixelRatio(), 2.0);
    // Copies of a QImage keep its cache key as long as they share pixel data. An equal key
    // therefore shows that the member returned its kept drawing and didn't draw again.
    EXPECT_EQ(LumraUIImage::Map::FindingOnMap::pin_on_map().cacheKey(), pin.cacheKey());
    EXPECT_EQ(LumraUIImage::Journey::destination_icon().cacheKey(), pin.cacheKey()); // the same drawing
    const QImage named = LumraUIImage::named(QStringLiteral("pin_on_map"));
    EXPECT_EQ(named, pin);
    // Asking by name draws afresh each time: the pixels are equal, as the line above shows, but
    // the key is new. Code that paints often should go through a member.
    EXPECT_NE(LumraUIImage::named(QStringLiteral("pin_on_map")).cacheKey(), named.cacheKey());
}

// Every drawing of the bundle has something on it; the members' drawings are checked when the
// accessors are generated.
TEST_F(Images, EveryBundledDrawingHasInk)
{
    int drawings = 0;
    QDirIterator it(QStringLiteral(":/lumra/images"), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        // Strips only the last extension. A symbol called chevron.left.svg has to become
        // chevron.left, where baseName would cut it down to chevron.
        const QString name = file.completeBaseName();
        // Symbols live in a folder of their own and are found through a different lookup, so the
        // parent folder decides which one to use.
        const bool symbol = file.dir().dirName() == QLatin1String("symbols");
        const QImage image = (symbol ? ImageAsset::systemSymbol(name) : ImageAsset::named(name)).image();
        EXPECT_FALSE(image.isNull()) << file.filePath().toStdString();
        // A null image has already been reported by the line above, so it isn't reported a second
        // time for lack of ink.
        EXPECT_TRUE(image.isNull() || hasInk(image)) << file.filePath().toStdString();
        ++drawings;
    }
    // Guards against a search that finds few files or none, which would otherwise pass.
    EXPECT_GT(drawings, 100);
}

// Every name composed at run time, and every name the views draw directly, has a drawing.
TEST_F(Images, EveryNameAskedForHasADrawing)
{
    // Collects assets from the typed accessors first, then turns plain names into assets, and
    // checks them all in one loop at the end.
    QList<ImageAsset> assets;
    for (auto t : {model::JourneyLegType::walk, model::JourneyLegType::cycle, model::JourneyLegType::drive,
                   model::JourneyLegType::train, model::JourneyLegType::tram, model::JourneyLegType::bus,
                   model::JourneyLegType::ferry})
        assets.append(LumraImage::Transport::icon(t));
    for (auto type : model::allPointOfInterestTypes())
        assets.append(LumraImage::Transport::icon(type));
    // Goes through the actions by number, so start to unknown must be consecutive values. The mode
    // is left out here; the variants with a mode follow separately.
    for (int a = int(DirectionAction::start); a <= int(DirectionAction::unknown); ++a)
        assets.append(LumraImage::TbTNavigation::icon(DirectionAction(a), std::nullopt));
    for (const char* mode : {"walk", "bicycle", "road", "train", "tram", "bus", "ferry"})
        assets.append(
            LumraImage::TbTNavigation::icon(DirectionAction::switchmode, QString::fromLatin1(mode)));

    QStringList names;
    for (auto type : model::allPointOfInterestTypes()) {
        // Each stop kind needs four markers: plain and favourite, both unselected and selected.
        for (bool fav : {false, true}) {
            names << LumraUIImage::TransportType::mapImageName(type, fav)
                  << LumraUIImage::TransportType::mapImageSelectedName(type, fav);
        }
    }
    for (auto s : {OffStreetParking::rate, OffStreetParking::rateAndVacancies, OffStreetParking::notprovided,
                   OffStreetParking::closed})
        names << LumraUIImage::TransportType::mapImageName(s)
              << LumraUIImage::TransportType::mapImageSelectedName(s);
    // For on-street parking the unselected name comes from the legend, the selected one from the
    // map markers.
    for (auto s :
         {OnStreetParking::availabilityLikely, OnStreetParking::busy, OnStreetParking::notprovidedOnStreet})
        names << LumraUIImage::ParkingLegend::iconName(s)
              << LumraUIImage::TransportType::mapImageSelectedName(s);
    // Names other screens draw directly.
    names << QStringLiteral("veska_preview_destination_icon") << QStringLiteral("GrabBar")
          << QStringLiteral("Lumra_Logo") << QStringLiteral("QORIN_logo") << QStringLiteral("VESKA_app_logo")
          << QStringLiteral("Journey_From_Map_Icon") << QStringLiteral("POI_Night_Service")
          << QStringLiteral("check_ic") << QStringLiteral("fastest_ic") << QStringLiteral("least-effort_ic")
          << QStringLiteral("least_congested") << QStringLiteral("icn_live_green")
          << QStringLiteral("icn_live_red")
          << QStringLiteral("icn_parking_onstreet")
          // The dashboard's partner offers: banner pictures and logos.
          << QStringLiteral("need_car") << QStringLiteral("travelcard") << QStringLiteral("travel")
          << QStringLiteral("logo-wheelshare") << QStringLiteral("logo-travelcard")
          << QStringLiteral("logo-discounts");
    for (const QString& name : names)
        assets.append(ImageAsset::named(name));
    for (const char* symbol : {"chevron.left", "circle.fill", "xmark.circle.fill"})
        assets.append(ImageAsset::systemSymbol(QString::fromLatin1(symbol)));

    // Uses EXPECT, not ASSERT, so that a single run lists every missing drawing by name.
    for (const ImageAsset& asset : assets)
        EXPECT_TRUE(asset.exists()) << asset.name().toStdString();
}

} // namespace
