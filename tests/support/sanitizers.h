#pragma once

namespace testsupport {

// Whether this program was built with the address sanitizer, whose shadow memory, quarantine and slower
// code change what a measurement of memory or time means.
inline constexpr bool underAddressSanitizer()
{
#if defined(__SANITIZE_ADDRESS__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

} // namespace testsupport
