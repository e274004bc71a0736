#pragma once

namespace map {

// The progress of the last region query.
enum class LoadingState { loading, loaded, error };

} // namespace map
