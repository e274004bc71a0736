#pragma once

#include "model/favouritable.h"

#include "backend/backend_error.h"
#include "rx/completion.h"
#include "rx/publisher.h"
#include <QList>

namespace backend {

// The signed-in user's favourites, fetched and saved whole.
class FavouritesDataSource {
public:
    virtual ~FavouritesDataSource() = default;
    virtual rx::Publisher<QList<model::Favouritable>, BackendError> fetchFavourites() = 0;
    virtual rx::Publisher<rx::Unit, BackendError>
    saveFavourites(const QList<model::Favouritable>& favourites) = 0;
};

} // namespace backend
