#pragma once

#include "model/location_search_result.h"
#include "model/point_of_interest.h"

#include <memory>
#include <variant>

namespace cards {

// Where the map screen's favourite editor keeps what the user saves or deletes: the user's favourites.
// The favourites store implements it.
class FavouriteEditorStore {
public:
    using LocationSearchResultPtr = std::shared_ptr<const model::LocationSearchResult>;
    // What the editor hands back: a place (a favourite place among them) or a stop; empty for anything
    // else, which the screen only closes the editor for.
    using Item = std::variant<std::monostate, LocationSearchResultPtr, model::PointOfInterest>;

    virtual ~FavouriteEditorStore() = default;

    virtual void saveFavourite(const Item& item) = 0;
    virtual void deleteFavourite(const Item& item) = 0;
};

} // namespace cards
