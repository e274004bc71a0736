#include "model/stop_routes.h"

#include "model/answer_reading.h"

#include "model/route_order.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>

namespace model {

namespace {

// Past this a list is read each time: the key would cost more than it saves.
constexpr size_t maxKeyBytes = 2048;
// Lists kept for one answer; a larger answer reads the rest each time.
constexpr size_t maxLists = 1024;

struct Lists {
    std::unordered_map<std::string, QList<Route>> byKey;
    std::string key; // reused, so that a lookup allocates nothing
};

thread_local Lists t_lists;

void dropLists()
{
    t_lists.byKey.clear();
}

void appendText(std::string& key, std::string_view text)
{
    const auto size = uint32_t(text.size());
    key.append(reinterpret_cast<const char*>(&size), sizeof size);
    key.append(text);
}

// The routes as written, field after field, read as Route::fromJson reads them (a repeated member
// name finds the same member). False when one would not read as a route: the list is then read in
// full, which reports why.
bool wireKey(json::Element value, std::string& key)
{
    simdjson::dom::array array;
    if (value.get_array().get(array))
        return false;
    key.clear();
    for (const json::Element element : array) {
        simdjson::dom::object fields;
        if (element.get_object().get(fields))
            return false;
        const json::Object route(fields);
        const json::Member members[] = {route.member("id"), route.member("name"), route.member("color")};
        const json::Member nightService = route.member("nightService");
        for (const json::Member& member : members) {
            std::string_view text;
            if (!member.value || member.value->get_string().get(text))
                return false;
            appendText(key, text);
        }
        bool night = false;
        if (!nightService.value || nightService.value->get_bool().get(night))
            return false;
        key.push_back(night ? '1' : '0');
        if (key.size() > maxKeyBytes)
            return false;
    }
    return true;
}

QList<Route> readList(const json::Member& routes)
{
    return RouteOrder::deduplicatedAndSorted(json::Object::required<QList<Route>>(routes));
}

} // namespace

QList<Route> StopRoutes::read(const json::Member& routes)
{
    // Kept for the length of one answer, so that nothing is held between answers.
    if (!json::isReadingAnswer() || !routes.value || !wireKey(*routes.value, t_lists.key))
        return readList(routes);
    const auto found = t_lists.byKey.find(t_lists.key);
    if (found != t_lists.byKey.end())
        return found->second;
    QList<Route> list = readList(routes);
    if (t_lists.byKey.size() < maxLists) {
        if (t_lists.byKey.empty())
            json::whenAnswerDone(dropLists);
        t_lists.byKey.emplace(t_lists.key, list);
    }
    return list;
}

} // namespace model
