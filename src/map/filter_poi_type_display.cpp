/*
 * Gives a filter kind its chip title and icon. Both switches name every kind and have no default,
 * so a compiler can warn when a new kind is not handled.
 */
#include "map/filter_poi_type_display.h"

#include "kit/localized_string.h"
#include "kit/lumra_image.h"

namespace map {

QString filterTitle(FilterPOIType type)
{
    using Titles = kit::LocalizedString::Map::FilterPOI;
    switch (type) {
    case FilterPOIType::none:
        return {};
    case FilterPOIType::cycling:
        return Titles::cycling();
    case FilterPOIType::parking:
        return Titles::parking();
    case FilterPOIType::petrol:
        return Titles::petrol();
    case FilterPOIType::public_transport:
        return Titles::public_transport();
    }
    // Reached only by a value that is no enumerator.
    return {};
}

std::optional<kit::ImageAsset> filterIcon(FilterPOIType type)
{
    using Pills = kit::LumraImage::MapFilterPills;
    switch (type) {
    case FilterPOIType::cycling:
        return Pills::cyling();
    case FilterPOIType::parking:
        return Pills::parking();
    case FilterPOIType::public_transport:
        return Pills::public_transport();
    // petrol has a title but no icon, so callers must be ready for nullopt.
    case FilterPOIType::none:
    case FilterPOIType::petrol:
        break;
    }
    return std::nullopt;
}

} // namespace map
