#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"
#include "map/point_of_interest_annotation.h"

#include <functional>

namespace stops {

// The stop card: it opens over a selected stop marker, on the routes its favourite departures follow,
// and clears the marker when closed.
class StopCardFlow : public cards::CardFlow {
public:
    // Its card closes the dropped pin's and the car park's.
    static cards::CardFamily family();

    explicit StopCardFlow(const Shared& shared);

    QList<Rule> rules() override;

private:
    void setupSelectedPointOfInterestSubscribers();
    // See cards::CardPresentationStateCoordinator::pointOfInterestDetailsRetryAction.
    std::function<void()> pointOfInterestDetailsRetryAction() const;
    void presentPointOfInterestDetailsCard(const map::PointOfInterestAnnotationPtr& annotation);
    void pointOfInterestDetailsCardClosed();
};

} // namespace stops
