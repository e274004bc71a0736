#pragma once

#include <QString>

namespace cards {

// The favourite buttons of the map screen's cards, as the cards of the layers below the favourites
// reach them: each opens the favourite editor once a user is signed in. The favourite-edit flow
// implements them.
class CardFavouriteActions {
public:
    virtual ~CardFavouriteActions() = default;

    // The stop card's and the dropped-pin card's buttons, and the chosen place's.
    virtual void favouriteStop() = 0;
    virtual void favouriteDroppedPin() = 0;
    virtual void favouriteChosenPlace() = 0;
    // One of the user's favourite places has this id.
    virtual bool isFavouritePlace(const QString& id) const = 0;
};

} // namespace cards
