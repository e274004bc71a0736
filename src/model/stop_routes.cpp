#include "model/stop_routes.h"

#include "model/answer_reading.h"

#include "model/route_order.h"
#include "model/short_bytes.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace model {

namespace {

// Longer lists are read each time: sharing them would cost more than it saves.
constexpr size_t maxRoutes = 32;
constexpr size_t maxKeyBytes = 2048;
// Lists kept for one answer; a larger answer reads the rest each time.
constexpr size_t maxLists = 1024;
constexpr int slotBits = 11;
constexpr size_t slotCount = size_t(1) << slotBits; // at most half full
static_assert(slotCount >= 2 * maxLists);

// One route as written, its texts still in the parsed answer.
struct WireRoute {
    std::string_view id;
    std::string_view name;
    std::string_view color;
    bool night = false;
};

// The routes of one stop as written, and their hash.
struct WireList {
    WireRoute routes[maxRoutes];
    size_t count = 0;
    size_t keyBytes = 0;
    uint64_t hash = 0;
};

using bytes::load;

uint64_t mix(uint64_t h, uint64_t word)
{
    return (h + word) * 0x9E3779B97F4A7C15ull;
}

// The text folded into one word, for one step of the hash: a hash that sets two lists apart seldom
// is enough, as equal hashes are compared in full. Loads that overlap at the end stay within the text.
uint64_t fold(std::string_view text)
{
    const char* p = text.data();
    const size_t n = text.size();
    uint64_t word = n;
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            word = (word << 5 | word >> 59) ^ load<uint64_t>(p + i);
        return (word << 5 | word >> 59) ^ load<uint64_t>(p + n - 8);
    }
    if (n >= 4)
        return word << 56 ^ (uint64_t(load<uint32_t>(p)) << 24 | load<uint32_t>(p + n - 4));
    if (n >= 2)
        return word << 56 ^ (uint64_t(load<uint16_t>(p)) << 16 | load<uint16_t>(p + n - 2));
    return n ? word << 56 ^ uint8_t(p[0]) : 0;
}

// The routes as written, field after field, read as Route::fromJson reads them (a repeated member
// name finds the same member). False when one would not read as a route (the list is then read in
// full, which reports why) or when the list is too long to share.
bool readWire(json::Element value, WireList& wire)
{
    simdjson::dom::array array;
    if (value.get_array().get(array))
        return false;
    wire.count = 0;
    wire.keyBytes = 0;
    uint64_t h = 0;
    for (const json::Element element : array) {
        simdjson::dom::object fields;
        if (wire.count == maxRoutes || element.get_object().get(fields))
            return false;
        const json::Object route(fields);
        const json::Member members[] = {route.member("id"), route.member("name"), route.member("color")};
        const json::Member nightService = route.member("nightService");
        WireRoute& out = wire.routes[wire.count];
        std::string_view* texts[] = {&out.id, &out.name, &out.color};
        for (size_t i = 0; i < 3; ++i) {
            if (!members[i].value || members[i].value->get_string().get(*texts[i]))
                return false;
        }
        if (!nightService.value || nightService.value->get_bool().get(out.night))
            return false;
        h = mix(mix(mix(h, fold(out.id)), fold(out.name)), fold(out.color) ^ uint64_t(out.night) << 63);
        wire.keyBytes += out.id.size() + out.name.size() + out.color.size() + 3 * sizeof(uint32_t) + 1;
        if (wire.keyBytes > maxKeyBytes)
            return false;
        ++wire.count;
    }
    wire.hash = mix(h, wire.count);
    return true;
}

bool sameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && bytes::same(a.data(), b.data(), a.size());
}

struct Entry {
    uint64_t hash;
    size_t first; // the entry's routes as written, in Lists::routes
    size_t count;
    QList<Route> list;
};

// An open-addressing table of the lists of one answer: a slot holds its entry's index plus one. An
// entry keeps the texts of the list where it was first written, in the parsed answer, which outlives
// the table (it is dropped when the answer goes).
struct Lists {
    std::vector<uint32_t> table;
    std::vector<Entry> entries;
    std::vector<WireRoute> routes; // every entry's routes as written, one after another
    WireList wire;                 // reused, so that a lookup allocates nothing

    bool sameKey(const Entry& entry) const
    {
        if (entry.hash != wire.hash || entry.count != wire.count)
            return false;
        const WireRoute* known = routes.data() + entry.first;
        for (size_t i = 0; i < wire.count; ++i) {
            const WireRoute& r = wire.routes[i];
            if (r.night != known[i].night || !sameText(r.id, known[i].id) ||
                !sameText(r.name, known[i].name) || !sameText(r.color, known[i].color))
                return false;
        }
        return true;
    }

    void add(uint32_t& slot, const QList<Route>& list)
    {
        const size_t first = routes.size();
        routes.insert(routes.end(), wire.routes, wire.routes + wire.count);
        entries.push_back({wire.hash, first, wire.count, list});
        slot = uint32_t(entries.size());
    }
};

thread_local Lists t_lists;

void dropLists()
{
    Lists& lists = t_lists;
    lists.entries.clear();
    std::fill(lists.table.begin(), lists.table.end(), 0);
    // An answer of many long lists leaves a large block; the usual few are kept for the next answer.
    if (lists.routes.capacity() > 2048)
        std::vector<WireRoute>().swap(lists.routes);
    else
        lists.routes.clear();
}

// The list as written, read as Route::fromJson reads each route: readWire has found and checked every
// member it reads.
QList<Route> fromWire(const WireList& wire)
{
    QList<Route> list;
    list.reserve(qsizetype(wire.count));
    for (size_t i = 0; i < wire.count; ++i) {
        const WireRoute& r = wire.routes[i];
        Route route;
        route.id = json::sharedText(r.id);
        route.name = json::sharedText(r.name);
        route.nightService = r.night;
        route.hexColor = json::sharedText(r.color);
        list.append(std::move(route));
    }
    return RouteOrder::deduplicatedAndSorted(std::move(list));
}

QList<Route> readList(const json::Member& routes)
{
    return RouteOrder::deduplicatedAndSorted(json::Object::required<QList<Route>>(routes));
}

} // namespace

QList<Route> StopRoutes::read(const json::Member& routes)
{
    Lists& lists = t_lists;
    // Kept for the length of one answer, so that nothing is held between answers.
    if (!json::isReadingAnswer() || !routes.value || !readWire(*routes.value, lists.wire))
        return readList(routes);
    if (lists.table.empty())
        lists.table.assign(slotCount, 0);
    // The top bits of the hash are the best mixed.
    size_t at = size_t(lists.wire.hash >> (64 - slotBits));
    while (const uint32_t index = lists.table[at]) {
        if (lists.sameKey(lists.entries[index - 1]))
            return lists.entries[index - 1].list;
        at = (at + 1) & (slotCount - 1);
    }
    QList<Route> list = fromWire(lists.wire);
    if (lists.entries.size() < maxLists) {
        if (lists.entries.empty()) {
            json::whenAnswerDone(dropLists);
            lists.entries.reserve(64);
        }
        lists.add(lists.table[at], list);
    }
    return list;
}

} // namespace model
