#include "model/disruption.h"

#include <cstdint>
#include <string>
#include <unordered_map>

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

// A disruption is written again on every stop of the routes it touches. The ones read lately, by
// their members as written, so that a repeat shares the first one's texts and link instead of
// converting and parsing them again. Per thread; emptied when full.
class RecentDisruptions {
public:
    // The key of the members as written, or false when one of them would fail or is too long: such a
    // disruption is read in full, which reports why.
    bool makeKey(const json::Member (&members)[4])
    {
        m_key.clear();
        for (size_t i = 0; i < 4; ++i) {
            const auto& value = members[i].value;
            std::string_view text;
            char tag = 's';
            if (!value || value->get_string().get(text)) {
                // The id must be a text; title and description a text or null; the link reads as
                // absent unless it is a text.
                if (i == 0 || (i < 3 && (!value || !value->is_null())))
                    return false;
                tag = 'n';
            }
            if (text.size() > maxTextBytes)
                return false;
            const auto size = uint32_t(text.size());
            m_key.push_back(tag);
            m_key.append(reinterpret_cast<const char*>(&size), sizeof size);
            m_key.append(text);
        }
        return true;
    }

    const Disruption* find() const
    {
        const auto found = m_kept.find(m_key);
        return found == m_kept.end() ? nullptr : &found->second;
    }

    void keep(const Disruption& disruption)
    {
        if (m_kept.size() >= maxKept)
            m_kept.clear();
        m_kept.emplace(m_key, disruption);
    }

    const std::string& key() const { return m_key; }

    // Whole lists, as the stops of one route carry them, by their disruptions' keys one after another.
    std::string listKey;
    std::unordered_map<std::string, QList<Disruption>> lists;

private:
    static constexpr size_t maxTextBytes = 1024;
    static constexpr size_t maxKept = 256;

    std::string m_key;
    std::unordered_map<std::string, Disruption> m_kept;
};

thread_local RecentDisruptions t_recent;

Disruption read(const json::Member (&members)[4])
{
    Disruption d;
    d.id = json::Object::required<QString>(members[0]);
    d.title = json::Object::nullable<QString>(members[1]);
    d.description = json::Object::nullable<QString>(members[2]);
    if (const auto text = json::Object::lenient<QString>(members[3]))
        d.url = readUrl(*text);
    return d;
}

// Each element as Object::failableArray reads it: one that fails is dropped.
QList<Disruption> readEach(simdjson::dom::array array)
{
    QList<Disruption> list;
    list.reserve(qsizetype(array.size()));
    for (const json::Element element : array) {
        try {
            list.append(Disruption::fromJson(element));
        } catch (const DecodingError&) {
        }
    }
    return list;
}

} // namespace

std::optional<QList<Disruption>> readDisruptionList(const std::optional<json::Element>& value)
{
    simdjson::dom::array array;
    if (!value || value->get_array().get(array))
        return std::nullopt;
    if (array.size() == 0)
        return QList<Disruption>();
    RecentDisruptions& recent = t_recent;
    recent.listKey.clear();
    for (const json::Element element : array) {
        simdjson::dom::object fields;
        if (element.get_object().get(fields))
            return readEach(array);
        const json::Object object(fields);
        const json::Member members[4] = {object.member("id"), object.member("title"),
                                         object.member("description"), object.member("url")};
        if (!recent.makeKey(members))
            return readEach(array);
        const auto size = uint32_t(recent.key().size());
        recent.listKey.append(reinterpret_cast<const char*>(&size), sizeof size);
        recent.listKey.append(recent.key());
    }
    if (const auto found = recent.lists.find(recent.listKey); found != recent.lists.end())
        return found->second;
    std::string listKey = recent.listKey;
    QList<Disruption> list = readEach(array);
    if (recent.lists.size() >= 256)
        recent.lists.clear();
    recent.lists.emplace(std::move(listKey), list);
    return list;
}

Disruption Disruption::fromJson(json::Element value)
{
    const auto object = json::readValue<json::Object>(value);
    const json::Member members[4] = {object.member("id"), object.member("title"),
                                     object.member("description"), object.member("url")};
    RecentDisruptions& recent = t_recent;
    if (!recent.makeKey(members))
        return read(members);
    if (const Disruption* kept = recent.find())
        return *kept;
    Disruption d = read(members);
    recent.keep(d);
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
