/*
 * Builds the marker for one end of a journey from a search result, picking its picture by the end
 * and, for the destination, by whether the result's id is among the favourites. The factory places
 * the marker at the result's coordinates, then sets the picture and its registered name together
 * on the annotation inside it. A start marker never consults the favourites.
 */
#include "map/journey_route_annotation.h"

#include "kit/lumra_ui_image.h"
#include "map/pin_image_for_favourite_type.h"

namespace map {

JourneyRouteAnnotation::JourneyRouteAnnotation(mapkit::LatLng coordinate, PointType type)
    : BasePointAnnotation(std::nullopt, coordinate)
    , m_type(type)
{
}

QString JourneyRouteAnnotation::rawValue(PointType type)
{
    return type == PointType::from ? QStringLiteral("from") : QStringLiteral("to");
}

std::shared_ptr<JourneyRouteAnnotation>
JourneyRouteAnnotation::create(const std::shared_ptr<const model::LocationSearchResult>& result,
                               PointType type, const QString& userInterfaceStyleIdentifier,
                               const FavouritesSource& favourites)
{
    if (!result)
        return nullptr;
    const model::Geometry geometry = result->geometry();
    auto marker =
        std::make_shared<JourneyRouteAnnotation>(mapkit::LatLng{geometry.latitude, geometry.longitude}, type);
    mapkit::PointAnnotation& annotation = marker->pointAnnotation();
    if (type == PointType::from) {
        // The appearance suffix is part of the name, so each appearance registers its own picture:
        // "_dark" gives "from_dark".
        annotation.setImage(kit::LumraUIImage::named(QStringLiteral("Journey_From_Map_Icon")),
                            QStringLiteral("from") + userInterfaceStyleIdentifier);
        return marker;
    }

    const QString id = result->id();
    // Stops are searched only when no place matched, so an id found in both lists gets the place's
    // pin. The first match in list order wins.
    std::optional<FavouritePlace> place;
    for (const FavouritePlace& p : favourites.favouriteItems()) {
        if (p.id == id) {
            place = p;
            break;
        }
    }
    std::optional<model::PointOfInterestType> stop;
    if (!place) {
        for (const model::PointOfInterest& poi : favourites.favouritePOIItems()) {
            if (poi.id == id) {
                stop = poi.type;
                break;
            }
        }
    }
    if (place) {
        const auto picture = pinImageForFavouriteType(place->type);
        annotation.setImage(picture.image, picture.name);
    } else if (stop) {
        annotation.setImage(kit::LumraUIImage::TransportType::mapImageSelected(*stop, true),
                            model::rawValue(*stop) + QStringLiteral("_selected_favourited"));
    } else {
        annotation.setImage(kit::LumraUIImage::Journey::destination_icon(),
                            QStringLiteral("SearchDestinationResultAnnotationIndentifier"));
    }
    // Start markers have already returned, so they keep the anchor they were built with.
    annotation.iconAnchor = mapkit::IconAnchor::Bottom;
    return marker;
}

} // namespace map
