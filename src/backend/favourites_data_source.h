#pragma once

#include "model/favouritable.h"

#include "backend/backend_error.h"
#include "rx/completion.h"
#include "rx/publisher.h"
#include <QByteArray>
#include <QList>

namespace backend {

// The favourites as one read of them found them, with the entity tag that read carried (empty when the
// backend gave none).
struct TaggedFavourites {
    QList<model::Favouritable> favourites;
    QByteArray entityTag;
};

// The signed-in user's favourites, fetched and saved whole.
class FavouritesDataSource {
public:
    virtual ~FavouritesDataSource() = default;
    virtual rx::Publisher<QList<model::Favouritable>, BackendError> fetchFavourites() = 0;
    virtual rx::Publisher<rx::Unit, BackendError>
    saveFavourites(const QList<model::Favouritable>& favourites) = 0;

    // A read that also gives the list's entity tag; a backend that gives none reads as untagged.
    virtual rx::Publisher<TaggedFavourites, BackendError> fetchTaggedFavourites()
    {
        return fetchFavourites().map([](const QList<model::Favouritable>& list) {
            return TaggedFavourites{list, {}};
        });
    }
    // Saves only while the list on the backend still has this tag (an empty tag: whatever it holds); a
    // backend that holds another refuses with status 412. Gives the saved list's tag, if any.
    virtual rx::Publisher<QByteArray, BackendError>
    saveFavouritesIfMatch(const QList<model::Favouritable>& favourites, const QByteArray& entityTag)
    {
        Q_UNUSED(entityTag);
        return saveFavourites(favourites).map([](const rx::Unit&) { return QByteArray(); });
    }
    // Saves only where the backend holds no list at all; one that holds a list refuses with status 412.
    // Gives the saved list's tag, if any. A backend without preconditions saves whatever it holds.
    virtual rx::Publisher<QByteArray, BackendError>
    saveFavouritesIfNoneExists(const QList<model::Favouritable>& favourites)
    {
        return saveFavouritesIfMatch(favourites, {});
    }
};

} // namespace backend
