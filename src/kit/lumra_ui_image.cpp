#include "kit/lumra_ui_image.h"

#include "kit/image_asset.h"
#include "kit/lumra_static_content.h"

#include <QHash>
#include <QMutex>

namespace kit {

namespace {

struct Cache {
    QMutex mutex;
    QHash<QString, QImage> images;
};

Cache& cache()
{
    static Cache c;
    return c;
}

// Drawn once, on first read; the "vesk" edition takes its variant when it has one.
QImage kept(const char* base, const char* vesk = nullptr)
{
    auto& c = cache();
    const QString key = QString::fromLatin1(base);
    {
        QMutexLocker lock(&c.mutex);
        const auto it = c.images.constFind(key);
        if (it != c.images.cend())
            return *it;
    }
    const char* name = (vesk && LumraStaticContent::isVESKAFlavour()) ? vesk : base;
    const QImage image = LumraUIImage::named(QString::fromLatin1(name));
    QMutexLocker lock(&c.mutex);
    return *c.images.insert(key, image);
}

QString favourited(const char* base, bool isFavourited)
{
    return QString::fromLatin1(base) + (isFavourited ? QStringLiteral("_Favourited") : QString());
}

} // namespace

QImage LumraUIImage::named(const QString& name)
{
    return ImageAsset::named(name).image(scale);
}

QImage LumraUIImage::Journey::destination_icon()
{
    return kept("pin_on_map", "pin_on_map_veska");
}
QImage LumraUIImage::Journey::preview_destination_icon()
{
    return kept("preview_destination_icon", "veska_preview_destination_icon");
}
QImage LumraUIImage::Map::tbt_user_location()
{
    return kept("icn_user_location_tbt");
}
QImage LumraUIImage::Map::FindingOnMap::pin_on_map()
{
    return kept("pin_on_map", "pin_on_map_veska");
}
QImage LumraUIImage::Map::Favourite::fav_pin_custom_address_ic_highlighted()
{
    return kept("fav_pin_custom_address_ic_highlighted", "fav_pin_custom_address_ic_highlighted_veska");
}
QImage LumraUIImage::Map::Favourite::fav_pin_home_ic_highlighted()
{
    return kept("fav_pin_home_ic_highlighted", "fav_pin_home_ic_highlighted_veska");
}
QImage LumraUIImage::Map::Favourite::fav_pin_work_ic_highlighted()
{
    return kept("fav_pin_work_ic_highlighted", "fav_pin_work_ic_highlighted_veska");
}
QImage LumraUIImage::Map::Favourite::fav_pin_school_ic_highlighted()
{
    return kept("fav_pin_school_ic_highlighted", "fav_pin_school_ic_highlighted_veska");
}
QImage LumraUIImage::Map::Favourite::fav_pin_custom_address_ic()
{
    return kept("fav_pin_custom_address_ic", "fav_pin_custom_address_ic_veska");
}
QImage LumraUIImage::Map::Favourite::fav_pin_home_ic()
{
    return kept("fav_pin_home_ic", "fav_pin_home_ic_veska");
}
QImage LumraUIImage::Map::Favourite::fav_pin_work_ic()
{
    return kept("fav_pin_work_ic", "fav_pin_work_ic_veska");
}
QImage LumraUIImage::Map::Favourite::fav_pin_school_ic()
{
    return kept("fav_pin_school_ic", "fav_pin_school_ic_veska");
}

QString LumraUIImage::TransportType::mapImageName(model::PointOfInterestType type, bool isFavourited)
{
    using T = model::PointOfInterestType;
    switch (type) {
    case T::train_station:
        return favourited("POI_Map_Icon_Train", isFavourited);
    case T::tram_stop:
        return favourited("POI_Map_Icon_Tram", isFavourited);
    case T::bus_stop:
        return favourited("POI_Map_Icon_Bus", isFavourited);
    case T::ferry_stop:
        return favourited("POI_Map_Icon_Ferry_Stop", isFavourited);
    case T::night_bus_stop:
        return favourited("POI_Map_Night_Bus", isFavourited);
    case T::vline_station:
        return favourited("POI_Map_IconRegional_Train", isFavourited);
    }
    return {};
}

QString LumraUIImage::TransportType::mapImageSelectedName(model::PointOfInterestType type, bool isFavourited)
{
    using T = model::PointOfInterestType;
    switch (type) {
    case T::train_station:
        return favourited("POI_Map_Icon_Train_Selected", isFavourited);
    case T::tram_stop:
        return favourited("POI_Map_Icon_Tram_Selected", isFavourited);
    case T::bus_stop:
        return favourited("POI_Map_Icon_Bus_Selected", isFavourited);
    case T::ferry_stop:
        return favourited("POI_Map_Icon_Ferry_Stop_Selected", isFavourited);
    case T::night_bus_stop:
        return favourited("POI_Map_Night_Bus_Selected", isFavourited);
    case T::vline_station:
        return favourited("POI_Map_IconRegional_Train_Selected", isFavourited);
    }
    return {};
}

QImage LumraUIImage::TransportType::mapImage(model::PointOfInterestType type, bool isFavourited)
{
    return named(mapImageName(type, isFavourited));
}

QImage LumraUIImage::TransportType::mapImageSelected(model::PointOfInterestType type, bool isFavourited)
{
    return named(mapImageSelectedName(type, isFavourited));
}

QString LumraUIImage::TransportType::mapImageName(model::OffStreetParking state)
{
    using S = model::OffStreetParking;
    switch (state) {
    case S::rate:
        return QStringLiteral("icn-parking-pin_price_active");
    case S::rateAndVacancies:
        return QStringLiteral("POI_Map_Icon_Off_Street_Bays");
    case S::notprovided:
        return QStringLiteral("icn-parking-pin_P_active");
    case S::closed:
        return QStringLiteral("icn-parking-pin_closed_active");
    }
    return {};
}

QString LumraUIImage::TransportType::mapImageSelectedName(model::OffStreetParking state)
{
    using S = model::OffStreetParking;
    switch (state) {
    case S::rate:
        return QStringLiteral("icn-parking-pin_price_selected");
    case S::rateAndVacancies:
        return QStringLiteral("POI_Map_Icon_Off_Street_Bays");
    case S::notprovided:
        return QStringLiteral("icn-parking-pin_P_selected");
    case S::closed:
        return QStringLiteral("icn-parking-pin_closed_selected");
    }
    return {};
}

QImage LumraUIImage::TransportType::mapImage(model::OffStreetParking state)
{
    return named(mapImageName(state));
}

QImage LumraUIImage::TransportType::mapImageSelected(model::OffStreetParking state)
{
    return named(mapImageSelectedName(state));
}

QString LumraUIImage::TransportType::mapImageSelectedName(model::OnStreetParking state)
{
    using S = model::OnStreetParking;
    switch (state) {
    case S::availabilityLikely:
        return QStringLiteral("icn-parking-pin_meter_selected_green");
    case S::busy:
        return QStringLiteral("icn-parking-pin_meter_selected_red");
    case S::notprovidedOnStreet:
        return QStringLiteral("icn-parking-pin_meter_selected");
    }
    return {};
}

QImage LumraUIImage::TransportType::mapImageSelected(model::OnStreetParking state)
{
    return named(mapImageSelectedName(state));
}

QString LumraUIImage::ParkingLegend::iconName(model::OnStreetParking state)
{
    using S = model::OnStreetParking;
    switch (state) {
    case S::availabilityLikely:
        return QStringLiteral("icn-parking-pin_meter_green");
    case S::busy:
        return QStringLiteral("icn-parking-pin_meter_red");
    case S::notprovidedOnStreet:
        return QStringLiteral("icn-parking-pin_meter_active");
    }
    return {};
}

QImage LumraUIImage::ParkingLegend::icon(model::OnStreetParking state)
{
    return named(iconName(state));
}

void LumraUIImage::resetCacheForTesting()
{
    auto& c = cache();
    QMutexLocker lock(&c.mutex);
    c.images.clear();
}

} // namespace kit
