#pragma once

#include "cards/card_family.h"
#include "cards/card_flow.h"
#include "map/point_of_interest_annotation.h"
#include "stops/selected_stop.h"

#include <functional>
#include <memory>

namespace stops {

// The stop card: it opens over a selected stop marker, on the routes its favourite departures follow,
// and clears the marker when closed. The selected marker is the family's own: its flow hands it to the
// map as it is made and offers it to the other families through the coordinator's steps.
class StopCardFlow : public cards::CardFlow {
public:
    // Its card closes the dropped pin's and the car park's. The selection is made with it unless one is
    // given (one the map was shown before the cards came).
    static cards::CardFamily family(std::shared_ptr<SelectedStop> selection = nullptr);

    StopCardFlow(const Shared& shared, std::shared_ptr<SelectedStop> selection);

    QList<Rule> rules() override;

private:
    void setupSelectedPointOfInterestSubscribers();
    // See cards::CardPresentationStateCoordinator::pointOfInterestDetailsRetryAction.
    std::function<void()> pointOfInterestDetailsRetryAction() const;
    void presentPointOfInterestDetailsCard(const map::PointOfInterestAnnotationPtr& annotation);
    void pointOfInterestDetailsCardClosed();

    const std::shared_ptr<SelectedStop> m_selection;
};

} // namespace stops
