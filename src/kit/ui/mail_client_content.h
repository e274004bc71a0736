#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace kit {

// One mail for the user to write and send: where it goes, its subject and its body.
struct MailClientContent {
    QStringList recipients;
    std::optional<QString> subject;
    std::optional<QString> body;
    bool isHTML = false;

    // The recipients joined without separator, then the subject, then the body (absent ones add
    // nothing). A request with the same identity as the current one is not opened again.
    QString id() const;

    // The mail as a "mailto:" address for the user's mail app. Mail addresses carry plain text only, so
    // an HTML body goes as the text it shows.
    QUrl mailtoUrl() const;

    bool operator==(const MailClientContent&) const = default;
};

} // namespace kit
