#include "backend/http_identity_service.h"
#include "backend/identity_provider.h"
#include "backend/network_manager.h"
#include "backend/scheduled_departures_configuration.h"
#include "backend/user_store.h"
#include "favourites/favourite_manager.h"
#include "kit/bundle.h"
#include "kit/lumra_static_content.h"
#include "platform/device_info.h"
#include "platform/info_list.h"
#include "platform/manual_clock.h"
#include "platform/memory_secret_store.h"
#include "platform/network_http_client.h"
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
    NoMinimumPolling polling;

    void SetUp() override
    {
        startFor(u"qorin"_qs);
        if (HasFatalFailure())
            return;

        userStore->verifyPhoneNumber(u"+61400000000"_qs);
        ASSERT_TRUE(settle(
            [&] { return userStore->hasVerifiedPhoneNumber() || !userStore->isVerifyingPhoneNumber(); },
            10000));
        userStore->signInWithCredentials(u"123456"_qs);
        ASSERT_TRUE(settle([&] { return userStore->isSignedIn() && !userStore->isSigningIn(); }, 10000));
    }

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
    model::FavouriteTransport station;
    station.label = u"Station"_qs;
    station.id = u"stop-1"_qs;
    station.favouriteRoutes = {model::Stop{u"R1"_qs}};
    ASSERT_TRUE(await(client->saveFavourites({home, station}), 10000).finished());

    favourites::FavouriteManager store(
        *client, favourites::FavouritePointOfInterestDetailsStore::Services{*client, *client, polling},
        userStore->userPublisher());

    // The load at sign-in fails.
    server->faults().add(sample::FaultRule{u"/api/user/favourites"_qs, "GET", 503, 0, false, false, 1});
    auto failed = await(store.fetchFavouritesFromServer(), 10000);
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(store.status(), Status::hasFetchingError);
    EXPECT_TRUE(store.favouritePlaces().isEmpty());

    // An add now must not send the empty list: the list is loaded again and the add made on it.
    store.addFavouriteItem(model::FavouriteItem(u"-37.81_144.97"_qs, u"Gym"_qs, u"Gym"_qs, u"1 Gym Lane"_qs,
                                                -37.81, 144.97, model::FavouriteType::other));
    ASSERT_TRUE(settle([&] { return store.isLoadedForSession() && store.status() == Status::idle; }, 10000))
        << int(store.status());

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
    backend::FavouritesDataSource& inner;
    explicit UntaggedFavourites(backend::FavouritesDataSource& source)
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
};

model::FavouriteItem placeAt(const QString& name, model::FavouriteType type, double lat, double lng)
{
    return model::FavouriteItem(model::FavouriteAddress::coordinateId(lat, lng), name, name, QString(), lat,
                                lng, type);
}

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
        ASSERT_TRUE(await(client->saveFavourites({home}), 10000).finished());
        backend::FavouritesDataSource& phoneSource =
            tags ? static_cast<backend::FavouritesDataSource&>(*client) : untagged;
        backend::FavouritesDataSource& tabletSource =
            tags ? static_cast<backend::FavouritesDataSource&>(*otherClient) : otherUntagged;
        favourites::FavouriteManager phone(
            phoneSource,
            favourites::FavouritePointOfInterestDetailsStore::Services{*client, *client, polling},
            userStore->userPublisher());
        favourites::FavouriteManager tablet(
            tabletSource,
            favourites::FavouritePointOfInterestDetailsStore::Services{*otherClient, *otherClient, polling},
            userStore->userPublisher());
        ASSERT_TRUE(await(phone.fetchFavouritesFromServer(), 10000).value);
        ASSERT_TRUE(await(tablet.fetchFavouritesFromServer(), 10000).value);

        phone.addFavouriteItem(placeAt(u"Work"_qs, model::FavouriteType::work, -37.81, 144.97));
        if (!tags) {
            ASSERT_TRUE(settle([&] { return phone.status() == Status::idle; }, 10000));
        }
        tablet.adddFavouritePOIItem(stopNamed(u"stop-1"_qs, u"Central"_qs));
        ASSERT_TRUE(
            settle([&] { return phone.status() == Status::idle && tablet.status() == Status::idle; }, 10000))
            << int(phone.status()) << ' ' << int(tablet.status());

        QStringList onServer = labelsOnServer();
        onServer.sort();
        EXPECT_EQ(onServer, (QStringList{u"Central"_qs, u"Home"_qs, u"Work"_qs}));
        // The device that saved last holds both changes too.
        EXPECT_TRUE(tablet.favouritePlaces().size() == 2 || phone.isPOIFavourited(u"stop-1"_qs));
    }
}
