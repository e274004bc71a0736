#pragma once

class QQuickWindow;

namespace app {

// With LUMRA_PRINT_FIRST_MAP_FRAME set, prints one line once the window has shown a frame with the
// map in it: "first map frame <ms> ms", the time since the process started. Start-up measurements
// read it from outside; without the variable it does nothing.
void printFirstMapFrameWhenAsked(QQuickWindow* window);

} // namespace app
