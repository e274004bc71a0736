#pragma once

#include "platform/http_request.h"

namespace platform {

// An answer that carried an HTTP status, whatever the status.
struct HttpResponse {
    int status = 0;
    HttpHeaders headers;
    QByteArray body;
    QUrl url;

    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [n, v] : headers) {
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        }
        return {};
    }

    friend bool operator==(const HttpResponse&, const HttpResponse&) = default;
};

} // namespace platform
