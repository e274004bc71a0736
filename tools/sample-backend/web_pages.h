#pragma once

#include "http_reply.h"

#include <QString>
#include <optional>

namespace sample {

// The outside web pages the app shows in its web-page sheet (terms of use, privacy notice, frequently
// asked questions), as short sample pages under "/pages", so that a build run against this server
// shows them offline. The paths mirror the information list's addresses.
class WebPages {
public:
    static constexpr const char* prefix = "/pages";

    // The page at the path, or nothing when no page lies there.
    static std::optional<HttpReply> page(const QString& path);
};

} // namespace sample
