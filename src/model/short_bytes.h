#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace model::bytes {

template <class Word>
inline Word load(const char* p)
{
    Word w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// Member names and route texts are short: a few overlapping word loads, all within the n bytes of each
// side, beat both a byte loop and a call to memcmp.
Q_ALWAYS_INLINE bool same(const char* a, const char* b, size_t n)
{
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8) {
            if (load<uint64_t>(a + i) != load<uint64_t>(b + i))
                return false;
        }
        return load<uint64_t>(a + n - 8) == load<uint64_t>(b + n - 8);
    }
    if (n >= 4)
        return load<uint32_t>(a) == load<uint32_t>(b) && load<uint32_t>(a + n - 4) == load<uint32_t>(b + n - 4);
    if (n >= 2)
        return load<uint16_t>(a) == load<uint16_t>(b) && load<uint16_t>(a + n - 2) == load<uint16_t>(b + n - 2);
    return n == 0 || a[0] == b[0];
}

} // namespace model::bytes
