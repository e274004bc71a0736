#pragma once

#include "cards/card_flow.h"
#include "model/user.h"

#include <optional>

namespace cards {

// The signed-in user's favourites on the map: fetched at sign-in, dropped at sign-out, and the
// favourite action that waited for a sign-in resumed once it succeeds.
class FavouritesSessionFlow : public CardFlow {
public:
    explicit FavouritesSessionFlow(const Shared& shared)
        : CardFlow(shared)
    {
    }

    void setupFavouriteDataBasedOnUserInfoSubscriber();
    // See the coordinator's members of the same names.
    void continueHandleFavouriteItemAction();
    void continueHandleFavouriteSeachItemAction();

private:
    void userChanged(const std::optional<model::User>& user);
    void refreshStopMarks();
    void signInSucceeded();
    void signInAbandoned();
};

} // namespace cards
