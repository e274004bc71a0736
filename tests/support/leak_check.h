#pragma once

namespace testsupport {

// At the end of a test process built with the address sanitizer: lets go of what Qt keeps for a later
// event or frame, which the leak check at exit would report. Does nothing in other builds.
void settleForLeakCheck();

} // namespace testsupport
