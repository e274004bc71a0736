#pragma once

#include "model/favouritable.h"

#include <QList>
#include <QString>

namespace favourites {

// Joins this device's favourites with the backend's, both changed since the list last read: what was
// added on either side is kept, what was removed on one side and left alone on the other goes, and where
// both sides hold an entry this device's change wins over the backend's.
class FavouritesMerge {
public:
    // One entry of the joined list: this device's entry at `index`, or the backend's.
    struct Pick {
        bool local = true;
        qsizetype index = 0;
        friend bool operator==(const Pick&, const Pick&) = default;
    };

    // The joined list: this device's entries in their order, then those added on the backend in its
    // order. An entry is known by its stop id, by its kind for a home, work or education, by its kind
    // and position for any other place, and by all of it for an entry the app does not read.
    static QList<Pick> merge(const QList<model::Favouritable>& base, const QList<model::Favouritable>& local,
                             const QList<model::Favouritable>& remote);

    // Whether the joined list is this device's list as it stands.
    static bool isLocalAsItStands(const QList<Pick>& picks, qsizetype localCount);

    static QString key(const model::Favouritable& favourite);
};

} // namespace favourites
