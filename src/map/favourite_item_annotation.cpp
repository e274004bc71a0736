/*
 * Turns a saved favourite place into a map marker. create copies the place's fields one by one and
 * sets the kind last through setFavType, the one step that also chooses a picture and hands it to
 * the underlying point annotation.
 */
#include "map/favourite_item_annotation.h"

#include "kit/localized_string.h"
#include "kit/lumra_ui_image.h"

namespace map {

FavouriteItemAnnotation::FavouriteItemAnnotation(mapkit::LatLng point)
    : BasePointAnnotation(std::nullopt, point)
{
}

std::shared_ptr<FavouriteItemAnnotation> FavouriteItemAnnotation::create(const FavouritePlace& favourite)
{
    auto marker = std::make_shared<FavouriteItemAnnotation>(mapkit::LatLng{favourite.lat, favourite.lng});
    marker->setPointId(favourite.id);
    marker->setName(favourite.name);
    // A missing address becomes an empty string, so address() cannot tell the two apart.
    marker->setAddress(favourite.address.value_or(QString()));
    marker->setLocationType(model::LocationType::location);
    marker->setFavourited(true);
    // Must not be replaced by a plain field write: the constructor leaves the marker without a
    // picture.
    marker->setFavType(favourite.type);
    return marker;
}

void FavouriteItemAnnotation::setFavType(FavouriteType value)
{
    m_favType = value;
    using Pins = kit::LumraUIImage::Map::Favourite;
    using Titles = kit::LocalizedString::Favourite;
    QImage picture;
    QString title;
    switch (value) {
    case FavouriteType::home:
        picture = Pins::fav_pin_home_ic();
        title = Titles::fav_type_home();
        break;
    case FavouriteType::work:
        picture = Pins::fav_pin_work_ic();
        title = Titles::fav_type_work();
        break;
    case FavouriteType::education:
        picture = Pins::fav_pin_school_ic();
        title = Titles::fav_type_school();
        break;
    case FavouriteType::other:
    case FavouriteType::public_transport:
        picture = Pins::fav_pin_custom_address_ic();
        title = Titles::fav_type_other_address();
        break;
    }
    // The name ends in the displayed title, not in the kind's raw value, so a changed title text
    // changes the image name too.
    pointAnnotation().setImage(picture, QStringLiteral("FavouriteItemAnnotationIndentifier_") + title);
}

} // namespace map
