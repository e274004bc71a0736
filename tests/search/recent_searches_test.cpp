/*
 * Checks how the list of recent searches grows and how it is stored. Recording takes a list and an
 * item and returns the new list, so callers must keep the result; write then puts a list into the
 * user defaults as records. The tests compare the list by place ids, and the stored form field by
 * field.
 */
#include "cards/card_presentation_store.h"
#include "platform/memory_user_defaults.h"
#include "search/recent_searches.h"
#include "search_fixture.h"

using namespace searchtest;
using search::RecentSearches;

namespace {

// The position is where the user was, kept apart from the place's own fixed point. Left out, the
// item has none.
cards::SearchDestinationListItemPtr item(const QString& id, std::optional<model::Coordinate> position = {},
                                         std::optional<QString> address = {},
                                         std::optional<QString> type = {})
{
    const model::DestinationResult result(id, model::Geometry::point(-37.8, 144.9), u"Place "_qs + id,
                                          address, type);
    return std::make_shared<cards::SearchDestinationListItem>(result, position, result.name(), address, type);
}

QStringList ids(const RecentSearches::Items& items)
{
    QStringList list;
    for (const auto& i : items)
        list << i->destinationResult().id();
    return list;
}

TEST(RecentSearches, NewPicksGoFirstAndAtMostThreeStay)
{
    RecentSearches::Items items;
    for (const char* id : {"a", "b", "c"})
        items = RecentSearches::recording(items, item(QString::fromLatin1(id)));
    EXPECT_EQ(ids(items), (QStringList{u"c"_qs, u"b"_qs, u"a"_qs}));

    // The same place again keeps its own entry where it is.
    const auto earlier = items.at(1);
    // The repeated pick carries a position that the first one lacked. Since the old pointer is
    // expected back at index 1, the new item is dropped whole and nothing is merged into the old
    // entry.
    items = RecentSearches::recording(items, item(u"b"_qs, model::Coordinate{-37, 145}));
    EXPECT_EQ(ids(items), (QStringList{u"c"_qs, u"b"_qs, u"a"_qs}));
    EXPECT_EQ(items.at(1), earlier);

    // A fourth place drops the oldest.
    items = RecentSearches::recording(items, item(u"d"_qs));
    EXPECT_EQ(ids(items), (QStringList{u"d"_qs, u"c"_qs, u"b"_qs}));

    // A longer list read back from elsewhere is cut at the next pick, even when the pick is known.
    RecentSearches::Items longer{item(u"1"_qs), item(u"2"_qs), item(u"3"_qs), item(u"4"_qs), item(u"5"_qs)};
    // Place 4 is known, so it is not moved to the front; the list is then cut to its first three,
    // and the picked place itself falls out.
    EXPECT_EQ(ids(RecentSearches::recording(longer, item(u"4"_qs))),
              (QStringList{u"1"_qs, u"2"_qs, u"3"_qs}));
}

TEST(RecentSearches, StoredRecordsReadBackInTheCardStoresForm)
{
    platform::MemoryUserDefaults defaults;
    const RecentSearches::Items items{
        item(u"a"_qs, model::Coordinate{-37.5, 145.25}, u"1 Main St"_qs, u"airport"_qs), item(u"b"_qs)};
    RecentSearches::write(items, defaults);

    // The key is part of the stored format, spelling included. Under another spelling, lists
    // already saved would no longer be found.
    const QVariantList records = defaults.records(u"RECENT_SEACH_ITEMS"_qs);
    ASSERT_EQ(records.size(), 2);
    const QVariantMap first = records.at(0).toMap();
    EXPECT_EQ(first.value(u"usersLocation"_qs).toMap(),
              (QVariantMap{{u"latitude"_qs, -37.5}, {u"longitude"_qs, 145.25}}));
    const QVariantMap place = first.value(u"destinationResult"_qs).toMap();
    EXPECT_EQ(place.value(u"id"_qs), u"a"_qs);
    EXPECT_EQ(place.value(u"address"_qs), u"1 Main St"_qs);
    EXPECT_EQ(place.value(u"type"_qs), u"airport"_qs);

    // Without a position there is no "usersLocation"; absent texts are stored empty and read back so.
    const QVariantMap second = records.at(1).toMap();
    EXPECT_FALSE(second.contains(u"usersLocation"_qs));
    // Reading back does not restore the item exactly: an address that was std::nullopt returns as
    // an empty string, so code after a restart must treat both alike.
    const auto readBack = model::DestinationResult::mapJson(second.value(u"destinationResult"_qs).toMap());
    ASSERT_TRUE(readBack);
    EXPECT_EQ(readBack->address(), u""_qs);
    EXPECT_EQ(readBack->type(), u""_qs);
    EXPECT_EQ(readBack->geometry(), model::Geometry::point(-37.8, 144.9));

    // Clearing writes an empty list.
    RecentSearches::write({}, defaults);
    // A valid value means the key is still there. An empty list is thus told apart from a key that
    // was never written.
    EXPECT_TRUE(defaults.value(u"RECENT_SEACH_ITEMS"_qs).isValid());
    EXPECT_TRUE(defaults.records(u"RECENT_SEACH_ITEMS"_qs).isEmpty());
}

} // namespace
