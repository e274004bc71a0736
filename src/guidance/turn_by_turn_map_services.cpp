/*
 * Stores the maker callable, which make() runs afresh on every call.
 */
#include "guidance/turn_by_turn_map_services.h"

namespace guidance {

TurnByTurnMapServices::TurnByTurnMapServices(Maker maker, QObject* parent)
    : QObject(parent)
    , m_maker(std::move(maker))
{
}

} // namespace guidance
