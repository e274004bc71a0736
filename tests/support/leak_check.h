#pragma once

class QQuickWindow;

namespace testsupport {

// Lets the scene graph free the textures of images it no longer draws: it does so only on a frame, so
// without one the images Qt caches past their window stay allocated to the end of the process.
void releaseUnusedTextures(QQuickWindow& window);

// At the end of a test process built with the address sanitizer: lets go of what Qt keeps for a later
// event or frame, which the leak check at exit would report. Does nothing in other builds.
void settleForLeakCheck();

} // namespace testsupport
