#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"
#include "model/user.h"

#include <optional>

namespace favourites {

// The signed-in user's favourites on the map: fetched at sign-in, dropped at sign-out, and the
// favourite action that waited for a sign-in resumed once it succeeds.
class FavouritesSessionFlow : public cards::CardFlow {
public:
    static cards::CardFamily family();

    explicit FavouritesSessionFlow(const Shared& shared);

    QList<Rule> rules() override;

private:
    void setupFavouriteDataBasedOnUserInfoSubscriber();
    // See the coordinator's members of the same names.
    void continueHandleFavouriteItemAction();
    void continueHandleFavouriteSeachItemAction();
    void userChanged(const std::optional<model::User>& user);
    void refreshStopMarks();
    void signInSucceeded();
    void signInAbandoned();
};

} // namespace favourites
