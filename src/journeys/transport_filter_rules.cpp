/*
 * Works out the chip selection after a tap, as a new list made from a copy of the old one.
 */
#include "journeys/transport_filter_rules.h"

namespace journeys {

using model::JourneyTransportType;

QList<JourneyTransportType> TransportFilterRules::offered()
{
    return {JourneyTransportType::all, JourneyTransportType::publicTransport, JourneyTransportType::cycle,
            JourneyTransportType::drive, JourneyTransportType::walk};
}

namespace {

qsizetype indexOf(const QList<JourneyTransportType>& selection, JourneyTransportType mode)
{
    // Compares raw values, and gives -1 when the mode is not there.
    const QString raw = model::rawValue(mode);
    for (qsizetype i = 0; i < selection.size(); ++i) {
        if (model::rawValue(selection[i]) == raw)
            return i;
    }
    return -1;
}

} // namespace

bool TransportFilterRules::contains(const QList<JourneyTransportType>& selection, JourneyTransportType mode)
{
    return indexOf(selection, mode) >= 0;
}

QList<JourneyTransportType> TransportFilterRules::tapped(QList<JourneyTransportType> selection,
                                                         JourneyTransportType mode)
{
    // Tapping "all" clears the other modes and never switches itself off.
    if (mode == JourneyTransportType::all)
        return {JourneyTransportType::all};
    if (const qsizetype at = indexOf(selection, mode); at >= 0)
        selection.removeAt(at);
    else
        selection.append(mode);
    // Switching off the last mode falls back to "all": {cycle} tapped on cycle empties, then
    // becomes {all}.
    if (selection.isEmpty())
        return {JourneyTransportType::all};
    // A mode added beside "all" pushes it out: {all} tapped on cycle becomes {all, cycle}, then
    // {cycle}.
    if (selection.size() >= 2) {
        if (const qsizetype at = indexOf(selection, JourneyTransportType::all); at >= 0)
            selection.removeAt(at);
    }
    return selection;
}

} // namespace journeys
