/*
 * Gives a dropped pin a picture that follows its location type. A type change is stored first and
 * then passed through a virtual hook, whose base version picks the picture again, so a subclass
 * can react differently.
 */
#include "map/pin_on_map_annotation.h"

#include "kit/lumra_ui_image.h"
#include "model/number_text.h"

namespace map {

PinOnMapAnnotation::PinOnMapAnnotation(mapkit::LatLng point)
    : BasePointAnnotation(std::nullopt, point)
{
    pointAnnotation().iconAnchor = mapkit::IconAnchor::Bottom;
    pointAnnotation().setImage(kit::LumraUIImage::Map::FindingOnMap::pin_on_map(),
                               model::rawValue(m_locationType));
}

void PinOnMapAnnotation::setLocationType(model::LocationType type)
{
    // The hook takes no argument and the picture is chosen from this member, so the assignment has
    // to come first.
    m_locationType = type;
    locationTypeDidChange();
}

void PinOnMapAnnotation::locationTypeDidChange()
{
    setPictureForLocationType();
}

void PinOnMapAnnotation::setPictureForLocationType()
{
    const bool isStation =
        m_locationType == model::LocationType::station || m_locationType == model::LocationType::transit_hub;
    const QImage picture = isStation ? kit::LumraUIImage::TransportType::mapImageSelected(
                                           model::PointOfInterestType::train_station, false)
                                     : kit::LumraUIImage::Map::FindingOnMap::pin_on_map();
    // A station and a transit hub share one picture but register it under different names.
    pointAnnotation().setImage(picture, model::rawValue(m_locationType));
}

QString PinOnMapAnnotation::reuseIdentifier() const
{
    // Without an id the text follows the point, so moving the pin changes its identifier and two
    // pins at one position share it.
    if (!m_pointId.isEmpty())
        return m_pointId;
    const mapkit::LatLng& p = pointAnnotation().point;
    return model::NumberText::shortest(p.latitude) + QLatin1Char(',') +
           model::NumberText::shortest(p.longitude);
}

} // namespace map
