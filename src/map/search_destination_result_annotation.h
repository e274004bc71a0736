#pragma once

#include "map/base_point_annotation.h"
#include "model/location_search_result.h"

#include <memory>

namespace map {

// The marker of a chosen place: the destination pin ("SearchDestinationResultAnnotationIndentifier")
// standing on its bottom tip.
class SearchDestinationResultAnnotation : public BasePointAnnotation {
public:
    // Nothing without a result.
    static std::shared_ptr<SearchDestinationResultAnnotation>
    create(const std::shared_ptr<const model::LocationSearchResult>& result);

    // Use create(); public for std::make_shared.
    explicit SearchDestinationResultAnnotation(mapkit::LatLng coordinate);
};

} // namespace map
