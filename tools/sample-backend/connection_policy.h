#pragma once

#include "api_request.h"
#include "http_reply.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace sample {

// What every connection of the server is held to; see BackendOptions for the values.
struct ConnectionPolicy {
    qint64 maxHeadBytes = 32 * 1024;
    qint64 maxBodyBytes = 0;
    // Request bodies the HTTP server holds at once, over all connections: it keeps each until the
    // next request on its connection, or until the connection closes.
    qint64 maxBodyBytesHeld = 0;
    std::shared_ptr<qint64> bodyBytesHeld = std::make_shared<qint64>(0);
    int idleTimeoutMs = 0;
    // What a request is refused with before its body is read; nothing lets it go on.
    std::function<std::optional<HttpReply>(const ApiRequest& head)> screen;
    std::function<void(const QString& line)> log;
};

} // namespace sample
