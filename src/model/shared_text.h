#pragma once

#include <QString>

#include <string_view>

namespace model::json {

// A short text that repeats across answers (names of kinds, suburbs, times of day): equal texts share
// one copy of their characters, kept for good; a longer text is converted each time.
QString sharedText(std::string_view text);

} // namespace model::json
