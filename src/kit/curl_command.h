#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace kit {

// A request rendered as a cURL command line for the console. Nothing is escaped: the line is for
// reading, not for a shell.
class CurlCommand {
public:
    struct Request {
        std::optional<QByteArray> method;             // "GET" when absent
        std::optional<QUrl> url;                      // '' when absent
        QList<QPair<QByteArray, QByteArray>> headers; // in the request's own order
        std::optional<QByteArray> body;
    };

    static QString cURL(const Request& request, bool pretty = false);
};

} // namespace kit
