#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace model {

// A titled web address for the web-page sheet. Its identity is the address.
struct WebViewItem {
    std::optional<QString> title;
    QUrl url;

    QString id() const { return url.toString(); }
};

} // namespace model
