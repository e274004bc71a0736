/*
 * Checks the three-way merge of favourites: the list last read (base), this device's list (local)
 * and the server's (remote) give a list of picks, each naming a side and an index in it. The
 * helpers build small entries and turn the picks back into readable text, so a table of cases can
 * be compared as plain strings. A second test looks at the picks themselves where the same entry
 * occurs twice.
 */
#include "favourites/favourites_merge.h"

#include <gtest/gtest.h>

namespace {

using Pick = favourites::FavouritesMerge::Pick;
using List = QList<model::Favouritable>;

// The longitude is fixed at 2.0, so the latitude alone tells positions apart. Home and work below
// share the default position and differ by type.
model::Favouritable placeOf(model::FavouriteType type, const QString& label, double lat = 1.0)
{
    model::FavouriteAddress place;
    place.label = label;
    place.type = type;
    place.coordinate = model::Coordinate{lat, 2.0};
    return place;
}

model::Favouritable stopOf(const QString& id, const QStringList& routes = {})
{
    model::FavouriteTransport stop;
    stop.label = u"Stop "_qs + id;
    stop.id = id;
    for (const QString& route : routes)
        stop.favouriteRoutes.append(model::Stop{route});
    return stop;
}

// The joined list as labels with their routes, so that a case reads as what the user would see.
QStringList joined(const List& local, const List& remote, const QList<Pick>& picks)
{
    QStringList out;
    for (const Pick& pick : picks) {
        // An index means nothing without its side: {true, 1} is local[1], {false, 1} is remote[1].
        const model::Favouritable& entry = pick.local ? local[pick.index] : remote[pick.index];
        const QJsonObject json = model::toJson(entry);
        QString text = json.value(u"label").toString();
        // An entry without routes gives an empty array here and stays a bare label, while stop C
        // with route R2 reads "Stop C/R2".
        for (const auto& route : json.value(u"routes").toArray())
            text += u'/' + route.toObject().value(u"id").toString();
        out.append(text);
    }
    return out;
}

} // namespace

TEST(FavouritesMerge, JoinsBothSidesChangesSinceTheLastRead)
{
    using T = model::FavouriteType;
    const auto home = placeOf(T::home, u"Home"_qs);
    const auto work = placeOf(T::work, u"Work"_qs);
    const auto gym = placeOf(T::other, u"Gym"_qs, 3.0);
    struct Case {
        const char* what;
        List base, local, remote;
        QStringList expected;
    };
    // Each row gives base, local, remote and the expected text. With base C/R1, local C/R2 and
    // remote C/R3, both sides differ from the base and the local C/R2 wins; with local still C/R1,
    // only the remote changed and C/R3 is taken.
    const QList<Case> cases{
        {"added here and added there: both kept, ours first",
         {home},
         {home, work},
         {home, stopOf(u"C"_qs)},
         {u"Home"_qs, u"Work"_qs, u"Stop C"_qs}},
        {"removed here: gone, though still there", {home, work}, {home}, {home, work}, {u"Home"_qs}},
        {"removed there and unchanged here: gone", {home, work}, {home, work}, {home}, {u"Home"_qs}},
        {"removed there but changed here: the change is kept",
         {stopOf(u"C"_qs, {u"R1"_qs})},
         {stopOf(u"C"_qs, {u"R2"_qs})},
         {},
         {u"Stop C/R2"_qs}},
        {"changed there, unchanged here: theirs",
         {stopOf(u"C"_qs, {u"R1"_qs})},
         {stopOf(u"C"_qs, {u"R1"_qs})},
         {stopOf(u"C"_qs, {u"R3"_qs})},
         {u"Stop C/R3"_qs}},
        {"changed on both sides: ours",
         {stopOf(u"C"_qs, {u"R1"_qs})},
         {stopOf(u"C"_qs, {u"R2"_qs})},
         {stopOf(u"C"_qs, {u"R3"_qs})},
         {u"Stop C/R2"_qs}},
        {"a new home on each side: ours, once",
         {},
         {placeOf(T::home, u"Ours"_qs)},
         {placeOf(T::home, u"Theirs"_qs, 5.0)},
         {u"Ours"_qs}},
        {"an other place is known by its position",
         {gym},
         {gym, placeOf(T::other, u"Pool"_qs, 4.0)},
         {placeOf(T::other, u"Gym renamed"_qs, 3.0)},
         {u"Gym renamed"_qs, u"Pool"_qs}},
        {"the same stop added on both sides: once", {}, {stopOf(u"C"_qs)}, {stopOf(u"C"_qs)}, {u"Stop C"_qs}},
        {"nothing read yet: everything on both sides is kept", {}, {home}, {work}, {u"Home"_qs, u"Work"_qs}},
    };
    for (const Case& c : cases) {
        const auto picks = favourites::FavouritesMerge::merge(c.base, c.local, c.remote);
        EXPECT_EQ(joined(c.local, c.remote, picks), c.expected) << c.what;
    }
}

TEST(FavouritesMerge, RepeatedEntriesStayApart)
{
    const auto gym = placeOf(model::FavouriteType::other, u"Gym"_qs);
    const List local{gym, gym};
    const auto picks = favourites::FavouritesMerge::merge({gym}, local, {gym});
    // Both local copies are picked although the base and the remote hold one each: a duplicate is
    // not folded into its twin.
    EXPECT_EQ(picks, (QList<Pick>{{true, 0}, {true, 1}}));
    // The 2 is the length of the local list. Picks that name every local entry in order mean the
    // merge left the local list unchanged.
    EXPECT_TRUE(favourites::FavouritesMerge::isLocalAsItStands(picks, 2));
}
