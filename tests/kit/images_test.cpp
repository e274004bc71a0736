#include "kit/image_asset.h"
#include "kit/lumra_image.h"
#include "kit/lumra_static_content.h"
#include "kit/lumra_ui_image.h"

#include "platform/info_list.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

using namespace kit;

namespace {

using model::DirectionAction;
using model::OffStreetParking;
using model::OnStreetParking;
using model::PointOfInterestType;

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
    void edition(const char* flavour)
    {
        platform::InfoList::install({{QStringLiteral("APP_FLAVOUR"), QString::fromLatin1(flavour)}});
        LumraStaticContent::resetCacheForTesting();
        LumraImage::resetCacheForTesting();
        LumraUIImage::resetCacheForTesting();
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
    EXPECT_EQ(T::mapImageName(PointOfInterestType::vline_station, false),
              QStringLiteral("POI_Map_IconRegional_Train"));
    EXPECT_EQ(T::mapImageName(PointOfInterestType::night_bus_stop, false),
              QStringLiteral("POI_Map_Night_Bus"));
    EXPECT_EQ(LumraImage::Transport::icon(PointOfInterestType::vline_station).name(),
              QStringLiteral("Train_Icon"));
    EXPECT_EQ(LumraImage::Transport::icon(PointOfInterestType::night_bus_stop).name(),
              QStringLiteral("Bus_Icon"));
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
    EXPECT_EQ(N::icon(DirectionAction::switchmode, std::nullopt).name(), QStringLiteral("icnSwitch-"));
    EXPECT_EQ(N::icon(DirectionAction::switchmode, QStringLiteral("tram")).name(),
              QStringLiteral("icnSwitch-tram"));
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
    const QImage vesk = LumraUIImage::Map::Favourite::fav_pin_home_ic();
    EXPECT_EQ(vesk, LumraUIImage::named(QStringLiteral("fav_pin_home_ic_veska")));

    edition("lumra");
    EXPECT_EQ(LumraImage::Journey::to_icon().name(), QStringLiteral("Journey_To_Icon"));
    EXPECT_EQ(LumraUIImage::Map::Favourite::fav_pin_home_ic(),
              LumraUIImage::named(QStringLiteral("fav_pin_home_ic")));
    EXPECT_NE(vesk, LumraUIImage::Map::Favourite::fav_pin_home_ic());
    EXPECT_EQ(LumraUIImage::Map::tbt_user_location(),
              LumraUIImage::named(QStringLiteral("icn_user_location_tbt")));
}

TEST_F(Images, UnknownNameGivesAnEmptyImage)
{
    EXPECT_FALSE(ImageAsset::named(QStringLiteral("no_such_asset")).exists());
    EXPECT_TRUE(ImageAsset::named(QStringLiteral("no_such_asset")).image().isNull());
    EXPECT_TRUE(LumraUIImage::named(QString()).isNull());
    EXPECT_TRUE(ImageAsset::named(QStringLiteral("../colors/Colors")).image().isNull());
}

TEST_F(Images, MarkersDrawAtTwiceTheirSize)
{
    const QImage marker = LumraUIImage::TransportType::mapImage(PointOfInterestType::tram_stop, false);
    ASSERT_FALSE(marker.isNull());
    EXPECT_EQ(marker.devicePixelRatio(), 2.0);
    EXPECT_EQ(marker.size(), QSize(56, 56));
}

// Every name the app can ask for has a drawing with something on it.
TEST_F(Images, EveryNameHasADrawing)
{
    QList<ImageAsset> assets;
    using Member = ImageAsset (*)();
    const Member members[] = {
        &LumraImage::SplashScreen::qorin_launchscreen_bg,
        &LumraImage::SplashScreen::veska_launchscreen_bg,
        &LumraImage::SplashScreen::by_corvandelwen_logo,
        &LumraImage::SplashScreen::veska_by_corvandelwen_logo,
        &LumraImage::SplashScreen::corvandelwen_logo,
        &LumraImage::Shared::external_link,
        &LumraImage::Shared::external_book_link,
        &LumraImage::Shared::arrow_down,
        &LumraImage::Walkthrough::page_1,
        &LumraImage::Walkthrough::page_2,
        &LumraImage::Walkthrough::page_3,
        &LumraImage::POI::header_loading,
        &LumraImage::POI::departure_loading,
        &LumraImage::POI::live_data,
        &LumraImage::Dashboard::offers_icon,
        &LumraImage::Dashboard::fuel_icon,
        &LumraImage::Dashboard::ptv_icon,
        &LumraImage::Dashboard::setting_ic,
        &LumraImage::Disruption::alert,
        &LumraImage::Disruption::info,
        &LumraImage::Journey::from_icon,
        &LumraImage::Journey::to_icon,
        &LumraImage::Journey::ic_location_search,
        &LumraImage::Journey::icn_elevation_down,
        &LumraImage::Journey::icn_elevation_up,
        &LumraImage::Journey::your_location,
        &LumraImage::Journey::swap_icon,
        &LumraImage::Journey::down_arrow_icon,
        &LumraImage::Journey::clock,
        &LumraImage::Journey::search_loading,
        &LumraImage::Journey::trip_separator_arrow,
        &LumraImage::Journey::stops_list_arrow,
        &LumraImage::Journey::route_to,
        &LumraImage::Journey::locationIcon,
        &LumraImage::Journey::locationIconOutline,
        &LumraImage::Journey::legendIcon,
        &LumraImage::JourneyPreview::journeyStartBtn,
        &LumraImage::Transport::airport,
        &LumraImage::TbTNavigation::icn_waiting,
        &LumraImage::TbTNavigation::icn_audio_on,
        &LumraImage::TbTNavigation::icn_audio_off,
        &LumraImage::TbTNavigation::Feedback::icn_rating_bad,
        &LumraImage::TbTNavigation::Feedback::icn_rating_fine,
        &LumraImage::TbTNavigation::Feedback::icn_rating_perfect,
        &LumraImage::TbTNavigation::Feedback::icn_thankyou,
        &LumraImage::ParkingDetails::icn_call,
        &LumraImage::ParkingDetails::icn_parking_onstreet,
        &LumraImage::ParkingFilter::parkingHeight,
        &LumraImage::ParkingFilter::parkingType,
        &LumraImage::ParkingFilter::radioButtonSelected,
        &LumraImage::ParkingFilter::radioButtonUnselected,
        &LumraImage::ParkingFilter::icnHandleActive,
        &LumraImage::ParkingFilter::icnHandleInactive,
        &LumraImage::ParkingFilter::icnFilterOff,
        &LumraImage::ParkingFilter::icnFilterOn,
        &LumraImage::MapFilterPills::cyling,
        &LumraImage::MapFilterPills::public_transport,
        &LumraImage::MapFilterPills::parking,
        &LumraImage::BannerError::info,
        &LumraImage::BannerError::refresh,
        &LumraImage::BannerError::close,
        &LumraImage::Map::FindOfMap::drop_pin_ic,
        &LumraImage::Map::FindOfMap::hand_point_ic,
        &LumraImage::Favourite::plus_ic,
        &LumraImage::Favourite::fav_home_ic,
        &LumraImage::Favourite::fav_work_ic,
        &LumraImage::Favourite::fav_school_ic,
        &LumraImage::Favourite::fav_other_address_ic,
        &LumraImage::Favourite::favourited_btn_ic,
        &LumraImage::Favourite::favourited_yellow_ic,
        &LumraImage::Favourite::unfavourite_btn_ic,
        &LumraImage::NewParking::arrow_down,
        &LumraImage::NewParking::hand_zoom_in_ic,
    };
    for (Member m : members)
        assets.append(m());
    for (const char* flavour : {"vesk", "lumra"}) {
        edition(flavour);
        assets.append(LumraImage::Journey::to_icon());
        assets.append(LumraImage::Map::FindOfMap::drop_pin_ic());
    }
    for (auto t : {model::JourneyLegType::walk, model::JourneyLegType::cycle, model::JourneyLegType::drive,
                   model::JourneyLegType::train, model::JourneyLegType::tram, model::JourneyLegType::bus,
                   model::JourneyLegType::ferry})
        assets.append(LumraImage::Transport::icon(t));
    for (int a = int(DirectionAction::start); a <= int(DirectionAction::unknown); ++a)
        assets.append(LumraImage::TbTNavigation::icon(DirectionAction(a), std::nullopt));
    for (const char* mode : {"walk", "bicycle", "road", "train", "tram", "bus", "ferry"})
        assets.append(
            LumraImage::TbTNavigation::icon(DirectionAction::switchmode, QString::fromLatin1(mode)));

    QStringList names;
    for (auto type : model::allPointOfInterestTypes()) {
        for (bool fav : {false, true}) {
            names << LumraUIImage::TransportType::mapImageName(type, fav)
                  << LumraUIImage::TransportType::mapImageSelectedName(type, fav);
        }
    }
    for (auto s : {OffStreetParking::rate, OffStreetParking::rateAndVacancies, OffStreetParking::notprovided,
                   OffStreetParking::closed})
        names << LumraUIImage::TransportType::mapImageName(s)
              << LumraUIImage::TransportType::mapImageSelectedName(s);
    for (auto s :
         {OnStreetParking::availabilityLikely, OnStreetParking::busy, OnStreetParking::notprovidedOnStreet})
        names << LumraUIImage::ParkingLegend::iconName(s)
              << LumraUIImage::TransportType::mapImageSelectedName(s);
    for (const char* base :
         {"pin_on_map", "preview_destination_icon", "icn_user_location_tbt", "fav_pin_custom_address_ic",
          "fav_pin_home_ic", "fav_pin_work_ic", "fav_pin_school_ic"}) {
        const QString b = QString::fromLatin1(base);
        names << b << b + QStringLiteral("_veska") << b + QStringLiteral("_highlighted")
              << b + QStringLiteral("_highlighted_veska");
    }
    names.removeAll(QStringLiteral("icn_user_location_tbt_veska"));
    names.removeAll(QStringLiteral("icn_user_location_tbt_highlighted"));
    names.removeAll(QStringLiteral("icn_user_location_tbt_highlighted_veska"));
    names.removeAll(QStringLiteral("pin_on_map_highlighted"));
    names.removeAll(QStringLiteral("pin_on_map_highlighted_veska"));
    names.removeAll(QStringLiteral("preview_destination_icon_veska"));
    names.removeAll(QStringLiteral("preview_destination_icon_highlighted"));
    names.removeAll(QStringLiteral("preview_destination_icon_highlighted_veska"));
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

    for (const ImageAsset& asset : assets) {
        const QImage image = asset.image();
        EXPECT_FALSE(image.isNull()) << asset.name().toStdString();
        EXPECT_TRUE(image.isNull() || hasInk(image)) << asset.name().toStdString();
    }
}

} // namespace
