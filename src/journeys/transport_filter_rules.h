#pragma once

#include "model/journey_transport_type.h"

#include <QList>

namespace journeys {

// The ordered selection of transport modes the planner's chips edit. It is never empty, "all" stands
// only alone, no mode twice, and the other modes keep the order in which they were switched on.
class TransportFilterRules {
public:
    TransportFilterRules() = delete;

    // The chips, in the order shown: all, public transport, cycling, driving, walking.
    static QList<model::JourneyTransportType> offered();
    // Modes are the same when their raw values are.
    static bool contains(const QList<model::JourneyTransportType>& selection,
                         model::JourneyTransportType mode);
    // The selection after a tap on the mode's chip.
    static QList<model::JourneyTransportType> tapped(QList<model::JourneyTransportType> selection,
                                                     model::JourneyTransportType mode);
};

} // namespace journeys
