#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <optional>

namespace kit {

// A request rendered as a cURL command line for the console. Every argument is quoted for a POSIX
// shell, so a pasted line sends exactly the request it shows, whatever the request carries.
class CurlCommand {
public:
    struct Request {
        std::optional<QByteArray> method;             // "GET" when absent
        std::optional<QUrl> url;                      // '' when absent
        QList<QPair<QByteArray, QByteArray>> headers; // in the request's own order
        std::optional<QByteArray> body;
    };

    static QString cURL(const Request& request, bool pretty = false);
    // The text as one single-quoted shell word: a quote inside is written '\''.
    static QString quoted(const QString& argument);
};

} // namespace kit
