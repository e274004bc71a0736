#pragma once

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <chrono>
#include <utility>

namespace platform {

// Header fields in the order they are sent; names keep their exact spelling ("client_id", "deviceOS").
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
    // The longest wait for more data; 0 leaves only the client's own limits.
    std::chrono::milliseconds timeout{60000};

    // The value of the first header of that name (case-insensitive), or an empty array.
    QByteArray header(const QByteArray& name) const
    {
        for (const auto& [n, v] : headers) {
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                return v;
        }
        return {};
    }

    friend bool operator==(const HttpRequest&, const HttpRequest&) = default;
};

} // namespace platform
