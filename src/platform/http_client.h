#pragma once

#include "platform/http_request.h"
#include "platform/http_response.h"
#include "platform/url_error.h"
#include "rx/cancellable.h"

#include <functional>
#include <variant>

namespace platform {

// An HTTP answer (any status), or the transport failure that kept it from coming.
using HttpResult = std::variant<HttpResponse, UrlError>;

// Sends requests. Each send delivers exactly one result on a later turn of the main loop, unless it
// is cancelled first: cancelling (or dropping the handle) aborts the request and delivers nothing.
class HttpClient {
public:
    using Callback = std::function<void(HttpResult)>;

    virtual ~HttpClient() = default;
    [[nodiscard]] virtual rx::Cancellable send(const HttpRequest& request, Callback callback) = 0;
};

} // namespace platform
