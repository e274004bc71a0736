/*
 * Builds the destination marker from a search result, copying its latitude and longitude into a
 * point annotation with a fixed icon.
 */
#include "map/search_destination_result_annotation.h"

#include "kit/lumra_ui_image.h"

namespace map {

SearchDestinationResultAnnotation::SearchDestinationResultAnnotation(mapkit::LatLng coordinate)
    : BasePointAnnotation(std::nullopt, coordinate)
{
    pointAnnotation().setImage(kit::LumraUIImage::Journey::destination_icon(),
                               QStringLiteral("SearchDestinationResultAnnotationIndentifier"));
    // The image's bottom edge sits on the coordinate, so the pin points at the place instead of
    // covering it.
    pointAnnotation().iconAnchor = mapkit::IconAnchor::Bottom;
}

std::shared_ptr<SearchDestinationResultAnnotation>
SearchDestinationResultAnnotation::create(const std::shared_ptr<const model::LocationSearchResult>& result)
{
    // The result is dereferenced next, so a null one has to end here.
    if (!result)
        return nullptr;
    const model::Geometry geometry = result->geometry();
    return std::make_shared<SearchDestinationResultAnnotation>(
        mapkit::LatLng{geometry.latitude, geometry.longitude});
}

} // namespace map
