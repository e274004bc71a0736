/*
 * Builds a favourite's pin and picks its picture from two fields, m_favourited and m_favType.
 * Their setters only store, so updateAnotationImage has to follow them.
 */
#include "map/favourite_pin_on_map_annotation.h"

#include "kit/lumra_ui_image.h"
#include "map/pin_image_for_favourite_type.h"

namespace map {

std::shared_ptr<FavouritePinOnMapAnnotation>
FavouritePinOnMapAnnotation::create(const FavouritePlace& favourite, bool unFavourited)
{
    auto pin = std::make_shared<FavouritePinOnMapAnnotation>(mapkit::LatLng{favourite.lat, favourite.lng});
    pin->setPointId(favourite.id);
    pin->setName(favourite.name);
    pin->setAddress(favourite.address.value_or(QString()));
    pin->setLocationType(model::LocationType::location);
    pin->setFavourited(!unFavourited);
    pin->updateAnotationImage();
    pin->setFavType(favourite.type);
    // Chosen again now that the kind is known; otherwise a favourited pin would keep the picture
    // of the default kind, other.
    pin->updateAnotationImage();
    return pin;
}

void FavouritePinOnMapAnnotation::updateAnotationImage()
{
    if (!m_favourited) {
        pointAnnotation().setImage(kit::LumraUIImage::Map::FindingOnMap::pin_on_map(),
                                   model::rawValue(locationType()));
        return;
    }
    const auto picture = pinImageForFavouriteType(m_favType);
    pointAnnotation().setImage(picture.image, picture.name);
}

void FavouritePinOnMapAnnotation::locationTypeDidChange()
{
    // A favourite's picture does not depend on the location type, so the location type's picture
    // is for former favourites only.
    if (m_favourited) {
        updateAnotationImage();
        return;
    }
    setPictureForLocationType();
}

} // namespace map
