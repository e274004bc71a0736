#pragma once

#include <QByteArrayView>

#include <string>

namespace model::json {

// simdjson refuses numbers beyond 64-bit integers and beyond the double range. Rewrites such tokens
// (outside strings) into out so that they parse: a long integer gains ".0" and becomes a double, a
// value beyond the double range saturates, one too small for it reads as zero. Returns false when
// there was nothing to rewrite.
bool rewriteOutOfRangeNumbers(QByteArrayView bytes, std::string& out);

} // namespace model::json
