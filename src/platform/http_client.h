#pragma once

#include "platform/http_request.h"
#include "platform/http_response.h"
#include "platform/url_error.h"
#include "rx/cancellable.h"

#include <QtGlobal>

#include <functional>
#include <variant>

namespace platform {

// An HTTP answer (any status), or the transport failure that kept it from coming.
using HttpResult = std::variant<HttpResponse, UrlError>;

// Sends requests. Each send delivers exactly one result on a later turn of the main loop, unless it
// is cancelled first: cancelling (or dropping the handle) aborts the request and delivers nothing. An
// answer whose body would pass the client's limit fails with UrlError::DataLengthExceedsMaximum.
class HttpClient {
public:
    using Callback = std::function<void(HttpResult)>;

    // The largest answer body taken by default. The largest answer the app reads is the points of
    // interest of a map view, about 450 bytes a stop (the sample city's 200 stops over its whole extent
    // come to 90 kB): 8 MB holds some 18,000 stops, more than any view shows. Anything larger is a fault
    // or an attack that must not take the app's memory.
    static constexpr qint64 maxBodyBytes = 8 * 1024 * 1024;

    virtual ~HttpClient() = default;
    [[nodiscard]] virtual rx::Cancellable send(const HttpRequest& request, Callback callback) = 0;
};

} // namespace platform
