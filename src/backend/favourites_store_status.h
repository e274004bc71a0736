#pragma once

namespace backend {

// The sync state of the favourites store.
enum class FavouritesStoreStatus { fetchingData, hasFetchingError, savingFavourites, hasSavingError, idle };

} // namespace backend
