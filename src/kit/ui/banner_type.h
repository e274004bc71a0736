#pragma once

namespace kit::Banner {

// Which button the banner shows: refresh (retry) or close.
enum class BannerType { retry, close };

} // namespace kit::Banner
