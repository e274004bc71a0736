/*
 * Checks how the favourites store turns a bare stop entry, which carries just the chosen route
 * ids, into one filled from the backend's stop details. The tests load entries through the
 * fixture, which records the details requests, then resolve a request by hand and run the
 * scheduler until idle before looking at the outcome. That order matters, since expectations read
 * earlier would still see the bare entry. Outcomes are read from the list in favouriteStops() and
 * from the matching per-stop store in favouriteStopStores().
 */
#include "favourites_fixture.h"

#include "model/destination_result.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace favourites_test;

namespace {

// A stop-details answer of stop 123 with the routes R1 "1", R2 "2", R3 "3" and, when given, the
// routes the backend lists as the user's favourites.
QByteArray detailsAnswer(const std::optional<QStringList>& favouritedRouteIds)
{
    QJsonArray routes;
    for (const char* id : {"R1", "R2", "R3"}) {
        const QString routeId = QString::fromLatin1(id);
        // mid(1) drops the leading letter, so R2 is named "2", while a favourite below is named
        // "fav R2". The name alone therefore tells a test which of the two lists a route was taken
        // from.
        routes.append(QJsonObject{{u"id"_qs, routeId},
                                  {u"name"_qs, routeId.mid(1)},
                                  {u"color"_qs, u"FFB531"_qs},
                                  {u"nightService"_qs, false}});
    }
    // GeoJSON puts longitude before latitude, so -37.8136, the second number, is what the first
    // test expects as the latitude.
    QJsonObject properties{{u"property-identifier"_qs, u"point_of_interest"_qs},
                           {u"id"_qs, u"123"_qs},
                           {u"name"_qs, u"Central"_qs},
                           {u"type"_qs, u"tram_stop"_qs},
                           {u"geometry"_qs, QJsonObject{{u"type"_qs, u"Point"_qs},
                                                        {u"coordinates"_qs, QJsonArray{144.9631, -37.8136}}}},
                           {u"point-of-interest-details"_qs, QJsonObject{{u"address"_qs, u"Swanston St"_qs},
                                                                         {u"routes"_qs, routes},
                                                                         {u"disruptions"_qs, QJsonArray()}}}};
    // Without a list both keys are left out, which is not the same as an empty list: that would
    // send isFavourite with an empty array. The ids are written in the order given, so the caller
    // decides the order of the answer.
    if (favouritedRouteIds) {
        QJsonArray favourited;
        for (const QString& id : *favouritedRouteIds)
            favourited.append(QJsonObject{{u"id"_qs, id},
                                          {u"name"_qs, u"fav "_qs + id},
                                          {u"color"_qs, u"000000"_qs},
                                          {u"nightService"_qs, false}});
        properties.insert(u"isFavourite"_qs, true);
        properties.insert(u"favouritedRoutes"_qs, favourited);
    }
    const QJsonObject feature{
        {u"type"_qs, u"Feature"_qs},
        {u"properties"_qs, properties},
        {u"geometry"_qs,
         QJsonObject{{u"type"_qs, u"Point"_qs}, {u"coordinates"_qs, QJsonArray{144.9631, -37.8136}}}}};
    return QJsonDocument(
               QJsonObject{{u"type"_qs, u"FeatureCollection"_qs}, {u"features"_qs, QJsonArray{feature}}})
        .toJson();
}

// Joins id and name so that one list comparison checks ids, names and order together. A route
// without a name becomes "R9:".
QStringList names(const QList<model::Route>& routes)
{
    QStringList list;
    for (const auto& r : routes)
        list.append(r.id + QLatin1Char(':') + r.name);
    return list;
}

} // namespace

TEST_F(FavouritesTest, LoadedDetailsTakeThePlaceOfTheBareEntryWithTheChosenRoutesKept)
{
    struct Case {
        const char* what;
        // The route ids saved in the entry before its details arrive.
        QStringList chosen;
        std::optional<QStringList> answerFavourites;
        QStringList expected;
    };
    // In the first case R2 and R3 were chosen and the answer lists R3, R2, R1: the result follows
    // the answer's order and drops R1, which was not chosen. In the last case R9 is in neither
    // list of the answer, so it is kept without a name, after the routes that were found.
    const QList<Case> cases{
        {"the answer's own entries, in its order",
         {u"R2"_qs, u"R3"_qs},
         QStringList{u"R3"_qs, u"R2"_qs, u"R1"_qs},
         {u"R3:fav R3"_qs, u"R2:fav R2"_qs}},
        {"no favourites in the answer: the stop's routes",
         {u"R2"_qs, u"R3"_qs},
         std::nullopt,
         {u"R2:2"_qs, u"R3:3"_qs}},
        {"a route the stop does not have stays by its id",
         {u"R3"_qs, u"R9"_qs},
         QStringList{u"R3"_qs},
         {u"R3:fav R3"_qs, u"R9:"_qs}},
    };
    for (const Case& c : cases) {
        // The cases share one recorder, so older requests are dropped to make the emptiness check
        // and back() speak of this case's load.
        details.requests.clear();
        load({stopEntry(u"Central"_qs, u"123"_qs, c.chosen)});
        ASSERT_FALSE(details.requests.empty());
        details.requests.back().resolve(detailsAnswer(c.answerFavourites));
        scheduler.runUntilIdle();

        const auto& entry = store->favouriteStops().first();
        const QStringList& expected = c.expected;
        EXPECT_EQ(names(entry.favouritedRoutes), expected) << c.what;
        // The stop keeps its full set of three routes however few of them were chosen.
        EXPECT_EQ(entry.routes.size(), 3) << c.what;
        EXPECT_TRUE(entry.isFavourite);
        const auto& stopStore = store->favouriteStopStores().first();
        ASSERT_TRUE(stopStore->pointOfInterest());
        EXPECT_EQ(names(stopStore->pointOfInterest()->favouritedRoutes), expected);
        const auto place =
            std::dynamic_pointer_cast<const model::DestinationResult>(stopStore->locationSearchResult());
        ASSERT_TRUE(place);
        EXPECT_EQ(place->type(), std::optional<QString>(QString()));
        EXPECT_DOUBLE_EQ(place->geometry().latitude, -37.8136);

        // The next save keeps the user's choice (once the lists on their way have landed).
        for (const auto& save : backend.saves)
            save.resolve(QByteArray());
        scheduler.runUntilIdle();
        store->saveFavouritesToServer();
        scheduler.runUntilIdle();
        QStringList sent;
        // The stop is the last entry of the newest save, and its routes are sent as objects with
        // an id.
        for (const auto& r : backend.saves.back().body.last().toObject().value(u"routes").toArray())
            sent.append(r.toObject().value(u"id").toString());
        QStringList expectedIds;
        // Takes the text before the first colon, so "R9:" gives "R9". A route unknown to the stop
        // must therefore still be sent.
        for (const QString& k : expected)
            expectedIds.append(k.section(QLatin1Char(':'), 0, 0));
        EXPECT_EQ(sent, expectedIds) << c.what;
    }
}

TEST_F(FavouritesTest, AKnownStopIsNotReplacedAndAReloadCancelsTheOlderDetails)
{
    load({stopEntry(u"Central"_qs, u"123"_qs, {u"R1"_qs})});
    // The position is remembered because back() means the newer request once the second load has
    // run.
    const auto first = details.requests.size() - 1;
    load({stopEntry(u"Central"_qs, u"123"_qs, {u"R1"_qs})});
    // The first store's request was cancelled: its answer changes nothing.
    details.requests[first].resolve(detailsAnswer(QStringList{u"R1"_qs}));
    scheduler.runUntilIdle();
    EXPECT_TRUE(store->favouriteStops().first().routes.isEmpty());

    // A stop whose details are known is left as it is, and the list is not written.
    auto known = stop(u"123"_qs, {route(u"R1"_qs, u"One"_qs)}, {route(u"R1"_qs, u"One"_qs)});
    // Puts a fully known stop in the list while the second load's details request is still
    // unanswered.
    store->setFavouriteStops({known});
    int writes = 0;
    auto counting = store->favouriteStopsPublisher().sink([&](const auto&) { ++writes; });
    details.requests.back().resolve(detailsAnswer(QStringList{u"R1"_qs}));
    scheduler.runUntilIdle();
    // The one call is the current list handed over on subscribing. A second would mean that the
    // details answer had written the list.
    EXPECT_EQ(writes, 1);
    // The answer carries three routes, so a size of 1 shows that the known stop was not
    // overwritten, while the per-stop store did take the details.
    EXPECT_EQ(store->favouriteStops().first().routes.size(), 1);
    EXPECT_TRUE(store->favouriteStopStores().first()->pointOfInterest());
}

TEST_F(FavouritesTest, AFailedDetailsLoadIsPublishedAndLeavesThePlaceholder)
{
    load({stopEntry(u"Central"_qs, u"123"_qs, {u"R1"_qs})});
    const auto& stopStore = store->favouriteStopStores().first();
    std::optional<backend::BackendError> published;
    auto errors = stopStore->presentErrorAlertPublisher().sink([&](const auto& e) { published = e; });
    // This is well-formed JSON with no feature in it, so the load fails for want of a stop and not
    // on a syntax error.
    details.requests.back().resolve(QByteArray("{\"features\": []}"));
    scheduler.runUntilIdle();
    EXPECT_TRUE(published);
    EXPECT_FALSE(stopStore->pointOfInterest());
    EXPECT_TRUE(store->favouriteStops().first().routes.isEmpty());
    EXPECT_TRUE(console.lines().join(u"\n").contains(u"Error :"_qs));
}
