/*
 * Chooses a drawing name from a kind or state and has ImageAsset draw it. Each image method passes
 * the result of its matching name method to named(), so a changed name changes both. The map and
 * legend methods bypass kept(), which serves the generated members and must stay declared before
 * their include. The name strings are lookup keys for the drawings, so their uneven spelling has
 * to match the drawings exactly.
 */
#include "kit/lumra_ui_image.h"

#include "kit/image_asset.h"
#include "kit/lumra_static_content.h"

#include <QHash>

namespace kit {

namespace {

// The helpers of the generated members: a drawing kept from its first read (drawing an SVG is
// what costs; a name always draws the same), and the drawing an edition shows.
QImage kept(const QString& name)
{
    // Entries are not removed, so memory grows with the number of different names asked for, not
    // with the number of calls.
    static QHash<QString, QImage> drawings;
    auto it = drawings.constFind(name);
    // An empty image is stored like any other, so a missing drawing is not tried again until the
    // process restarts.
    if (it == drawings.cend())
        it = drawings.insert(name, LumraUIImage::named(name));
    return *it;
}

QString forEdition(const QString& name, const QString& veskName)
{
    // An unrecognised edition counts as not "vesk" and gets the plain name.
    return LumraStaticContent::isVESKAFlavour() ? veskName : name;
}

QString favourited(const char* base, bool isFavourited)
{
    // The suffix goes last, after any "_Selected": "POI_Map_Icon_Tram_Selected" becomes
    // "POI_Map_Icon_Tram_Selected_Favourited" when the stop is a favourite and stays as it is
    // otherwise.
    return QString::fromLatin1(base) + (isFavourited ? QStringLiteral("_Favourited") : QString());
}

} // namespace

#include "kit/generated/lumra_ui_image.inc"

QImage LumraUIImage::named(const QString& name)
{
    return ImageAsset::named(name).image(scale);
}

QString LumraUIImage::TransportType::mapImageName(model::PointOfInterestType type, bool isFavourited)
{
    using T = model::PointOfInterestType;
    // There is no default label, so the compiler can warn about a kind that has no marker; a value
    // outside the enumerators falls through to an empty name.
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
        // The night bus and regional train names do not follow the "POI_Map_Icon_" pattern of the
        // others, so a name cannot be worked out from the kind.
        return favourited("POI_Map_Night_Bus", isFavourited);
    case T::vline_station:
        return favourited("POI_Map_IconRegional_Train", isFavourited);
    }
    return {};
}

QString LumraUIImage::TransportType::mapImageSelectedName(model::PointOfInterestType type, bool isFavourited)
{
    using T = model::PointOfInterestType;
    // Keep these cases in step with mapImageName(): a kind added to only one of them would lose
    // its marker when the selection changes.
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
    // Off-street pins have no favourite variant, so the state alone decides the name.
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
        // The same name as in mapImageName(): this state has one drawing for both the selected and
        // the unselected pin.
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
    // Selected on-street pins are green when a space is likely, red when busy and without a colour
    // suffix when nothing is known. The unselected counterparts come from
    // ParkingLegend::iconName().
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
    // The colours must agree with the selected on-street pins, or the legend would explain the map
    // wrongly: busy, for example, is "meter_red" here and "meter_selected_red" there.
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

} // namespace kit
