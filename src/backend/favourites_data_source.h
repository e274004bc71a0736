#pragma once

#include "model/favouritable.h"

#include "backend/backend_error.h"
#include "rx/publisher.h"
#include <QByteArray>
#include <QList>

namespace backend {

// The signed-in user's favourites, fetched raw and saved whole.
class FavouritesDataSource {
public:
    virtual ~FavouritesDataSource() = default;
    virtual rx::Publisher<QByteArray, BackendError> fetchFavourites() = 0;
    virtual rx::Publisher<QByteArray, BackendError>
    saveFavourites(const QList<model::Favouritable>& favourites) = 0;
};

} // namespace backend
