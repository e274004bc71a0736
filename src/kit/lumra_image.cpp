#include "kit/lumra_image.h"

#include "kit/lumra_static_content.h"

#include <QHash>
#include <QMutex>

namespace kit {

namespace {

struct Cache {
    QMutex mutex;
    QHash<QString, QString> names;
};

Cache& cache()
{
    static Cache c;
    return c;
}

// The "vesk" edition's variant there, the base asset elsewhere; decided on first read.
ImageAsset edition(const char* member, const char* base, const char* vesk)
{
    auto& c = cache();
    const QString key = QString::fromLatin1(member);
    QMutexLocker lock(&c.mutex);
    auto it = c.names.constFind(key);
    if (it == c.names.cend())
        it = c.names.insert(key, QString::fromLatin1(LumraStaticContent::isVESKAFlavour() ? vesk : base));
    return ImageAsset::named(*it);
}

} // namespace

ImageAsset LumraImage::SplashScreen::qorin_launchscreen_bg()
{
    return ImageAsset::named(QStringLiteral("qorin_launchscreen_bg"));
}
ImageAsset LumraImage::SplashScreen::veska_launchscreen_bg()
{
    return ImageAsset::named(QStringLiteral("veska_launchscreen_bg"));
}
ImageAsset LumraImage::SplashScreen::by_corvandelwen_logo()
{
    return ImageAsset::named(QStringLiteral("by-corvandelwen-logo"));
}
ImageAsset LumraImage::SplashScreen::veska_by_corvandelwen_logo()
{
    return ImageAsset::named(QStringLiteral("by-corvandelwen-logo-white"));
}
ImageAsset LumraImage::SplashScreen::corvandelwen_logo()
{
    return ImageAsset::named(QStringLiteral("corvandelwen_logo"));
}
ImageAsset LumraImage::Shared::external_link()
{
    return ImageAsset::named(QStringLiteral("icnExternalLink"));
}
ImageAsset LumraImage::Shared::external_book_link()
{
    return ImageAsset::named(QStringLiteral("externalBookLink"));
}
ImageAsset LumraImage::Shared::arrow_down()
{
    return ImageAsset::named(QStringLiteral("Arrow_down"));
}
ImageAsset LumraImage::Walkthrough::page_1()
{
    return ImageAsset::named(QStringLiteral("Walkthrough_Page_1"));
}
ImageAsset LumraImage::Walkthrough::page_2()
{
    return ImageAsset::named(QStringLiteral("Walkthrough_Page_2"));
}
ImageAsset LumraImage::Walkthrough::page_3()
{
    return ImageAsset::named(QStringLiteral("Walkthrough_Page_3"));
}
ImageAsset LumraImage::POI::header_loading()
{
    return ImageAsset::named(QStringLiteral("POI_Details_Header_Loading"));
}
ImageAsset LumraImage::POI::departure_loading()
{
    return ImageAsset::named(QStringLiteral("POI_Scheduled_Departure_Loading"));
}
ImageAsset LumraImage::POI::live_data()
{
    return ImageAsset::systemSymbol(QStringLiteral("radiowaves.right"));
}
ImageAsset LumraImage::Dashboard::offers_icon()
{
    return ImageAsset::named(QStringLiteral("Offers or discounts_Icon"));
}
ImageAsset LumraImage::Dashboard::fuel_icon()
{
    return ImageAsset::named(QStringLiteral("Fuel_Icon"));
}
ImageAsset LumraImage::Dashboard::ptv_icon()
{
    return ImageAsset::named(QStringLiteral("PTV_Icon"));
}
ImageAsset LumraImage::Dashboard::setting_ic()
{
    return ImageAsset::named(QStringLiteral("setting_ic"));
}
ImageAsset LumraImage::Disruption::alert()
{
    return ImageAsset::systemSymbol(QStringLiteral("exclamationmark.triangle"));
}
ImageAsset LumraImage::Disruption::info()
{
    return ImageAsset::systemSymbol(QStringLiteral("info.circle.fill"));
}
ImageAsset LumraImage::Journey::from_icon()
{
    return ImageAsset::named(QStringLiteral("Journey_From_Icon"));
}
ImageAsset LumraImage::Journey::to_icon()
{
    return edition("Journey.to_icon", "Journey_To_Icon", "Journey_To_Icon_veska");
}
ImageAsset LumraImage::Journey::ic_location_search()
{
    return ImageAsset::named(QStringLiteral("ic_location_search"));
}
ImageAsset LumraImage::Journey::icn_elevation_down()
{
    return ImageAsset::named(QStringLiteral("icn-elevation-down"));
}
ImageAsset LumraImage::Journey::icn_elevation_up()
{
    return ImageAsset::named(QStringLiteral("icn-elevation-up"));
}
ImageAsset LumraImage::Journey::your_location()
{
    return ImageAsset::named(QStringLiteral("Journey_Your_Location_Icon"));
}
ImageAsset LumraImage::Journey::swap_icon()
{
    return ImageAsset::named(QStringLiteral("Journey_Swap_Icon"));
}
ImageAsset LumraImage::Journey::down_arrow_icon()
{
    return ImageAsset::named(QStringLiteral("Journey_Down_Arrow_Icon"));
}
ImageAsset LumraImage::Journey::clock()
{
    return ImageAsset::named(QStringLiteral("clock"));
}
ImageAsset LumraImage::Journey::search_loading()
{
    return ImageAsset::named(QStringLiteral("Journey_Search_Loading"));
}
ImageAsset LumraImage::Journey::trip_separator_arrow()
{
    return ImageAsset::systemSymbol(QStringLiteral("arrowtriangle.right.fill"));
}
ImageAsset LumraImage::Journey::stops_list_arrow()
{
    return ImageAsset::systemSymbol(QStringLiteral("chevron.down"));
}
ImageAsset LumraImage::Journey::route_to()
{
    return ImageAsset::named(QStringLiteral("Journey_RouteTo_Icon"));
}
ImageAsset LumraImage::Journey::locationIcon()
{
    return ImageAsset::named(QStringLiteral("icn_location"));
}
ImageAsset LumraImage::Journey::locationIconOutline()
{
    return ImageAsset::named(QStringLiteral("icnLocation-outlined"));
}
ImageAsset LumraImage::Journey::legendIcon()
{
    return ImageAsset::named(QStringLiteral("icnLegend"));
}
ImageAsset LumraImage::JourneyPreview::journeyStartBtn()
{
    return ImageAsset::named(QStringLiteral("icnStartWhite"));
}
ImageAsset LumraImage::Transport::airport()
{
    return ImageAsset::named(QStringLiteral("Airport_Icon"));
}
ImageAsset LumraImage::TbTNavigation::icn_waiting()
{
    return ImageAsset::named(QStringLiteral("waiting"));
}
ImageAsset LumraImage::TbTNavigation::icn_audio_on()
{
    return ImageAsset::named(QStringLiteral("icnAudioOn"));
}
ImageAsset LumraImage::TbTNavigation::icn_audio_off()
{
    return ImageAsset::named(QStringLiteral("icnAudioOff"));
}
ImageAsset LumraImage::TbTNavigation::Feedback::icn_rating_bad()
{
    return ImageAsset::named(QStringLiteral("bad_ic"));
}
ImageAsset LumraImage::TbTNavigation::Feedback::icn_rating_fine()
{
    return ImageAsset::named(QStringLiteral("fine_ic"));
}
ImageAsset LumraImage::TbTNavigation::Feedback::icn_rating_perfect()
{
    return ImageAsset::named(QStringLiteral("perfect_ic"));
}
ImageAsset LumraImage::TbTNavigation::Feedback::icn_thankyou()
{
    return ImageAsset::named(QStringLiteral("thankyou_ic"));
}
ImageAsset LumraImage::ParkingDetails::icn_call()
{
    return ImageAsset::named(QStringLiteral("icn-call"));
}
ImageAsset LumraImage::ParkingDetails::icn_parking_onstreet()
{
    return ImageAsset::named(QStringLiteral("icn_parking_onstreet"));
}
ImageAsset LumraImage::ParkingFilter::parkingHeight()
{
    return ImageAsset::named(QStringLiteral("parking_height"));
}
ImageAsset LumraImage::ParkingFilter::parkingType()
{
    return ImageAsset::named(QStringLiteral("parking_type"));
}
ImageAsset LumraImage::ParkingFilter::radioButtonSelected()
{
    return ImageAsset::named(QStringLiteral("radio_button_selected"));
}
ImageAsset LumraImage::ParkingFilter::radioButtonUnselected()
{
    return ImageAsset::named(QStringLiteral("radio_button_unselected"));
}
ImageAsset LumraImage::ParkingFilter::icnHandleActive()
{
    return ImageAsset::named(QStringLiteral("icnHandle_active"));
}
ImageAsset LumraImage::ParkingFilter::icnHandleInactive()
{
    return ImageAsset::named(QStringLiteral("icnHandle_inactive"));
}
ImageAsset LumraImage::ParkingFilter::icnFilterOff()
{
    return ImageAsset::named(QStringLiteral("icnFilter_off"));
}
ImageAsset LumraImage::ParkingFilter::icnFilterOn()
{
    return ImageAsset::named(QStringLiteral("icnFilter_on"));
}
ImageAsset LumraImage::MapFilterPills::cyling()
{
    return ImageAsset::named(QStringLiteral("map_filter_bike_icon"));
}
ImageAsset LumraImage::MapFilterPills::public_transport()
{
    return ImageAsset::named(QStringLiteral("map_filter_public_transport_icon"));
}
ImageAsset LumraImage::MapFilterPills::parking()
{
    return ImageAsset::named(QStringLiteral("map_filter_parking_icon"));
}
ImageAsset LumraImage::BannerError::info()
{
    return ImageAsset::named(QStringLiteral("info_icon"));
}
ImageAsset LumraImage::BannerError::refresh()
{
    return ImageAsset::named(QStringLiteral("refresh_icon"));
}
ImageAsset LumraImage::BannerError::close()
{
    return ImageAsset::named(QStringLiteral("close_icon"));
}
ImageAsset LumraImage::Map::FindOfMap::drop_pin_ic()
{
    return edition("Map.FindOfMap.drop_pin_ic", "drop_pin_ic", "drop_pin_ic_veska");
}
ImageAsset LumraImage::Map::FindOfMap::hand_point_ic()
{
    return ImageAsset::named(QStringLiteral("hand_point_ic"));
}
ImageAsset LumraImage::Favourite::plus_ic()
{
    return ImageAsset::named(QStringLiteral("plus_ic"));
}
ImageAsset LumraImage::Favourite::fav_home_ic()
{
    return ImageAsset::named(QStringLiteral("fav_home_ic"));
}
ImageAsset LumraImage::Favourite::fav_work_ic()
{
    return ImageAsset::named(QStringLiteral("fav_work_ic"));
}
ImageAsset LumraImage::Favourite::fav_school_ic()
{
    return ImageAsset::named(QStringLiteral("fav_school_ic"));
}
ImageAsset LumraImage::Favourite::fav_other_address_ic()
{
    return ImageAsset::named(QStringLiteral("fav_other_address_ic"));
}
ImageAsset LumraImage::Favourite::favourited_btn_ic()
{
    return ImageAsset::named(QStringLiteral("favourited_btn_ic"));
}
ImageAsset LumraImage::Favourite::favourited_yellow_ic()
{
    return ImageAsset::named(QStringLiteral("favourited_yellow_ic"));
}
ImageAsset LumraImage::Favourite::unfavourite_btn_ic()
{
    return ImageAsset::named(QStringLiteral("unfavourite_btn_ic"));
}
ImageAsset LumraImage::NewParking::arrow_down()
{
    return ImageAsset::named(QStringLiteral("arrow_down"));
}
ImageAsset LumraImage::NewParking::hand_zoom_in_ic()
{
    return ImageAsset::named(QStringLiteral("hand_zoom_in_ic"));
}

ImageAsset LumraImage::Transport::icon(model::JourneyLegType type)
{
    switch (type) {
    case model::JourneyLegType::walk:
        return ImageAsset::named(QStringLiteral("Walk_Icon"));
    case model::JourneyLegType::cycle:
        return ImageAsset::named(QStringLiteral("Cycle_Icon"));
    case model::JourneyLegType::drive:
        return ImageAsset::named(QStringLiteral("Car_Icon"));
    case model::JourneyLegType::train:
        return ImageAsset::named(QStringLiteral("Train_Icon"));
    case model::JourneyLegType::tram:
        return ImageAsset::named(QStringLiteral("Tram_Icon"));
    case model::JourneyLegType::bus:
        return ImageAsset::named(QStringLiteral("Bus_Icon"));
    case model::JourneyLegType::ferry:
        return ImageAsset::named(QStringLiteral("Ferry_Icon"));
    }
    return ImageAsset::named(QString());
}

ImageAsset LumraImage::Transport::icon(model::PointOfInterestType type)
{
    switch (type) {
    case model::PointOfInterestType::train_station:
    case model::PointOfInterestType::vline_station:
        return ImageAsset::named(QStringLiteral("Train_Icon"));
    case model::PointOfInterestType::tram_stop:
        return ImageAsset::named(QStringLiteral("Tram_Icon"));
    case model::PointOfInterestType::bus_stop:
    case model::PointOfInterestType::night_bus_stop:
        return ImageAsset::named(QStringLiteral("Bus_Icon"));
    case model::PointOfInterestType::ferry_stop:
        return ImageAsset::named(QStringLiteral("Ferry_Icon"));
    }
    return ImageAsset::named(QString());
}

ImageAsset LumraImage::TbTNavigation::icon(model::DirectionAction action,
                                           const std::optional<QString>& transportType)
{
    using A = model::DirectionAction;
    const char* name = "icnStart";
    switch (action) {
    case A::start:
    case A::unknown:
        name = "icnStart";
        break;
    case A::switchmode:
        return ImageAsset::named(QStringLiteral("icnSwitch-") + transportType.value_or(QString()));
    case A::exit:
        name = "icnExit";
        break;
    case A::finish:
        name = "icnFinish";
        break;
    case A::slightlyLeft:
        name = "icnSlightlyLeft";
        break;
    case A::left:
        name = "icnLeft";
        break;
    case A::hardLeft:
        name = "icnHardLeft";
        break;
    case A::uturnLeft:
        name = "icnUturnLeft";
        break;
    case A::slightlyRight:
        name = "icnSlightlyRight";
        break;
    case A::right:
        name = "icnRight";
        break;
    case A::hardRight:
        name = "icnHardRight";
        break;
    case A::uturnRight:
        name = "icnUturnRight";
        break;
    case A::continueDirection:
        name = "icnContinue";
        break;
    case A::elevator:
        name = "icnElevator";
        break;
    case A::roundabout:
        name = "icnRoundAbout";
        break;
    }
    return ImageAsset::named(QString::fromLatin1(name));
}

void LumraImage::resetCacheForTesting()
{
    auto& c = cache();
    QMutexLocker lock(&c.mutex);
    c.names.clear();
}

} // namespace kit
