#pragma once

#include "model/json_reader.h"

#include <QHashFunctions>
#include <QJsonObject>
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
               a.url.has_value() == b.url.has_value() && (!a.url || a.url->toString() == b.url->toString());
    }
};

size_t qHash(const Disruption& d, size_t seed = 0);

} // namespace model
