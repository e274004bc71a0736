#pragma once

#include "cards/card_flow.h"
#include "map/point_of_interest_annotation.h"

#include <functional>

namespace cards {

// The stop card: it opens over a selected stop marker, on the routes its favourite departures follow,
// and clears the marker when closed.
class StopCardFlow : public CardFlow {
public:
    explicit StopCardFlow(const Shared& shared)
        : CardFlow(shared)
    {
    }

    void setupSelectedPointOfInterestSubscribers();
    // See CardPresentationStateCoordinator::pointOfInterestDetailsRetryAction.
    std::function<void()> pointOfInterestDetailsRetryAction() const;

private:
    void presentPointOfInterestDetailsCard(const map::PointOfInterestAnnotationPtr& annotation);
    void pointOfInterestDetailsCardClosed();
};

} // namespace cards
