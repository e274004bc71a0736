#include "model/stop_routes.h"

#include "model/route_order.h"
#include "model/short_bytes.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace model {

namespace {

// Longer lists are read each time: sharing them would cost more than it saves.
constexpr size_t maxRoutes = 32;
constexpr size_t maxKeyBytes = 2048;
// Lists kept at most; when full, the kept lists are dropped and keeping starts over.
constexpr size_t maxLists = 1024;
constexpr size_t maxTextBytes = 64 * 1024;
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
    size_t textBytes = 0;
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
    wire.textBytes = 0;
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
        const size_t textBytes = out.id.size() + out.name.size() + out.color.size();
        wire.textBytes += textBytes;
        wire.keyBytes += textBytes + 3 * sizeof(uint32_t) + 1;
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

// One route as kept: its id, name and colour one after another in Lists::texts, from `at`.
struct KeptRoute {
    uint32_t at;
    uint16_t id;
    uint16_t name;
    uint16_t color;
    bool night;
};

struct Entry {
    uint64_t hash;
    size_t first; // the entry's routes, in Lists::routes
    size_t count;
    QList<Route> list;
};

// An open-addressing table of the lists read so far on this thread: a slot holds its entry's index
// plus one. Lists are kept across answers, as the stops of a region are asked for again and again as
// the map moves; the entries own copies of the texts they were read from.
struct Lists {
    std::vector<uint32_t> table = std::vector<uint32_t>(slotCount, 0);
    std::vector<Entry> entries;
    std::vector<KeptRoute> routes; // every entry's routes, one after another
    std::string texts;             // their texts
    WireList wire;                 // reused, so that a lookup allocates nothing

    bool sameKey(const Entry& entry) const
    {
        if (entry.hash != wire.hash || entry.count != wire.count)
            return false;
        const KeptRoute* known = routes.data() + entry.first;
        for (size_t i = 0; i < wire.count; ++i) {
            const WireRoute& r = wire.routes[i];
            const KeptRoute& k = known[i];
            const char* text = texts.data() + k.at;
            if (r.night != k.night || !sameText(r.id, {text, k.id}) ||
                !sameText(r.name, {text + k.id, k.name}) || !sameText(r.color, {text + k.id + k.name, k.color}))
                return false;
        }
        return true;
    }

    // Keeps the list read from the wire at the slot its lookup ended on.
    void add(size_t slot, const QList<Route>& list)
    {
        if (entries.size() == maxLists || texts.size() + wire.textBytes > maxTextBytes) {
            clear();
            slot = firstSlot();
        }
        const size_t first = routes.size();
        for (size_t i = 0; i < wire.count; ++i) {
            const WireRoute& r = wire.routes[i];
            routes.push_back({uint32_t(texts.size()), uint16_t(r.id.size()), uint16_t(r.name.size()),
                              uint16_t(r.color.size()), r.night});
            texts.append(r.id).append(r.name).append(r.color);
        }
        entries.push_back({wire.hash, first, wire.count, list});
        table[slot] = uint32_t(entries.size());
    }

    // The top bits of the hash are the best mixed.
    size_t firstSlot() const { return size_t(wire.hash >> (64 - slotBits)); }

    void clear()
    {
        entries.clear();
        routes.clear();
        texts.clear();
        std::fill(table.begin(), table.end(), 0);
    }
};

thread_local Lists t_lists;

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
    if (!routes.value || !readWire(*routes.value, lists.wire))
        return readList(routes);
    size_t at = lists.firstSlot();
    while (const uint32_t index = lists.table[at]) {
        if (lists.sameKey(lists.entries[index - 1]))
            return lists.entries[index - 1].list;
        at = (at + 1) & (slotCount - 1);
    }
    QList<Route> list = fromWire(lists.wire);
    lists.add(at, list);
    return list;
}

} // namespace model
