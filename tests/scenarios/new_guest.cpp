/*
 * Chains the steps with &&, so each page must be seen before it is swiped or tapped, and a failed
 * step skips the rest.
 */
#include "new_guest.h"

#include "scenario.h"

namespace scenarios {

bool continueAsNewGuest(Scenario& s)
{
    return s.see("walkthrough", "page-0") && s.swipe("swipe to the second page", "page-view-pager", -200) &&
           s.see("second page", "page-1") && s.swipe("swipe to the third page", "page-view-pager", -200) &&
           s.see("third page", "page-2") && s.tap("done", "page-view-button") &&
           s.tap("continue as guest", "continue-as-guest-button");
}

} // namespace scenarios
