#pragma once

#include "model/json_reader.h"

#include <QHashFunctions>
#include <QJsonObject>
#include <QList>
#include <QUrl>

#include <optional>

namespace model {

// One service disruption.
struct Disruption {
    QString id;
    std::optional<QString> title;
    std::optional<QString> description;
    std::optional<QUrl> url;

    // "title" and "description" must be present (null allowed); a "url" that does not read is dropped.
    static Disruption fromJson(json::Element value);
    // {"id", "title", "description", "url"}, "" for what is absent.
    QJsonObject toJson() const;

    friend bool operator==(const Disruption& a, const Disruption& b)
    {
        return a.id == b.id && a.title == b.title && a.description == b.description &&
               a.url.has_value() == b.url.has_value() && (!a.url || urlText(*a.url) == urlText(*b.url));
    }

    // A link's text with its escapes kept: the readable form would turn "%20" into a blank that no
    // longer reads as a link.
    static QString urlText(const QUrl& url) { return url.toString(QUrl::FullyEncoded); }
};

size_t qHash(const Disruption& d, size_t seed = 0);

// A stop's disruptions as Object::failableArray reads them (absent unless a list; the elements that
// fail dropped), shared with the last stops that carried the same list.
std::optional<QList<Disruption>> readDisruptionList(const std::optional<json::Element>& value);

} // namespace model
