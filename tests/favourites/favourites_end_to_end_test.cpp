/*
 * Drives favourites managers over HTTP to check what becomes of the user's list after failed
 * loads, refused saves and changes made on several devices. Each test seeds the server's list
 * straight through a client, lets one or more managers load, change and save it, and reads it back
 * with labelsOnServer(). A device here is a manager with its own client, and all of them follow
 * the same signed-in user. Fault rules and a save that can be held back place a refusal, or
 * another device's write, at a chosen point between read and save. Most steps are waited for
 * before the next, because a load or save still running would change which list the other device
 * sees.
 */
#include "backend/http_identity_service.h"
#include "backend/identity_provider.h"
#include "backend/network_manager.h"
#include "backend/scheduled_departures_configuration.h"
#include "backend/user_store.h"
#include "favourites/favourite_manager.h"
#include "kit/bundle.h"
#include "kit/lumra_static_content.h"
#include "kit/ui/lumra_alert.h"
#include "platform/device_info.h"
#include "platform/info_list.h"
#include "platform/manual_clock.h"
#include "platform/memory_secret_store.h"
#include "platform/network_http_client.h"
#include "platform/recording_url_opener.h"
#include "rx/future.h"
#include "support/sample_backend_session.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using Status = backend::FavouritesStoreStatus;

namespace {

constexpr double kLatitude = -37.8124517;
constexpr double kLongitude = 144.9595111;
const QDateTime& kNow = testsupport::sessionNow;

struct NoMinimumPolling : backend::ScheduledDeparturesConfiguration {
    std::optional<qint64> minimumPollingIntervalSec() const override { return std::nullopt; }
};

// The favourites store against the sample backend on loopback, with a signed-in user.
struct FavouritesEndToEnd : testsupport::SampleBackendSession {
    // Belongs to the fixture, so it outlives the managers that are created inside the test bodies
    // and given it among their services.
    NoMinimumPolling polling;

    void SetUp() override
    {
        startFor(u"qorin"_qs);
        // A fatal assertion inside startFor() returns from that function alone, so SetUp has to
        // ask for itself whether to go on.
        if (HasFatalFailure())
            return;

        userStore->verifyPhoneNumber(u"+61400000000"_qs);
        // The wait also ends when verification has stopped without success; the sign-in wait below
        // then decides whether the set-up holds.
        ASSERT_TRUE(settle(
            [&] { return userStore->hasVerifiedPhoneNumber() || !userStore->isVerifyingPhoneNumber(); },
            10000));
        userStore->signInWithCredentials(u"123456"_qs);
        ASSERT_TRUE(settle([&] { return userStore->isSignedIn() && !userStore->isSigningIn(); }, 10000));
    }

    // Asks the server directly instead of a manager, so it shows what was really saved. A failed
    // fetch gives an empty list but also fails the test, so it cannot pass for a list that is
    // expected to be empty.
    QStringList labelsOnServer()
    {
        const auto fetched = await(client->fetchFavourites(), 10000);
        EXPECT_TRUE(fetched.value);
        QStringList labels;
        for (const auto& entry : model::toJsonArray(fetched.value.value_or(QList<model::Favouritable>())))
            labels.append(entry.toObject().value(u"label").toString());
        return labels;
    }
};

// The next `times` favourites calls of this method are answered with `status`.
sample::FaultRule favouritesFault(const QByteArray& method, int status, int times)
{
    // Calls beyond the count are answered by the backend as usual, which lets a test fail one
    // attempt and have the repeat succeed.
    return sample::FaultRule{u"/api/user/favourites"_qs, method, status, 0, false, false, times, QString()};
}

// The user's home, as a favourite place on the wire.
model::FavouriteAddress homeAt(const QString& address)
{
    model::FavouriteAddress home;
    home.label = u"Home"_qs;
    home.type = model::FavouriteType::home;
    home.address = address;
    home.coordinate = model::Coordinate{kLatitude, kLongitude};
    return home;
}

} // namespace

TEST_F(FavouritesEndToEnd, AnAddAfterAFailedLoadKeepsEveryFavouriteOnTheServer)
{
    // The user's favourites, saved from another device.
    const model::FavouriteAddress home = homeAt(u"12 Collins St"_qs);
    // A stop is saved next to the place because the two kinds are read back differently: places
    // through favouritePlaces(), stops through isPOIFavourited().
    model::FavouriteTransport station;
    station.label = u"Station"_qs;
    station.id = u"stop-1"_qs;
    station.favouriteRoutes = {model::Stop{u"R1"_qs}};
    ASSERT_TRUE(await(client->saveFavourites({home, station}), 10000).finished());

    favourites::FavouriteManager store(
        *client, favourites::FavouritePointOfInterestDetailsStore::Services{*client, *client, polling, clock},
        userStore->userPublisher());

    // The load at sign-in fails.
    server->faults().add(favouritesFault("GET", 503, 1));
    // The store is left with an empty list that says nothing about the server, which still holds
    // Home and Station.
    auto failed = await(store.fetchFavouritesFromServer(), 10000);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(store.status(), Status::hasFetchingError);
    EXPECT_TRUE(store.favouritePlaces().isEmpty());

    // An add now must not send the empty list: the list is loaded again and the add made on it.
    store.addFavouriteItem(model::FavouriteItem(u"-37.81_144.97"_qs, u"Gym"_qs, u"Gym"_qs, u"1 Gym Lane"_qs,
                                                -37.81, 144.97, model::FavouriteType::other));
    // Being loaded shows that the list was fetched again after the failure, and idle that the save
    // following it has ended. Both are needed before the server is read.
    ASSERT_TRUE(settle([&] { return store.isLoadedForSession() && store.status() == Status::idle; }, 10000))
        << int(store.status());

    // Places come before stops: Gym is added behind Home, the other place, and ahead of Station.
    EXPECT_EQ(labelsOnServer(), (QStringList{u"Home"_qs, u"Gym"_qs, u"Station"_qs}));
    QStringList local;
    for (const auto& place : store.favouritePlaces())
        local.append(place.name());
    EXPECT_EQ(local, (QStringList{u"Home"_qs, u"Gym"_qs}));
    EXPECT_TRUE(store.isPOIFavourited(u"stop-1"_qs));
}

namespace {

// The same backend as one that keeps no entity tags: every read untagged, every save unconditional.
struct UntaggedFavourites final : backend::FavouritesDataSource {
    // Held by reference, so the wrapped source must outlive this object.
    backend::FavouritesDataSource& inner;
    explicit UntaggedFavourites(backend::FavouritesDataSource& source)
        : inner(source)
    {
    }
    // Just the two plain calls are forwarded. The tagged ones fall to the base class, and so the
    // tags of the client underneath are never used.
    rx::Publisher<QList<model::Favouritable>, backend::BackendError> fetchFavourites() override
    {
        return inner.fetchFavourites();
    }
    rx::Publisher<rx::Unit, backend::BackendError>
    saveFavourites(const QList<model::Favouritable>& favourites) override
    {
        return inner.saveFavourites(favourites);
    }
};

// The id is computed from the coordinates, so a second item built with the same arguments has the
// same id. The bearer token test relies on this when it deletes Work with a newly built item.
model::FavouriteItem placeAt(const QString& name, model::FavouriteType type, double lat, double lng)
{
    return model::FavouriteItem(model::FavouriteAddress::coordinateId(lat, lng), name, name, QString(), lat,
                                lng, type);
}

// Carries no routes. The same value serves to add a stop and to delete it again.
model::PointOfInterest stopNamed(const QString& id, const QString& name)
{
    model::PointOfInterest poi;
    poi.id = id;
    poi.name = name;
    poi.isFavourite = true;
    return poi;
}

} // namespace

// Two devices of one user, each holding [Home]: one adds Work, the other a stop.
TEST_F(FavouritesEndToEnd, TwoDevicesOfOneUserKeepEachOthersChanges)
{
    const model::FavouriteAddress home = homeAt({});
    const auto otherClient = makeClient(std::nullopt);
    UntaggedFavourites untagged(*client), otherUntagged(*otherClient);

    for (const bool tags : {false, true}) {
        SCOPED_TRACE(tags ? "a backend with entity tags, both saving at once"
                          : "a backend that ignores the precondition, one saving after the other");
        // Sets the server back to [Home], so the second pass does not start with the changes of
        // the first.
        ASSERT_TRUE(await(client->saveFavourites({home}), 10000).finished());
        // The cast gives both branches of the conditional the base type, so the result is a
        // reference to the existing source.
        backend::FavouritesDataSource& phoneSource =
            tags ? static_cast<backend::FavouritesDataSource&>(*client) : untagged;
        backend::FavouritesDataSource& tabletSource =
            tags ? static_cast<backend::FavouritesDataSource&>(*otherClient) : otherUntagged;
        favourites::FavouriteManager phone(
            phoneSource,
            favourites::FavouritePointOfInterestDetailsStore::Services{*client, *client, polling, clock},
            userStore->userPublisher());
        favourites::FavouriteManager tablet(tabletSource,
                                            favourites::FavouritePointOfInterestDetailsStore::Services{
                                                *otherClient, *otherClient, polling, clock},
                                            userStore->userPublisher());
        // Both devices load before either changes anything. A tablet loading after the phone's add
        // would already know Work, and there would be nothing to join.
        ASSERT_TRUE(await(phone.fetchFavouritesFromServer(), 10000).value);
        ASSERT_TRUE(await(tablet.fetchFavouritesFromServer(), 10000).value);

        phone.addFavouriteItem(placeAt(u"Work"_qs, model::FavouriteType::work, -37.81, 144.97));
        // Without tags the server cannot refuse a save built on an old list, so the phone's save
        // must have landed before the tablet reads. With tags the two saves may overlap, as the
        // later one is refused and joined.
        if (!tags) {
            ASSERT_TRUE(settle([&] { return phone.status() == Status::idle; }, 10000));
        }
        tablet.adddFavouritePOIItem(stopNamed(u"stop-1"_qs, u"Central"_qs));
        ASSERT_TRUE(
            settle([&] { return phone.status() == Status::idle && tablet.status() == Status::idle; }, 10000))
            << int(phone.status()) << ' ' << int(tablet.status());

        QStringList onServer = labelsOnServer();
        // With both saving at once, the order on the server depends on which save lands last, so
        // just the contents are compared.
        onServer.sort();
        EXPECT_EQ(onServer, (QStringList{u"Central"_qs, u"Home"_qs, u"Work"_qs}));
        // The device that saved last holds both changes too.
        EXPECT_TRUE(tablet.favouritePlaces().size() == 2 || phone.isPOIFavourited(u"stop-1"_qs));
    }
}

namespace {

// A stop as the store holds a favourite one.
model::FavouriteTransport stopEntryNamed(const QString& id, const QString& label)
{
    model::FavouriteTransport stop;
    stop.label = label;
    stop.id = id;
    return stop;
}

// The backend as one device reaches it, whose next conditional save waits until the test lets it go:
// another device's save can land between this device's read and its send.
struct HeldSave final : backend::FavouritesDataSource {
    backend::FavouritesDataSource& inner;
    // Holds one save: the flag is cleared as soon as a conditional save has seen it.
    bool holdNext = false;
    // Empty until a save is held, so a test can wait for it to be set and then call it to send
    // that save.
    std::function<void()> release;
    // Keeps the subscription to the forwarded save, which has to last beyond the call to release.
    rx::Cancellable forwarded;

    explicit HeldSave(backend::FavouritesDataSource& source)
        : inner(source)
    {
    }
    rx::Publisher<QList<model::Favouritable>, backend::BackendError> fetchFavourites() override
    {
        return inner.fetchFavourites();
    }
    rx::Publisher<rx::Unit, backend::BackendError>
    saveFavourites(const QList<model::Favouritable>& favourites) override
    {
        return inner.saveFavourites(favourites);
    }
    rx::Publisher<backend::TaggedFavourites, backend::BackendError> fetchTaggedFavourites() override
    {
        return inner.fetchTaggedFavourites();
    }
    rx::Publisher<QByteArray, backend::BackendError>
    saveFavouritesIfMatch(const QList<model::Favouritable>& favourites, const QByteArray& entityTag) override
    {
        // Reads the flag and clears it in one step, so the repeat that follows a refusal goes
        // straight through instead of being held as well.
        if (!std::exchange(holdNext, false))
            return inner.saveFavouritesIfMatch(favourites, entityTag);
        return rx::Future<QByteArray, backend::BackendError>(
            [&](rx::Promise<QByteArray, backend::BackendError> promise) {
                // The list, the tag and the promise are copied, because this runs after
                // saveFavouritesIfMatch() has returned. The tag stays the one read before the
                // hold, so a save landing in between makes this one stale.
                release = [this, favourites, entityTag, promise] {
                    forwarded = inner.saveFavouritesIfMatch(favourites, entityTag)
                                    .sink([promise](const QByteArray& tag) { promise.resolve(tag); },
                                          [promise](const rx::Completion<backend::BackendError>& c) {
                                              // On success the promise was already resolved with
                                              // the new tag, so a completion matters here only
                                              // when it is a failure.
                                              if (c.isFailure())
                                                  promise.reject(c.error());
                                          });
                };
            });
    }
};

} // namespace

// Both devices read [One, Two]; the phone removes both, then the tablet adds Three: the list emptied on
// the phone is a change the tablet's save keeps.
TEST_F(FavouritesEndToEnd, AListEmptiedOnOneDeviceStaysEmptiedWhenAnotherAdds)
{
    ASSERT_TRUE(await(client->saveFavourites(
                          {stopEntryNamed(u"s1"_qs, u"One"_qs), stopEntryNamed(u"s2"_qs, u"Two"_qs)}),
                      10000)
                    .finished());
    const auto tabletClient = makeClient(std::nullopt);
    favourites::FavouriteManager phone(
        *client, favourites::FavouritePointOfInterestDetailsStore::Services{*client, *client, polling, clock},
        userStore->userPublisher());
    favourites::FavouriteManager tablet(*tabletClient,
                                        favourites::FavouritePointOfInterestDetailsStore::Services{
                                            *tabletClient, *tabletClient, polling, clock},
                                        userStore->userPublisher());
    ASSERT_TRUE(await(phone.fetchFavouritesFromServer(), 10000).value);
    ASSERT_TRUE(await(tablet.fetchFavouritesFromServer(), 10000).value);

    // The second removal does not wait for the first to be saved; the empty list on the server
    // shows that both arrived by the time the phone is idle.
    phone.deleteFavouritePOIItem(stopNamed(u"s1"_qs, u"One"_qs));
    phone.deleteFavouritePOIItem(stopNamed(u"s2"_qs, u"Two"_qs));
    ASSERT_TRUE(settle([&] { return phone.status() == Status::idle; }, 10000)) << int(phone.status());
    EXPECT_EQ(labelsOnServer(), QStringList());

    tablet.adddFavouritePOIItem(stopNamed(u"s3"_qs, u"Three"_qs));
    ASSERT_TRUE(settle([&] { return tablet.status() == Status::idle; }, 10000)) << int(tablet.status());
    // The tablet still held One and Two when it added Three. Sending its own list would have
    // brought them back, so finding Three alone shows that the save was joined with the emptied
    // list.
    EXPECT_EQ(labelsOnServer(), QStringList{u"Three"_qs});
    EXPECT_FALSE(tablet.isPOIFavourited(u"s1"_qs));
    EXPECT_FALSE(tablet.isPOIFavourited(u"s2"_qs));
}

// Three devices of one user. The tablet read [One, Two] and adds Three; its read before the save finds
// Four, added on the phone, and its save is built on that; before the save lands, the laptop removes
// Four, so it is refused. The tablet joins again from the list its save was built on: Four stays gone.
TEST_F(FavouritesEndToEnd, ARemovalMadeWhileAnotherDeviceJoinsAgainAfterARefusalHolds)
{
    ASSERT_TRUE(await(client->saveFavourites(
                          {stopEntryNamed(u"s1"_qs, u"One"_qs), stopEntryNamed(u"s2"_qs, u"Two"_qs)}),
                      10000)
                    .finished());
    const auto tabletClient = makeClient(std::nullopt);
    const auto laptopClient = makeClient(std::nullopt);
    HeldSave tabletSource(*tabletClient);
    // Favourites and stop details come from separate arguments, so the tablet's saves can pass
    // through HeldSave while its details go directly to its client.
    const auto makeStore = [&](backend::FavouritesDataSource& source, backend::NetworkManager& details) {
        return std::make_unique<favourites::FavouriteManager>(
            source,
            favourites::FavouritePointOfInterestDetailsStore::Services{details, details, polling, clock},
            userStore->userPublisher());
    };
    const auto phone = makeStore(*client, *client);
    const auto tablet = makeStore(tabletSource, *tabletClient);
    const auto laptop = makeStore(*laptopClient, *laptopClient);
    // The tablet has to load before Four is added, and the laptop after it, so that Four is news
    // to the tablet and something the laptop can remove.
    ASSERT_TRUE(await(tablet->fetchFavouritesFromServer(), 10000).value);
    ASSERT_TRUE(await(phone->fetchFavouritesFromServer(), 10000).value);
    phone->adddFavouritePOIItem(stopNamed(u"s4"_qs, u"Four"_qs));
    ASSERT_TRUE(settle([&] { return phone->status() == Status::idle; }, 10000));
    ASSERT_TRUE(await(laptop->fetchFavouritesFromServer(), 10000).value);

    // Set just before the add, so the save held back is the one this add causes.
    tabletSource.holdNext = true;
    tablet->adddFavouritePOIItem(stopNamed(u"s3"_qs, u"Three"_qs));
    // Once release is set, the tablet has read the server's list and built its save, but has not
    // sent it.
    ASSERT_TRUE(settle([&] { return bool(tabletSource.release); }, 10000));
    EXPECT_TRUE(tablet->isPOIFavourited(u"s4"_qs)) << "joined with the phone's Four";

    // This changes the list on the server, so the tag kept with the held save no longer matches.
    laptop->deleteFavouritePOIItem(stopNamed(u"s4"_qs, u"Four"_qs));
    ASSERT_TRUE(settle([&] { return laptop->status() == Status::idle; }, 10000));
    ASSERT_EQ(labelsOnServer(), (QStringList{u"One"_qs, u"Two"_qs}));

    // The held save carries One, Two, Three and Four and is refused, as the server now has [One,
    // Two]. Compared with the list the save was built on, Four was removed elsewhere and Three is
    // the tablet's own, which gives [One, Two, Three]. Compared with the tablet's first read,
    // [One, Two], Four would look like its own addition and come back.
    tabletSource.release();
    ASSERT_TRUE(settle([&] { return tablet->status() == Status::idle; }, 10000)) << int(tablet->status());
    // One line means one refusal: the joined save was accepted at its first try.
    EXPECT_EQ(console.lines().filter(u"Favourites changed on the server while saving"_qs).size(), 1);
    EXPECT_EQ(labelsOnServer(), (QStringList{u"One"_qs, u"Two"_qs, u"Three"_qs}));
    EXPECT_FALSE(tablet->isPOIFavourited(u"s4"_qs));
}

// A save refused three times is kept on the device and told; the next start sends it.
TEST_F(FavouritesEndToEnd, ASaveGivenUpOnIsSentAtTheNextStart)
{
    ASSERT_TRUE(await(client->saveFavourites({homeAt({})}), 10000).finished());
    platform::RecordingUrlOpener opener;
    kit::LumraAlert alerts(opener);
    int told = 0;
    auto alertsSeen =
        alerts.presentAlertPublisher().publisher().sink([&](const kit::LumraAlert::Alert&) { ++told; });
    // Both stores of this test get the same device, whose defaults carry the unsaved change from
    // the first to the second.
    const favourites::FavouriteManager::Device device{&defaults, nullptr, &alerts};
    auto store = std::make_unique<favourites::FavouriteManager>(
        *client, favourites::FavouritePointOfInterestDetailsStore::Services{*client, *client, polling, clock},
        userStore->userPublisher(), device);
    ASSERT_TRUE(await(store->fetchFavouritesFromServer(), 10000).value);

    // Every save is refused as if another device always saved first.
    server->faults().add(favouritesFault("PUT", 412, 3));
    store->addFavouriteItem(placeAt(u"Work"_qs, model::FavouriteType::work, -37.81, 144.97));
    // The error status comes after the third refusal uses up the attempts. The user is told once
    // for the whole save, not once for each refusal.
    ASSERT_TRUE(settle([&] { return store->status() == Status::hasSavingError; }, 10000))
        << int(store->status());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(labelsOnServer(), QStringList{u"Home"_qs});

    // The app starts again: the change comes back, and goes with the load of the session.
    store.reset();
    // Lets work still queued from the old store run out before a new one starts on the same
    // defaults.
    scheduler.runUntilIdle();
    store = std::make_unique<favourites::FavouriteManager>(
        *client, favourites::FavouritePointOfInterestDetailsStore::Services{*client, *client, polling, clock},
        userStore->userPublisher(), device);
    scheduler.runUntilIdle();
    // The server still holds Home alone, so Work can only have come from the device.
    EXPECT_EQ(store->favouritePlaces().size(), 2);
    ASSERT_TRUE(await(store->fetchFavouritesFromServer(), 10000).value);
    // Idle by itself could be seen before the kept change is sent, so the wait also asks that
    // nothing is left unsaved.
    ASSERT_TRUE(settle([&] { return store->status() == Status::idle && !store->hasUnsavedChanges(); }, 10000))
        << int(store->status());
    EXPECT_EQ(labelsOnServer(), (QStringList{u"Home"_qs, u"Work"_qs}));
    // The kept copy must go once it is sent, or a later start would send it again.
    EXPECT_FALSE(defaults.contains(favourites::FavouriteManager::unsavedKey));
    EXPECT_EQ(told, 1);
}

// The bearer token refused on the read before a save: one fresh token, one more try, and the save lands.
TEST_F(FavouritesEndToEnd, ABearerTokenRefusedBeforeASaveIsRefreshedOnce)
{
    ASSERT_TRUE(await(client->saveFavourites({homeAt({})}), 10000).finished());
    favourites::FavouriteManager store(
        *client, favourites::FavouritePointOfInterestDetailsStore::Services{*client, *client, polling, clock},
        userStore->userPublisher());
    ASSERT_TRUE(await(store.fetchFavouritesFromServer(), 10000).value);

    // Added after the load has finished, so the GET it refuses is the read made before the save.
    server->faults().add(favouritesFault("GET", 401, 1));
    store.addFavouriteItem(placeAt(u"Work"_qs, model::FavouriteType::work, -37.81, 144.97));
    // The wait ends on success and on failure alike, and the status check after it tells which of
    // them happened.
    ASSERT_TRUE(settle([&] { return store.status() != Status::savingFavourites; }, 10000))
        << console.lines().join(u'\n').toStdString();
    EXPECT_EQ(store.status(), Status::idle);
    EXPECT_EQ(labelsOnServer(), (QStringList{u"Home"_qs, u"Work"_qs}));

    // Refused again after the refresh: given up, not tried a third time.
    server->faults().add(favouritesFault("GET", 401, 2));
    // Both the first read and its repeat with the fresh token are refused, so the removal ends in
    // a saving error.
    store.deleteFavouriteItem(placeAt(u"Work"_qs, model::FavouriteType::work, -37.81, 144.97));
    ASSERT_TRUE(settle([&] { return store.status() != Status::savingFavourites; }, 10000));
    EXPECT_EQ(store.status(), Status::hasSavingError);
    // One refresh for the add and one for the removal make two; the second refusal of the removal
    // adds none.
    EXPECT_EQ(console.lines().filter(u"refreshing it once"_qs).size(), 2);
}

// The tablet adds a stop; the phone's read before its save is answered 404 once. The phone may then only
// create a list, the backend holds one and refuses, and the phone reads again and joins: both stay.
TEST_F(FavouritesEndToEnd, A404BeforeASaveNeverOverwritesAnotherDevicesChange)
{
    ASSERT_TRUE(await(client->saveFavourites({homeAt({})}), 10000).finished());
    const auto tabletClient = makeClient(std::nullopt);
    favourites::FavouriteManager phone(
        *client, favourites::FavouritePointOfInterestDetailsStore::Services{*client, *client, polling, clock},
        userStore->userPublisher());
    favourites::FavouriteManager tablet(*tabletClient,
                                        favourites::FavouritePointOfInterestDetailsStore::Services{
                                            *tabletClient, *tabletClient, polling, clock},
                                        userStore->userPublisher());
    ASSERT_TRUE(await(phone.fetchFavouritesFromServer(), 10000).value);
    ASSERT_TRUE(await(tablet.fetchFavouritesFromServer(), 10000).value);

    tablet.adddFavouritePOIItem(stopNamed(u"s1"_qs, u"Central"_qs));
    // The tablet has to be done before the fault is added, because the rule matches any GET of the
    // favourites and could otherwise be used up by the tablet's own read.
    ASSERT_TRUE(settle([&] { return tablet.status() == Status::idle; }, 10000)) << int(tablet.status());

    server->faults().add(favouritesFault("GET", 404, 1));
    // The phone knows just Home and Work. Saved without a condition after the 404, that list would
    // wipe out Central; sent as a creation, it is refused because a list exists, and the next read
    // finds Central.
    phone.addFavouriteItem(placeAt(u"Work"_qs, model::FavouriteType::work, -37.81, 144.97));
    ASSERT_TRUE(settle([&] { return phone.status() != Status::savingFavourites; }, 10000));
    EXPECT_EQ(phone.status(), Status::idle) << console.lines().join(u'\n').toStdString();
    QStringList onServer = labelsOnServer();
    onServer.sort();
    EXPECT_EQ(onServer, (QStringList{u"Central"_qs, u"Home"_qs, u"Work"_qs}));
    EXPECT_TRUE(phone.isPOIFavourited(u"s1"_qs));
    // One joining is enough: the creation is refused once, and the save built on the second read
    // is accepted.
    EXPECT_EQ(console.lines().filter(u"joining again"_qs).size(), 1);
}
