/*
 * Checks how a favourites store keeps a user's places and stops in step with a server that other
 * devices change too. A test makes a change on the store, runs the scheduler until idle, answers
 * the loads, reads and saves recorded by a fake backend, then looks at the lists, the statuses and
 * the body sent. To save, the store reads the server's list, joins it with its own against the
 * last list both had in common, and sends the result on the entity tag of that read. Nothing is
 * sent before a list has been loaded, so a test about saving normally calls load() first. Changes
 * that could not be sent are kept per user in the defaults and come back after a restart.
 */
#include "favourites_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace favourites_test;
using Status = backend::FavouritesStoreStatus;
using Type = model::FavouriteType;

namespace {

// Builds one string for each place, such as "a/home/Place", in list order, so that a single
// comparison covers id, kind, name and order together.
QStringList placeKeys(const QList<model::FavouriteItem>& places)
{
    QStringList keys;
    for (const auto& p : places)
        keys.append(p.id() + QLatin1Char('/') + model::rawValue(p.type()) + QLatin1Char('/') + p.name());
    return keys;
}

// An entry without a text label gives an empty string and still takes its position, so comparing
// the result also checks how many entries were sent.
QStringList labels(const QJsonArray& body)
{
    QStringList list;
    for (const auto& entry : body)
        list.append(entry.toObject().value(u"label").toString());
    return list;
}

} // namespace

TEST_F(FavouritesTest, ALoadReplacesBothListsWithPlacesAndPlaceholderStops)
{
    // This place is there to be replaced: the size of 1 checked after the load shows that the
    // server's list took over and was not appended.
    store->setFavouritePlaces({place(u"old"_qs, Type::other)});
    load({placeEntry(u"Home"_qs, u"home"_qs, -37.8136, 144.9631),
          stopEntry(u"Central"_qs, u"123"_qs, {u"R1"_qs, u"R2"_qs})});

    ASSERT_EQ(store->favouritePlaces().size(), 1);
    const auto& home = store->favouritePlaces().first();
    // The id of a loaded place is made from its position, latitude and longitude joined by an
    // underscore. Whole numbers keep one decimal, so 5 and 6 give "5.0_6.0" in the tests further
    // down.
    EXPECT_EQ(home.id(), u"-37.8136_144.9631"_qs);
    EXPECT_EQ(home.name(), u"Home"_qs);
    EXPECT_EQ(home.originName(), u"Home"_qs);
    EXPECT_EQ(home.type(), Type::home);

    ASSERT_EQ(store->favouriteStops().size(), 1);
    const auto& central = store->favouriteStops().first();
    EXPECT_EQ(central.name, u"Central"_qs);
    EXPECT_EQ(central.type, model::PointOfInterestType::bus_stop);
    EXPECT_TRUE(central.isFavourite);
    // The server's entry holds the chosen route ids but no position and no full route list. The
    // stop is therefore a placeholder: the ids go to favouritedRoutes, while routes stays empty
    // and the latitude stays 0.
    EXPECT_TRUE(central.routes.isEmpty());
    ASSERT_EQ(central.favouritedRoutes.size(), 2);
    EXPECT_EQ(central.favouritedRoutes[1].id, u"R2"_qs);
    EXPECT_EQ(central.geometry.latitude, 0);

    ASSERT_EQ(store->favouriteStopStores().size(), 1);
    const auto& stopStore = store->favouriteStopStores().first();
    EXPECT_EQ(stopStore->pointOfInterestId(), u"123"_qs);
    // Two routes were chosen, R1 and R2, but the filter of the stop's store takes the first one
    // only. A stop without routes gets an empty filter.
    ASSERT_EQ(stopStore->selectedRoutesFilters().size(), 1);
    EXPECT_EQ(stopStore->selectedRoutesFilters().first().id, u"R1"_qs);
    // Its departures ask for the first chosen route only.
    ASSERT_FALSE(departures.requests.empty());
    EXPECT_EQ(departures.requests.back().routeIds, QStringList{u"R1"_qs});
    EXPECT_EQ(store->status(), Status::idle);
    EXPECT_TRUE(store->isLoadedForSession());

    // The console says how many, not what: no address, no position, no name.
    EXPECT_EQ(console.lines().filter(u"Recieved 2 Favourites"_qs).size(), 1)
        << console.lines().join(u'\n').toStdString();
    // The longitude is also part of the place's id, so a line that logged the id would fail here
    // as well.
    for (const QString& personal : {u"Main St"_qs, u"144.9631"_qs, u"Central"_qs})
        EXPECT_TRUE(console.lines().filter(personal).isEmpty()) << personal.toStdString();
}

// The list emptied on another device is a change like any other.
TEST_F(FavouritesTest, AnEmptyAnswerEmptiesTheListsAndAnEmptiedListIsJoinedAsAChange)
{
    // Three answers that all mean an empty list: no body, a bare empty array, and an object with
    // an empty favourites array. Each round loads a place and a stop first, so the empty lists
    // afterwards are the work of this answer.
    for (const QByteArray& body : {QByteArray(), QByteArray("[]"), QByteArray(R"({"favourites": []})")}) {
        load({placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0), stopEntry(u"Central"_qs, u"S1"_qs, {})});
        ASSERT_EQ(store->favouriteStopStores().size(), 1);
        auto fetched = store->fetchFavouritesFromServer();
        backend.loads.back().resolve(body);
        scheduler.runUntilIdle();
        EXPECT_TRUE(store->favouritePlaces().isEmpty()) << body.constData();
        EXPECT_TRUE(store->favouriteStops().isEmpty());
        EXPECT_TRUE(store->favouriteStopStores().isEmpty());
        EXPECT_EQ(store->status(), Status::idle);
    }

    // Read [s1, s2]; another device removes both; this one adds s3: the backend is to hold [s3].
    load({stopEntry(u"One"_qs, u"s1"_qs, {}), stopEntry(u"Two"_qs, u"s2"_qs, {})});
    // The list both sides last agreed on is [s1, s2], and the server now has none of it. Entries
    // in the common list that the server lacks were removed elsewhere and go here too; s3 is not
    // in the common list, so it was added here and stays. If the emptied list were taken for
    // "nothing known", s1 and s2 would be sent back.
    backend.onServer = {};
    store->adddFavouritePOIItem(stop(u"s3"_qs));
    scheduler.runUntilIdle();
    ASSERT_FALSE(backend.saves.empty());
    EXPECT_EQ(labels(backend.saves.back().body), QStringList{u"Stop s3"_qs});
    EXPECT_FALSE(store->isPOIFavourited(u"s1"_qs));
    EXPECT_TRUE(store->isPOIFavourited(u"s3"_qs));
}

TEST_F(FavouritesTest, LoadFailures)
{
    // This place shows whether a load touched the list. It has to be there after the 404 and after
    // both failures below.
    store->setFavouritePlaces({place(u"h"_qs, Type::home)});

    // No favourites yet: nothing changes, the one value still comes, and the list counts as loaded.
    bool delivered = false;
    auto subscription = store->fetchFavouritesFromServer().sink([&](const rx::Unit&) { delivered = true; });
    backend.loads.back().reject(statusError(404));
    scheduler.runUntilIdle();
    EXPECT_TRUE(delivered);
    EXPECT_EQ(store->status(), Status::idle);
    EXPECT_EQ(store->favouritePlaces().size(), 1);
    EXPECT_TRUE(store->isLoadedForSession());

    // The 404 above left the list counted as loaded. Signing out resets that, so
    // isLoadedForSession() being false below says something about the failed loads.
    signOut();
    // A server failure, and an answer with one unreadable entry: the lists stay, the load fails.
    for (const bool unreadable : {false, true}) {
        std::optional<backend::BackendError> failure;
        statuses.clear();
        auto failing =
            store->fetchFavouritesFromServer().sink([](const rx::Unit&) {},
                                                    [&](const rx::Completion<backend::BackendError>& c) {
                                                        if (c.isFailure())
                                                            failure = c.error();
                                                    });
        // An entry with nothing but a label fails the whole load. That differs from an entry whose
        // coordinate object holds no usable numbers, which is passed over and kept for the next
        // save, as a later test checks.
        if (unreadable)
            backend.loads.back().resolve(answer({QJsonObject{{u"label"_qs, u"No coordinate"_qs}}}));
        else
            backend.loads.back().reject(statusError(503));
        scheduler.runUntilIdle();
        EXPECT_TRUE(failure);
        // The store leaves fetchingData through idle before it reports the error, and the error is
        // the state it rests in. Code that watches the status sees a short idle before a failure,
        // so idle alone does not mean success.
        EXPECT_EQ(statuses, (QList<Status>{Status::fetchingData, Status::idle, Status::hasFetchingError}));
        EXPECT_EQ(store->favouritePlaces().size(), 1);
        EXPECT_FALSE(store->isLoadedForSession());
    }
}

TEST_F(FavouritesTest, ASaveAfterAFailedLoadSendsNothingUntilTheListIsLoaded)
{
    auto fetched = store->fetchFavouritesFromServer();
    backend.loads.back().reject(statusError(503));
    scheduler.runUntilIdle();
    statuses.clear();

    // The change is made on the screen, but the empty list must not replace the server's.
    store->addFavouriteItem(place(u"new"_qs, Type::other, u"Gym"_qs));
    store->adddFavouritePOIItem(stop(u"S2"_qs, {route(u"R9"_qs)}));
    EXPECT_TRUE(backend.saves.empty());
    EXPECT_EQ(store->favouritePlaces().size(), 1);
    // The first change finds no loaded list: it reports a saving error and starts a reload. Only
    // the first three statuses are compared, which leaves out what the second change adds.
    EXPECT_EQ(statuses.mid(0, 3),
              (QList<Status>{Status::idle, Status::hasSavingError, Status::fetchingData}));
    // One reload at a time.
    ASSERT_EQ(backend.loads.size(), 2u);

    // The same list answers the reload and the read that goes before the save, so the join meets
    // no further change from elsewhere.
    backend.onServer = {placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0),
                        stopEntry(u"Central"_qs, u"123"_qs, {u"R1"_qs})};
    backend.loads.back().resolve(answer(backend.onServer));
    scheduler.runUntilIdle();
    // Both changes go out in one save as soon as the reload has landed; neither has to be made
    // again.
    ASSERT_EQ(backend.saves.size(), 1u);
    // Places come first in rank order, so the home goes before Gym, an "other". Then the stops
    // follow, the server's Central ahead of the one added here.
    EXPECT_EQ(labels(backend.saves.back().body),
              (QStringList{u"Home"_qs, u"Gym"_qs, u"Central"_qs, u"Stop S2"_qs}));
    EXPECT_EQ(store->favouriteStopStores().size(), 2);
    // The save has not been answered yet, so the status stays at saving.
    EXPECT_EQ(store->status(), Status::savingFavourites);

    // Sign-out forgets that the list was loaded.
    signOut();
    EXPECT_FALSE(store->isLoadedForSession());
}

TEST_F(FavouritesTest, SignOutStopsARunningLoad)
{
    auto fetched = store->fetchFavouritesFromServer();
    signOut();
    EXPECT_EQ(store->status(), Status::idle);
    EXPECT_TRUE(backend.loads.back().promise);
    // The answer is delivered after the sign-out on purpose. It must reach neither the lists nor
    // the departures, or one user's favourites would show up with nobody signed in.
    backend.loads.back().resolve(answer({stopEntry(u"Central"_qs, u"123"_qs, {u"R1"_qs})}));
    scheduler.runUntilIdle();
    EXPECT_TRUE(store->favouriteStops().isEmpty());
    EXPECT_TRUE(store->favouriteStopStores().isEmpty());
    EXPECT_TRUE(departures.requests.empty());
    EXPECT_FALSE(store->isPOIFavourited(u"123"_qs));
    EXPECT_EQ(store->status(), Status::idle);

    // Another user straight after the first: the first user's load is stopped as well.
    user.send(model::User{u"uid-1"_qs, {}, {}, {}});
    auto again = store->fetchFavouritesFromServer();
    // The uid alone decides whether this is the same user. Here it is unchanged and only another
    // field is filled in, so the load goes on; the uid-2 that follows is a different user and ends
    // it.
    user.send(model::User{u"uid-1"_qs, u"+61400000000"_qs, {}, {}});
    EXPECT_EQ(store->status(), Status::fetchingData) << "the same user keeps the load";
    user.send(model::User{u"uid-2"_qs, {}, {}, {}});
    backend.loads.back().resolve(answer({stopEntry(u"Central"_qs, u"123"_qs, {u"R1"_qs})}));
    scheduler.runUntilIdle();
    EXPECT_TRUE(store->favouriteStops().isEmpty());
    EXPECT_FALSE(store->isLoadedForSession());
}

TEST_F(FavouritesTest, TheSentListHasPlacesFirstThenStops)
{
    load({});
    // The stop is added before the place, so the place coming first in the body is the order of
    // the sent list and not the order of the changes.
    store->adddFavouritePOIItem(stop(u"S"_qs, {route(u"R1"_qs)}));
    store->addFavouriteItem(model::FavouriteItem(u"id-1"_qs, u"Home"_qs, u"12 Collins St"_qs, std::nullopt,
                                                 -37.8136, 144.9631, Type::home));
    scheduler.runUntilIdle();
    const QJsonArray body = backend.saves.back().body;
    ASSERT_EQ(body.size(), 2);
    const QJsonObject home = body[0].toObject();
    EXPECT_EQ(home.value(u"label").toString(), u"Home"_qs);
    EXPECT_EQ(home.value(u"type").toString(), u"home"_qs);
    // The place was given an address, but it is not sent. A null QString equals an empty one, so
    // this check holds whether the key is absent or its text is empty.
    EXPECT_EQ(home.value(u"address").toString(), QString());
    EXPECT_EQ(home.value(u"coordinate").toObject().value(u"latitude").toDouble(), -37.8136);
    // The id stays on the device. A place read back from the server gets its id from its position,
    // so "id-1" would not survive a round trip.
    EXPECT_FALSE(home.contains(u"id"));
    const QJsonObject s = body[1].toObject();
    EXPECT_EQ(s.value(u"stopId").toString(), u"S"_qs);
    EXPECT_EQ(s.value(u"type").toString(), u"public-transport"_qs);
    EXPECT_EQ(s.value(u"routes").toArray(), (QJsonArray{QJsonObject{{u"id"_qs, u"R1"_qs}}}));
}

TEST_F(FavouritesTest, OnlyTheLastOfTwoSavesReports)
{
    load({});
    bool firstSucceeded = false;
    store->saveFavouritesToServer([&] { firstSucceeded = true; });
    scheduler.runUntilIdle();
    // The second call takes over the reporting: from here on the first save's callback must not
    // run, even though the server accepts that save below.
    store->saveFavouritesToServer();
    scheduler.runUntilIdle();
    // The first list is on its way: the second save waits for it to land before it reads.
    ASSERT_EQ(backend.saves.size(), 1u);
    // Cleared before the first save is answered, so the list would also show an idle or an error
    // reported for that first save. Only the end of the second one may appear.
    statuses.clear();
    backend.saves[0].resolve(QByteArray("[]"));
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 2u);
    backend.saves[1].reject(statusError(500));
    scheduler.runUntilIdle();
    EXPECT_FALSE(firstSucceeded);
    EXPECT_EQ(statuses, (QList<Status>{Status::idle, Status::hasSavingError}));
}

TEST_F(FavouritesTest, AFailedSaveKeepsTheChange)
{
    load({});
    store->addFavouriteItem(place(u"a"_qs, Type::other));
    scheduler.runUntilIdle();
    backend.saves.back().reject(statusError(500));
    scheduler.runUntilIdle();
    // A failed save does not undo the change: the place stays on the screen and only the status
    // tells of the failure.
    EXPECT_EQ(store->favouritePlaces().size(), 1);
    EXPECT_EQ(store->status(), Status::hasSavingError);
}

TEST_F(FavouritesTest, PlacesAreMatchedByKindAndId)
{
    // The cases fix how an added place finds the one it replaces. A second home replaces the first
    // although the ids differ, "a" and "b". An "other" replaces only an "other" with the same id.
    // The same id under another kind is a separate place, so one position can be both home and
    // work.
    struct Case {
        const char* what;
        QList<model::FavouriteItem> before;
        model::FavouriteItem added;
        QStringList after;
    };
    // In the last case the list starts as o1, o2, w and an education place is added. Ranks run
    // home, work, education, other, which gives w, e, o1, o2. The two others tie and keep their
    // order, so the sort has to be stable.
    const QList<Case> cases{
        {"a second home replaces the first",
         {place(u"a"_qs, Type::home), place(u"x"_qs, Type::other)},
         place(u"b"_qs, Type::home, u"New"_qs),
         {u"b/home/New"_qs, u"x/other/Place"_qs}},
        {"a work where the home is keeps both",
         {place(u"a"_qs, Type::home)},
         place(u"a"_qs, Type::work),
         {u"a/home/Place"_qs, u"a/work/Place"_qs}},
        {"an other with the home's id leaves the home",
         {place(u"a"_qs, Type::home)},
         place(u"a"_qs, Type::other, u"Gym"_qs),
         {u"a/home/Place"_qs, u"a/other/Gym"_qs}},
        {"an other replaces the other of its id",
         {place(u"a"_qs, Type::other), place(u"b"_qs, Type::other)},
         place(u"a"_qs, Type::other, u"Renamed"_qs),
         {u"a/other/Renamed"_qs, u"b/other/Place"_qs}},
        {"the list is kept in rank order, equal ranks in their order",
         {place(u"o1"_qs, Type::other), place(u"o2"_qs, Type::other), place(u"w"_qs, Type::work)},
         place(u"e"_qs, Type::education),
         {u"w/work/Place"_qs, u"e/education/Place"_qs, u"o1/other/Place"_qs, u"o2/other/Place"_qs}},
    };
    load({});
    for (const Case& c : cases) {
        // Setting the whole list anew keeps one case from leaking into the next. The scheduler is
        // not run before the check, so the add has to show at once and not only when the save is
        // through.
        store->setFavouritePlaces(c.before);
        store->addFavouriteItem(c.added);
        EXPECT_EQ(placeKeys(store->favouritePlaces()), c.after) << c.what;
    }
}

TEST_F(FavouritesTest, DeletingAPlaceRemovesOnlyThatKind)
{
    load({});
    // Both places share the id "a", so a delete that matched by id alone would remove the home as
    // well.
    store->setFavouritePlaces({place(u"a"_qs, Type::home), place(u"a"_qs, Type::work)});
    const auto sent = backend.saves.size();
    store->deleteFavouriteItem(place(u"a"_qs, Type::work));
    scheduler.runUntilIdle();
    EXPECT_EQ(placeKeys(store->favouritePlaces()), QStringList{u"a/home/Place"_qs});
    EXPECT_EQ(backend.saves.size(), sent + 1);
}

TEST_F(FavouritesTest, StopsKeepTheirStoreWhenAddedAgain)
{
    load({});
    store->adddFavouritePOIItem(stop(u"A"_qs, {route(u"R1"_qs)}));
    store->adddFavouritePOIItem(stop(u"B"_qs, {}));
    // Held to compare later: adding A again must update this very store, not put a new one in its
    // place.
    const auto storeA = store->favouriteStopStores().first();
    EXPECT_TRUE(store->favouriteStopStores()[1]->selectedRoutesFilters().isEmpty());
    const auto detailsAsked = details.requests.size();

    // The same two stops remain, but A's routes now start with R2. The stop moves its filter to R2
    // in the store it already has, and the count of detail requests must not grow, since nothing
    // about the stop itself has to be fetched again.
    store->adddFavouritePOIItem(stop(u"A"_qs, {route(u"R2"_qs), route(u"R1"_qs)}));
    EXPECT_EQ(store->favouriteStops().first().favouritedRoutes.first().id, u"R2"_qs);
    EXPECT_EQ(store->favouriteStopStores().first(), storeA);
    EXPECT_EQ(storeA->selectedRoutesFilters(), (QList<model::Route>{route(u"R2"_qs)}));
    EXPECT_EQ(details.requests.size(), detailsAsked);

    // Removing a stop that is no favourite still sends the list.
    const auto sent = backend.saves.size();
    store->deleteFavouritePOIItem(stop(u"Z"_qs));
    scheduler.runUntilIdle();
    EXPECT_EQ(store->favouriteStops().size(), 2);
    EXPECT_EQ(backend.saves.size(), sent + 1);

    store->deleteFavouritePOIItem(stop(u"A"_qs));
    ASSERT_EQ(store->favouriteStopStores().size(), 1);
    EXPECT_EQ(store->favouriteStopStores().first()->pointOfInterestId(), u"B"_qs);
    EXPECT_TRUE(store->isPOIFavourited(u"B"_qs));
    EXPECT_FALSE(store->isPOIFavourited(u"A"_qs));
}

TEST_F(FavouritesTest, ASaveJoinsWhatAnotherDeviceSavedSinceTheLastRead)
{
    load({placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0), placeEntry(u"Gym"_qs, u"other"_qs, 3.0, 4.0)});
    // Meanwhile the user's other device added Work and removed the gym.
    backend.onServer = {placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0),
                        placeEntry(u"Work"_qs, u"work"_qs, 5, 6)};
    backend.tag = "\"v2\"";

    // The join, traced: the common list is [Home, Gym], the server has [Home, Work], this device
    // has [Home, Gym, C]. Gym is missing on the server and was common, so it was removed there and
    // goes. Work is new there and is taken. C is new here and stays. The result is Home, Work, C.
    store->adddFavouritePOIItem(stop(u"C"_qs, {route(u"R1"_qs)}));
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 1u);
    EXPECT_EQ(labels(backend.saves.back().body), (QStringList{u"Home"_qs, u"Work"_qs, u"Stop C"_qs}));
    // The tag is that of the read just before the save. With the older tag from the load, a server
    // that has moved on would refuse the save.
    EXPECT_EQ(backend.saves.back().ifMatch, QByteArray("\"v2\""));
    EXPECT_EQ(placeKeys(store->favouritePlaces()),
              (QStringList{u"1.5_2.0/home/Home"_qs, u"5.0_6.0/work/Work"_qs}));
    ASSERT_EQ(store->favouriteStopStores().size(), 1);
    EXPECT_EQ(store->favouriteStopStores().first()->pointOfInterestId(), u"C"_qs);
    backend.saves.back().resolve(QByteArray("[]"));
    scheduler.runUntilIdle();
    EXPECT_EQ(store->status(), Status::idle);

    // What was sent is the new common ground: the other device removing Work afterwards is taken too.
    backend.onServer = {placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0),
                        stopEntry(u"Stop C"_qs, u"C"_qs, {u"R1"_qs})};
    // The common list is now what was sent, [Home, Work, C]. The server has [Home, C], so Work was
    // removed there and goes here too, and D is added. With the common list still at the first
    // load, Work would look like an addition of this device and would be sent back.
    store->adddFavouritePOIItem(stop(u"D"_qs));
    scheduler.runUntilIdle();
    EXPECT_EQ(labels(backend.saves.back().body), (QStringList{u"Home"_qs, u"Stop C"_qs, u"Stop D"_qs}));
}

TEST_F(FavouritesTest, ARefusedSaveReadsJoinsAndSendsAgainAFewTimesAtMost)
{
    load({placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0)});
    backend.onServer = {placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0)};
    backend.tag = "\"v1\"";
    store->addFavouriteItem(place(u"w"_qs, Type::work, u"Work"_qs, 5, 6));
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 1u);
    EXPECT_EQ(backend.saves.back().ifMatch, QByteArray("\"v1\""));

    // Another device saved between this device's read and its save.
    backend.onServer = {placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0),
                        stopEntry(u"Central"_qs, u"123"_qs, {})};
    backend.tag = "\"v2\"";
    // Status 412 means that the condition failed: the server's list no longer has the tag "v1" the
    // save was built on. The store has to read again and join before it sends, or it would
    // overwrite Central.
    backend.saves.back().reject(statusError(412));
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 2u);
    EXPECT_EQ(backend.saves.back().ifMatch, QByteArray("\"v2\""));
    EXPECT_EQ(labels(backend.saves.back().body), (QStringList{u"Home"_qs, u"Work"_qs, u"Central"_qs}));
    EXPECT_TRUE(store->isPOIFavourited(u"123"_qs));
    // A refused save that is being tried again is still one running save to the user: no idle and
    // no error show between the tries.
    EXPECT_EQ(store->status(), Status::savingFavourites);

    // Refused every time: it gives up after the third try, says so, and keeps the change.
    backend.saves.back().reject(statusError(412));
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 3u);
    // Cleared just before the third refusal, so the comparison below covers only the giving up.
    statuses.clear();
    backend.saves.back().reject(statusError(412));
    scheduler.runUntilIdle();
    EXPECT_EQ(backend.saves.size(), 3u);
    EXPECT_EQ(statuses, (QList<Status>{Status::idle, Status::hasSavingError}));
    EXPECT_EQ(console.lines().filter(u"kept changing on the server"_qs).size(), 1)
        << console.lines().join(u'\n').toStdString();
    // The join keeps the id "w" this device gave the place, though the sent entry holds none. Home
    // has its id from its position.
    EXPECT_EQ(placeKeys(store->favouritePlaces()), (QStringList{u"1.5_2.0/home/Home"_qs, u"w/work/Work"_qs}));
}

TEST_F(FavouritesTest, ASaveWhoseReadFailsSendsNothingAndKeepsTheChange)
{
    load({placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0)});
    backend.answerReadsAtOnce = false;
    store->addFavouriteItem(place(u"w"_qs, Type::work, u"Work"_qs));
    // The read starts with the change itself: it can be answered here before the scheduler has
    // run. With answerReadsAtOnce off, each read waits for the test to resolve or reject it.
    backend.reads.back().reject(statusError(503));
    scheduler.runUntilIdle();
    EXPECT_TRUE(backend.saves.empty());
    EXPECT_EQ(store->status(), Status::hasSavingError);
    EXPECT_EQ(store->favouritePlaces().size(), 2);

    // No list on the server (404): this device's list goes as it stands, only where none exists.
    store->adddFavouritePOIItem(stop(u"S"_qs));
    backend.reads.back().reject(statusError(404));
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 1u);
    EXPECT_EQ(labels(backend.saves.back().body), (QStringList{u"Home"_qs, u"Work"_qs, u"Stop S"_qs}));
    // Without a list there is no tag to save on. The save instead carries the condition that no
    // list exists, so a list another device creates in the meantime makes the server refuse and is
    // not overwritten.
    EXPECT_TRUE(backend.saves.back().ifNoneExists);
    EXPECT_TRUE(backend.saves.back().ifMatch.isEmpty());

    // There was one after all (that 404 was a fault): refused, read again, joined, sent on its tag.
    backend.onServer = {placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0), stopEntry(u"Central"_qs, u"C"_qs, {})};
    backend.tag = "\"v7\"";
    // The refused save must not become the common list. If [Home, Work, S] counted as common, Work
    // and S would be missing on the server, look as if removed there, and be lost. Measured
    // against the list loaded at the start they are additions of this device and stay, and Central
    // is taken.
    backend.saves.back().reject(statusError(412));
    scheduler.runUntilIdle();
    ASSERT_FALSE(backend.reads.empty());
    backend.reads.back().resolve(QJsonDocument(backend.onServer).toJson());
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 2u);
    EXPECT_FALSE(backend.saves.back().ifNoneExists);
    EXPECT_EQ(backend.saves.back().ifMatch, QByteArray("\"v7\""));
    EXPECT_EQ(labels(backend.saves.back().body),
              (QStringList{u"Home"_qs, u"Work"_qs, u"Stop S"_qs, u"Central"_qs}));
}

// A read before a save answered without an entity tag: nothing goes unconditionally to a backend that
// gives tags; it reads again, and saves on the tag of a read that has one.
TEST_F(FavouritesTest, AReadWithoutAnEntityTagIsReadAgainBeforeAnythingIsSent)
{
    load({placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0)});
    backend.onServer = {placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0)};
    store->addFavouriteItem(place(u"w"_qs, Type::work, u"Work"_qs, 5, 6));
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 1u);
    EXPECT_EQ(backend.saves.back().ifMatch, QByteArray("\"v0\""));
    backend.saves.back().resolve(QByteArray("\"v1\""));
    scheduler.runUntilIdle();

    // An untagged answer, then a tagged one: it waits for the tag.
    backend.answerReadsAtOnce = false;
    backend.tag.clear();
    store->adddFavouritePOIItem(stop(u"S"_qs));
    ASSERT_EQ(backend.reads.size(), 1u);
    // The tag is set before the first read is answered, yet that read still counts as untagged:
    // the fake notes the tag when a read is made. The second read, made after this point, carries
    // "v2".
    backend.tag = "\"v2\"";
    backend.reads.back().resolve(QJsonDocument(backend.onServer).toJson());
    scheduler.runUntilIdle();
    EXPECT_EQ(backend.saves.size(), 1u) << "nothing sent on an untagged read";
    ASSERT_EQ(backend.reads.size(), 2u);
    backend.reads.back().resolve(QJsonDocument(backend.onServer).toJson());
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 2u);
    EXPECT_EQ(backend.saves.back().ifMatch, QByteArray("\"v2\""));
    backend.saves.back().resolve(QByteArray());
    scheduler.runUntilIdle();

    // Never a tag: a few reads, then given up for now, the change kept, nothing sent.
    backend.tag.clear();
    store->adddFavouritePOIItem(stop(u"T"_qs));
    int reads = 0;
    // The limit of 10 only keeps the test from looping without end if the store never gave up. How
    // many reads it makes is left open; the check below asks for more than one.
    while (store->status() == Status::savingFavourites && reads < 10) {
        backend.reads.back().resolve(QJsonDocument(backend.onServer).toJson());
        scheduler.runUntilIdle();
        ++reads;
    }
    EXPECT_GT(reads, 1);
    // Both saves date from earlier. The change of T has sent nothing and lives on as an unsaved
    // change.
    EXPECT_EQ(backend.saves.size(), 2u);
    EXPECT_EQ(store->status(), Status::hasSavingError);
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_TRUE(store->isPOIFavourited(u"T"_qs));
}

// Read [s1, s2]; another device adds s4; this one adds s3 and joins [s1, s2, s3, s4], but a third removes
// s4 before that save lands. The join after the refusal starts from the list that save was built on, so
// the removal holds.
TEST_F(FavouritesTest, AJoinAfterARefusalStartsFromTheListTheRefusedSaveWasBuiltOn)
{
    load({stopEntry(u"One"_qs, u"s1"_qs, {}), stopEntry(u"Two"_qs, u"s2"_qs, {})});
    backend.onServer = {stopEntry(u"One"_qs, u"s1"_qs, {}), stopEntry(u"Two"_qs, u"s2"_qs, {}),
                        stopEntry(u"Four"_qs, u"s4"_qs, {})};
    backend.tag = "\"v2\"";
    store->adddFavouritePOIItem(stop(u"s3"_qs));
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 1u);
    EXPECT_EQ(labels(backend.saves.back().body),
              (QStringList{u"One"_qs, u"Two"_qs, u"Stop s3"_qs, u"Four"_qs}));

    backend.onServer = {stopEntry(u"One"_qs, u"s1"_qs, {}), stopEntry(u"Two"_qs, u"s2"_qs, {})};
    backend.tag = "\"v3\"";
    // The refused save was joined from [s1, s2, s4], so that is now the common list. The server
    // has [s1, s2], which makes s4 a removal, and s3 stays as this device's own. Against the older
    // [s1, s2], the s4 already taken into this device's list would look like its own addition and
    // come back.
    backend.saves.back().reject(statusError(412));
    scheduler.runUntilIdle();
    ASSERT_EQ(backend.saves.size(), 2u);
    EXPECT_EQ(backend.saves.back().ifMatch, QByteArray("\"v3\""));
    EXPECT_EQ(labels(backend.saves.back().body), (QStringList{u"One"_qs, u"Two"_qs, u"Stop s3"_qs}));
    EXPECT_FALSE(store->isPOIFavourited(u"s4"_qs));
}

// Refused three times: the change stays on the device, the user is told once, and the next start sends
// it, joined with what the backend holds by then.
TEST_F(FavouritesTest, AChangeNotSavedIsKeptOnTheDeviceAndSentAfterARestart)
{
    load({placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0)});
    store->addFavouriteItem(place(u"w"_qs, Type::work, u"Work"_qs, 5, 6));
    // Each round runs the scheduler first, so that the next try has been sent before it is
    // refused. The run after the loop lets the store act on the third refusal.
    for (int round = 0; round < 3; ++round) {
        scheduler.runUntilIdle();
        backend.saves.back().reject(statusError(412));
    }
    scheduler.runUntilIdle();
    EXPECT_EQ(store->status(), Status::hasSavingError);
    EXPECT_TRUE(store->hasUnsavedChanges());
    // Three refusals make one alert: the user is told when the store gives up, not at each try.
    ASSERT_EQ(alertsShown.size(), 1);
    EXPECT_EQ(alertsShown.first().id, kit::LumraAlert::LumraAlertId::dashboard);
    EXPECT_TRUE(alertsShown.first().primaryAction) << "a retry";
    EXPECT_TRUE(defaults.contains(favourites::FavouriteManager::unsavedKey));

    // Another change that fails too is not told again.
    store->adddFavouritePOIItem(stop(u"S"_qs));
    scheduler.runUntilIdle();
    backend.saves.back().reject(statusError(500));
    scheduler.runUntilIdle();
    EXPECT_EQ(alertsShown.size(), 1);

    // The app ends and starts again; meanwhile another device added Central.
    const auto sent = backend.saves.size();
    restart();
    scheduler.runUntilIdle();
    // Work was added with the id "w" but comes back as "5.0_6.0", since a restored place gets its
    // id from its position. Code must not rely on an id staying the same over a restart.
    EXPECT_EQ(placeKeys(store->favouritePlaces()),
              (QStringList{u"1.5_2.0/home/Home"_qs, u"5.0_6.0/work/Work"_qs}));
    EXPECT_TRUE(store->isPOIFavourited(u"S"_qs));
    EXPECT_EQ(backend.saves.size(), sent) << "nothing goes before the list is loaded";

    load({placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0), stopEntry(u"Central"_qs, u"123"_qs, {})});
    ASSERT_EQ(backend.saves.size(), sent + 1);
    // The common list [Home] is kept with the unsaved changes, which lets the join tell the two
    // sides apart even after a restart: Work and S are new here, Central is new on the server, and
    // all four are sent.
    EXPECT_EQ(labels(backend.saves.back().body),
              (QStringList{u"Home"_qs, u"Work"_qs, u"Stop S"_qs, u"Central"_qs}));
    backend.saves.back().resolve(QByteArray("[]"));
    scheduler.runUntilIdle();
    EXPECT_EQ(store->status(), Status::idle);
    EXPECT_FALSE(store->hasUnsavedChanges());
    // The kept copy goes only once the server has accepted the save. Removed any sooner, a failure
    // of that save would lose the changes at the next restart.
    EXPECT_FALSE(defaults.contains(favourites::FavouriteManager::unsavedKey));
    EXPECT_EQ(alertsShown.size(), 1);
}

// Another device's texts go back as they came on every path a kept entry takes: the save, the unsaved
// list kept on this device, and the list restored from it after a restart, a byte-order mark that opens a
// member's name or its value included.
TEST_F(FavouritesTest, AByteOrderMarkInAnotherDevicesEntryOutlivesAnUnsavedRestart)
{
    const QString bom(QChar(0xFEFF));
    QJsonObject home = placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0);
    home.insert(bom + u"note"_qs, bom + u"gate 4"_qs);
    // A latitude of 91 lies beyond the pole, so the app cannot use this entry as a place. It has
    // to travel along untouched all the same.
    QJsonObject offEarth = placeEntry(u"Far"_qs, u"other"_qs, 91, 2.0);
    offEarth.insert(bom + u"by"_qs, bom + u"web"_qs);
    const auto kept = [&](const QJsonArray& body) {
        // A failed ASSERT inside a lambda leaves only the lambda, not the test. The three entries
        // are Home, Far and the Work added here.
        ASSERT_EQ(body.size(), 3);
        const auto entry = [&body](const QString& label) {
            for (const auto& each : body)
                if (each.toObject().value(u"label").toString() == label)
                    return each.toObject();
            // With no entry found, the empty object gives an undefined value, which differs from
            // the expected text and so fails the check.
            return QJsonObject();
        };
        EXPECT_EQ(entry(u"Home"_qs).value(bom + u"note"_qs), QJsonValue(bom + u"gate 4"_qs));
        EXPECT_EQ(entry(u"Far"_qs).value(bom + u"by"_qs), QJsonValue(bom + u"web"_qs));
    };
    load({home, offEarth});
    store->addFavouriteItem(place(u"w"_qs, Type::work, u"Work"_qs, 5, 6));
    for (int round = 0; round < 3; ++round) {
        scheduler.runUntilIdle();
        // Every try is looked at, since each refusal reads and joins anew and could lose the mark
        // on the way.
        kept(backend.saves.back().body);
        backend.saves.back().reject(statusError(412));
    }
    scheduler.runUntilIdle();
    ASSERT_TRUE(defaults.contains(favourites::FavouriteManager::unsavedKey));

    restart();
    scheduler.runUntilIdle();
    load({home, offEarth});
    ASSERT_FALSE(backend.saves.empty());
    kept(backend.saves.back().body);
}

TEST_F(FavouritesTest, UnsavedChangesBelongToTheirUserAndGoWhenTheNetworkComesBack)
{
    load({placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0)});
    backend.answerReadsAtOnce = false;
    network.set(true);
    store->addFavouriteItem(place(u"w"_qs, Type::work, u"Work"_qs, 5, 6));
    // The network goes down before the read fails, so that setting it up again further down is a
    // return to the network, which is what starts the new load.
    network.set(false);
    backend.reads.back().reject(
        backend::BackendError(platform::UrlError(platform::UrlError::NotConnectedToInternet)));
    scheduler.runUntilIdle();
    EXPECT_EQ(store->status(), Status::hasSavingError);
    EXPECT_EQ(alertsShown.size(), 1);

    // Another user on this device sees none of it; the first one, signed in again, has it back.
    user.send(model::User{u"uid-2"_qs, {}, {}, {}});
    scheduler.runUntilIdle();
    EXPECT_FALSE(store->hasUnsavedChanges());
    signOut();
    user.send(model::User{u"uid-1"_qs, {}, {}, {}});
    scheduler.runUntilIdle();
    EXPECT_TRUE(store->hasUnsavedChanges());
    EXPECT_EQ(store->favouritePlaces().size(), 2);

    // Back online: the list is loaded and the change joined with it and sent.
    network.set(true);
    scheduler.runUntilIdle();
    ASSERT_FALSE(backend.loads.empty());
    backend.onServer = {placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0)};
    // Two answers are needed before anything is sent: this one for the load that the returning
    // network started, then one for the read that precedes the save.
    backend.loads.back().resolve(answer(backend.onServer));
    scheduler.runUntilIdle();
    ASSERT_FALSE(backend.reads.empty());
    backend.reads.back().resolve(QJsonDocument(backend.onServer).toJson());
    scheduler.runUntilIdle();
    // The only save of the whole test. Nothing went out when the first read failed, nor while the
    // other user was signed in.
    ASSERT_EQ(backend.saves.size(), 1u);
    EXPECT_EQ(labels(backend.saves.back().body), (QStringList{u"Home"_qs, u"Work"_qs}));
}

// What the app passes over on load, or does not use of an entry, goes back as it came with the next
// change, also with the entry itself changed or joined with another device's list.
TEST_F(FavouritesTest, ALoadChangeSaveRoundSendsBackWhatTheAppCannotReadOrDoesNotUse)
{
    const auto withCoordinate = [](QJsonObject entry, const QJsonValue& coordinate) {
        entry.insert(u"coordinate"_qs, coordinate);
        return entry;
    };
    const auto with = [](QJsonObject entry, const QString& key, const QJsonValue& value) {
        entry.insert(key, value);
        return entry;
    };
    const QJsonObject gym = placeEntry(u"Gym"_qs, u"other"_qs, -37.7, 144.8);
    const QJsonObject central = stopEntry(u"Central"_qs, u"C"_qs, {u"R1"_qs, u"R2"_qs});
    // The first four entries have a coordinate that gives no usable position, 95 being beyond the
    // pole. The others hold something extra: a note, an id from the backend, an unknown kind, an
    // altitude or a route's name. Either way the entry has to come back equal in every member.
    const struct {
        const char* label;
        QJsonObject entry;
    } cases[] = {
        {"a latitude as text",
         withCoordinate(gym, QJsonObject{{u"latitude"_qs, u"-37.7"_qs}, {u"longitude"_qs, 144.8}})},
        {"a null latitude",
         withCoordinate(gym, QJsonObject{{u"latitude"_qs, QJsonValue()}, {u"longitude"_qs, 144.8}})},
        {"no coordinate numbers", withCoordinate(gym, QJsonObject{{u"lat"_qs, -37.7}})},
        {"a latitude off the earth",
         withCoordinate(gym, QJsonObject{{u"latitude"_qs, 95}, {u"longitude"_qs, 144.8}})},
        {"a note on a place", with(gym, u"note"_qs, u"locker 12"_qs)},
        {"the backend's id of a place", with(gym, u"id"_qs, u"srv-7"_qs)},
        {"a kind the app does not know", with(gym, u"type"_qs, u"gym"_qs)},
        {"an altitude",
         withCoordinate(
             gym, QJsonObject{{u"latitude"_qs, -37.7}, {u"longitude"_qs, 144.8}, {u"altitude"_qs, 30}})},
        {"a note on a stop", with(central, u"note"_qs, u"front car"_qs)},
        {"a route's name", with(central, u"routes"_qs,
                                QJsonArray{QJsonObject{{u"id"_qs, u"R1"_qs}, {u"name"_qs, u"Tram 1"_qs}},
                                           QJsonObject{{u"id"_qs, u"R2"_qs}}})},
    };
    const QJsonObject home = placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case starts afresh. A kept change from the case before would be restored and joined
        // into this one, and an old save could be taken for the new one.
        defaults.remove(favourites::FavouriteManager::unsavedKey);
        restart();
        backend.saves.clear();
        backend.tag = "\"v0\"";
        load({home, c.entry});

        // A change of its own.
        store->adddFavouritePOIItem(stop(u"S"_qs));
        scheduler.runUntilIdle();
        ASSERT_FALSE(backend.saves.empty());
        QJsonArray body = backend.saves.back().body;
        // The comparison covers the whole entry, so a lost member, or a latitude sent as a number
        // where a text came in, fails it.
        EXPECT_TRUE(body.contains(c.entry)) << QJsonDocument(body).toJson().toStdString();
        EXPECT_TRUE(body.contains(home));
        EXPECT_EQ(body.size(), 3);
        // The fake does not store what it is sent. The body is put on the server by hand, so that
        // the next read matches the common list.
        backend.onServer = body;
        backend.saves.back().resolve(QByteArray("\"v1\""));
        scheduler.runUntilIdle();

        // The entry itself changed here (the stop's routes, the place renamed), joined with another
        // device's change: what the app does not use stays with it.
        backend.onServer.append(stopEntry(u"Other"_qs, u"O"_qs, {}));
        backend.tag = "\"v2\"";
        // Id and kind are passed on as they are, because an "other" is matched by both: the
        // renamed place then replaces Gym and does not stand beside it. A case whose entry was
        // passed over has no such place and skips this.
        for (const auto& place : store->favouritePlaces()) {
            if (place.name() == u"Gym"_qs)
                store->addFavouriteItem(model::FavouriteItem(place.id(), u"Pool"_qs, u"Pool"_qs,
                                                             place.address(), place.lat(), place.lng(),
                                                             place.type()));
        }
        if (store->isPOIFavourited(u"C"_qs))
            store->adddFavouritePOIItem(stop(u"C"_qs, {route(u"R2"_qs), route(u"R1"_qs)}));
        store->adddFavouritePOIItem(stop(u"T"_qs));
        scheduler.runUntilIdle();
        body = backend.saves.back().body;
        // Home, the entry of the case and S from the first save, O from the other device, and T.
        EXPECT_EQ(body.size(), 5);
        bool found = false;
        for (const QJsonValue& value : body) {
            QJsonObject sent = value.toObject();
            if (sent.value(u"stopId") == u"C"_qs) {
                // The routes as chosen now, each with what came with it.
                const QJsonArray read = c.entry.value(u"routes").toArray();
                // The routes were chosen anew as R2, R1, so the entries read are expected in
                // swapped order. In the case with a route name, "Tram 1" has to move along with R1
                // and not stay at the first position.
                const QJsonArray routes{read[1], read[0]};
                EXPECT_EQ(sent.value(u"routes").toArray(), routes);
                // The members changed on purpose are checked and then set back to the values that
                // came in. What is left must equal the original entry, which shows that nothing
                // else was altered.
                sent.insert(u"routes"_qs, c.entry.value(u"routes"));
                // Its name as the stop card gave it.
                EXPECT_EQ(sent.value(u"label"), u"Stop C"_qs);
                sent.insert(u"label"_qs, c.entry.value(u"label"));
            } else if (sent.value(u"label") == u"Pool"_qs) {
                // The rename is the only change made to a place. With it undone, the entry has to
                // equal the original.
                sent.insert(u"label"_qs, u"Gym"_qs);
            }
            found = found || sent == c.entry;
        }
        EXPECT_TRUE(found) << QJsonDocument(body).toJson().toStdString();
    }
}

// The unsaved changes kept on the device, damaged: only what does not read is passed over, and the
// console says what.
TEST_F(FavouritesTest, ADamagedUnsavedValueLosesOnlyWhatDoesNotRead)
{
    const QByteArray home =
        QJsonDocument(placeEntry(u"Home"_qs, u"home"_qs, 1.5, 2.0)).toJson(QJsonDocument::Compact);
    const QByteArray work =
        QJsonDocument(placeEntry(u"Work"_qs, u"work"_qs, 5, 6)).toJson(QJsonDocument::Compact);
    const QByteArray s =
        QJsonDocument(stopEntry(u"S"_qs, u"S"_qs, {u"R1"_qs})).toJson(QJsonDocument::Compact);
    const QByteArray loneSurrogate =
        R"({"label":"Caf\ud800","type":"other","address":"","coordinate":{"latitude":3,"longitude":4},"order":1})";
    // The kept value is one JSON object with a member for each uid. In it, "base" is the list the
    // changes were built on and "local" the device's own list. The entry for uid-2 stands beside
    // that of uid-1, the user these cases are about.
    const auto kept = [](const QByteArray& base, const QByteArray& local) {
        return R"({"uid-2":{"base":[],"local":[]},"uid-1":{"base":)" + base + R"(,"local":)" + local + "}}";
    };
    // What is restored comes from "local" alone: with Home in "base" and only Work in "local",
    // only Work comes back. A damaged "base" therefore costs no place or stop, while a "local"
    // that is no list leaves nothing. An index such as base[0] counts positions in the stored
    // array. Text that is no JSON at all loses every user's changes, as they share one value.
    const struct {
        const char* label;
        QByteArray value;
        QStringList places; // restored, by name
        bool stop;
        const char* console; // the line about what was dropped, if one
    } cases[] = {
        {"intact",
         kept("[" + home + "]", "[" + home + "," + work + "," + s + "]"),
         {u"Home"_qs, u"Work"_qs},
         true,
         nullptr},
        {"a lone surrogate in one label",
         kept("[" + home + "]", "[" + home + "," + loneSurrogate + "," + s + "]"),
         {u"Home"_qs},
         true,
         "local[1] (a text that is not valid Unicode)"},
        {"base not a list",
         kept("{}", "[" + home + "," + work + "," + s + "]"),
         {u"Home"_qs, u"Work"_qs},
         true,
         "base (not a list)"},
        {"one base entry not an object",
         kept("[7," + home + "]", "[" + work + "]"),
         {u"Work"_qs},
         false,
         "base[0] (not an object)"},
        {"one entry without its label",
         kept("[]", R"([{"type":"work"},)" + home + "]"),
         {u"Home"_qs},
         false,
         "local[0] ("},
        {"local not a list", kept("[]", "null"), {}, false, "local (not a list)"},
        {"this user's value not an object",
         R"({"uid-1":[1,2]})",
         {},
         false,
         "for this user could not be read"},
        {"not JSON at all",
         R"({"uid-1":{"base":[],"lo)",
         {},
         false,
         "every user's unsaved changes are dropped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The lone surrogate is still a plain ASCII escape at this point, so turning the bytes
        // into a QString leaves it unchanged.
        defaults.setString(favourites::FavouriteManager::unsavedKey, QString::fromUtf8(c.value));
        // Cleared before the restart, so that the lines looked at below come from this restoring
        // alone.
        console.clear();
        restart();
        scheduler.runUntilIdle();
        QStringList names;
        // Nothing has been loaded since the restart, so these places can only come from the kept
        // value.
        for (const auto& place : store->favouritePlaces())
            names.append(place.name());
        EXPECT_EQ(names, c.places);
        EXPECT_EQ(store->isPOIFavourited(u"S"_qs), c.stop);
        EXPECT_EQ(store->hasUnsavedChanges(), !c.places.isEmpty() || c.stop);
        const QStringList dropped = console.lines().filter(u"dropped"_qs);
        if (c.console) {
            // One damaged part makes exactly one line. The text is compared by a part of it, which
            // for the entry without a label is only its position, with the reason left open.
            ASSERT_EQ(dropped.size(), 1) << console.lines().join(u'\n').toStdString();
            EXPECT_TRUE(dropped.first().contains(QString::fromUtf8(c.console)))
                << dropped.first().toStdString();
        } else {
            EXPECT_TRUE(dropped.isEmpty()) << dropped.join(u'\n').toStdString();
        }
    }
}
