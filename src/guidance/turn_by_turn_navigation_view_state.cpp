/*
 * Constructs the guidance screen's state, with the parent passed on to QObject.
 */
#include "guidance/turn_by_turn_navigation_view_state.h"

namespace guidance {

TurnByTurnNavigationViewState::TurnByTurnNavigationViewState(QObject* parent)
    : QObject(parent)
{
}

} // namespace guidance
