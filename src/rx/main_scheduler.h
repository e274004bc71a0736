#pragma once

namespace rx {

// Whether a main scheduler is installed: code that also runs outside the app (fuzzers, tools) asks
// before it posts.
bool hasMainScheduler();

} // namespace rx
