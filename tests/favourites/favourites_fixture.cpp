/*
 * Builds the sample values and the signed-in store that the favourites tests share. The free
 * functions make model objects and the JSON entries a backend would answer with. The fixture's
 * methods drive a real FavouriteManager over fakes: restart() replaces the store, load() plays one
 * whole fetch, and signOut() sends an empty user. Requests are answered by hand and tasks run on a
 * virtual scheduler, so a test decides when each step happens.
 */
#include "favourites_fixture.h"

#include "backend/api_error.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace favourites_test {

backend::BackendError statusError(int status)
{
    return backend::APIError::statusCode(backend::StatusCodeError(status, std::nullopt));
}

model::FavouriteItem place(const QString& id, model::FavouriteType type, const QString& name, double lat,
                           double lng)
{
    return model::FavouriteItem(id, name, name, QStringLiteral("1 Main St"), lat, lng, type);
}

model::Route route(const QString& id, const QString& name, const QString& hexColor)
{
    return model::Route{id, name, hexColor, false};
}

model::PointOfInterest stop(const QString& id, const QList<model::Route>& favouritedRoutes,
                            const QList<model::Route>& routes)
{
    // The two route lists are independent: stop("s", {r}) has r among its chosen routes while
    // poi.routes stays empty.
    model::PointOfInterest poi;
    poi.id = id;
    poi.name = QStringLiteral("Stop ") + id;
    poi.type = model::PointOfInterestType::tram_stop;
    poi.address = QStringLiteral("Swanston St");
    poi.routes = routes;
    poi.isFavourite = true;
    poi.favouritedRoutes = favouritedRoutes;
    poi.geometry = model::Geometry::point(-37.81, 144.96);
    return poi;
}

QByteArray answer(const QJsonArray& entries)
{
    return QJsonDocument(QJsonObject{{QStringLiteral("favourites"), entries}}).toJson();
}

QJsonObject placeEntry(const QString& label, const QString& type, double lat, double lng)
{
    return QJsonObject{{QStringLiteral("label"), label},
                       {QStringLiteral("type"), type},
                       {QStringLiteral("address"), QStringLiteral("1 Main St")},
                       {QStringLiteral("coordinate"),
                        QJsonObject{{QStringLiteral("latitude"), lat}, {QStringLiteral("longitude"), lng}}},
                       {QStringLiteral("order"), 1}};
}

QJsonObject stopEntry(const QString& label, const QString& stopId, const QStringList& routeIds)
{
    QJsonArray routes;
    for (const QString& id : routeIds)
        routes.append(QJsonObject{{QStringLiteral("id"), id}});
    return QJsonObject{{QStringLiteral("label"), label},
                       {QStringLiteral("type"), QStringLiteral("public-transport")},
                       {QStringLiteral("order"), 1},
                       {QStringLiteral("routes"), routes},
                       {QStringLiteral("stopId"), stopId}};
}

FavouritesTest::FavouritesTest()
{
    // Subscribed before restart() builds the first store and not renewed by it, so alertsShown
    // gathers the alerts of all stores in a test.
    alertsCancellable = alerts.presentAlertPublisher().publisher().sink(
        [this](const kit::LumraAlert::Alert& alert) { alertsShown.append(alert); });
    restart();
}

FavouritesTest::~FavouritesTest()
{
    // The subscriptions end first, so nothing is recorded during teardown. The scheduler runs
    // last, giving tasks left by the store their turn while the fakes still exist.
    statusesCancellable.cancel();
    alertsCancellable.cancel();
    store.reset();
    scheduler.runUntilIdle();
}

void FavouritesTest::restart()
{
    statusesCancellable.cancel();
    // make_unique runs before the assignment, so without this reset the old store would still be
    // alive, on the same defaults and backend, while the new one is built.
    store.reset();
    store = std::make_unique<favourites::FavouriteManager>(
        backend,
        favourites::FavouritePointOfInterestDetailsStore::Services{details, departures, polling, clock},
        user.publisher(), favourites::FavouriteManager::Device{&defaults, &network, &alerts});
    statusesCancellable =
        store->statusPublisher().sink([this](backend::FavouritesStoreStatus s) { statuses.append(s); });
    // Drops what earlier stores and the new subscription itself recorded.
    statuses.clear();
}

void FavouritesTest::load(const QJsonArray& entries)
{
    // What the backend answered is what it holds.
    backend.onServer = entries;
    auto fetched = store->fetchFavouritesFromServer();
    // back() needs the fetch to have reached the backend already, as it is undefined on an empty
    // deque.
    backend.loads.back().resolve(answer(entries));
    scheduler.runUntilIdle();
}

void FavouritesTest::signOut()
{
    user.send(std::nullopt);
}

} // namespace favourites_test
