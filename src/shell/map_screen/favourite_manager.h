#pragma once

#include <QObject>

namespace shell {

// The one shared favourites store, in the form the root needs while the map screen is empty.
class FavouriteManager : public QObject {
    Q_OBJECT

public:
    explicit FavouriteManager(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

    // Made on first use; lives until the process ends.
    static FavouriteManager& defaultStore()
    {
        static auto* store = new FavouriteManager;
        return *store;
    }
};

} // namespace shell
