#include "model/disruption.h"

namespace model {

namespace {

// A web address as the platform parser takes it: absolute or relative, but not empty and without blanks.
std::optional<QUrl> readUrl(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text) {
        if (c.isSpace())
            return std::nullopt;
    }
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

size_t hashOptional(const std::optional<QString>& text, size_t seed)
{
    return text ? qHashMulti(seed, 1, *text) : qHashMulti(seed, 0);
}

} // namespace

Disruption Disruption::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    Disruption d;
    d.id = object.required<QString>("id");
    d.title = object.nullable<QString>("title");
    d.description = object.nullable<QString>("description");
    if (const auto text = object.lenient<QString>("url"))
        d.url = readUrl(*text);
    return d;
}

QJsonObject Disruption::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("title"), title.value_or(QString())},
                       {QStringLiteral("description"), description.value_or(QString())},
                       {QStringLiteral("url"), url ? urlText(*url) : QString()}};
}

size_t qHash(const Disruption& d, size_t seed)
{
    seed = qHashMulti(seed, d.id);
    seed = hashOptional(d.title, seed);
    seed = hashOptional(d.description, seed);
    return hashOptional(d.url ? std::optional<QString>(Disruption::urlText(*d.url)) : std::nullopt, seed);
}

} // namespace model
