// Devices of one user changing their favourites at once against the sample backend's favourites rules,
// with faults on every call: whatever the schedule, no change a device made is lost.
#include "favourites_fixture.h"

#include "backend/api_error.h"
#include "favourites/favourites_merge.h"
#include "favourites_store.h"
#include "platform/url_error.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <variant>

using namespace favourites_test;
using Type = model::FavouriteType;

namespace {

// The user's list as the sample backend keeps it: none until the first save, and the same entity tags
// and preconditions.
struct ModelServer {
    // No list and an empty list are different states: the preconditions in put() are checked
    // against this optional, while list() shows both as "[]" to a reader.
    std::optional<QByteArray> stored;

    QByteArray list() const { return stored.value_or(QByteArrayLiteral("[]")); }
};

// untagged is the odd one out: the request is carried out and only the tag is missing from the
// answer. The other faults leave the server's list untouched.
enum class Fault { none, notFound, refused, serverError, dropped, untagged };

// The way to the server and back: a seeded delay each way and, while faulty, a seeded fault on each
// call. A fault stands in for the server's answer, except that an answer without its tag was acted on.
class ModelNetwork {
public:
    ModelNetwork(std::mt19937& random, ModelServer& server)
        : m_random(random)
        , m_server(server)
    {
    }

    // Read when a call is made, so clearing it does not spare calls already on their way: they
    // keep the fault they drew.
    bool faulty = true;

    rx::Publisher<backend::TaggedFavourites, backend::BackendError> get()
    {
        // Runs when the request arrives, so the list read is the one stored at that moment and not
        // the one at the time of the call.
        return call<backend::TaggedFavourites>([this](Fault fault) -> Answer<backend::TaggedFavourites> {
            if (auto error = errorFor(fault))
                return *error;
            const QByteArray list = m_server.list();
            const auto read = model::decodeFavouritableResults(list);
            if (!read.ok())
                return backend::BackendError(backend::APIError::badData());
            // The tag is computed from the very bytes that put() stored and tagged, so a tag from
            // a read matches one from a save of the same list.
            return backend::TaggedFavourites{read.value(), fault == Fault::untagged
                                                               ? QByteArray()
                                                               : sample::FavouritesStore::entityTag(list)};
        });
    }

    rx::Publisher<QByteArray, backend::BackendError> put(const QList<model::Favouritable>& favourites,
                                                         std::optional<QByteArray> ifMatch,
                                                         std::optional<QByteArray> ifNoneMatch)
    {
        // Serialised at the time of the call: changes the device makes while the request travels
        // are not in this body.
        const QByteArray body = QJsonDocument(model::toJsonArray(favourites)).toJson(QJsonDocument::Compact);
        return call<QByteArray>([this, body, ifMatch, ifNoneMatch](Fault fault) -> Answer<QByteArray> {
            // An invented 412 looks to the device exactly like a real one from the precondition
            // below, though nobody else may have changed the list.
            if (auto error = errorFor(fault))
                return *error;
            if (!model::decodeFavouritableResults(body).ok())
                return statusError(400);
            if (!sample::FavouritesStore::mayReplace(m_server.stored, ifMatch, ifNoneMatch))
                return statusError(412);
            // Stored before the tag is withheld, so after an untagged answer the device's save has
            // taken effect although it has no tag for the new list.
            m_server.stored = body;
            return fault == Fault::untagged ? QByteArray() : sample::FavouritesStore::entityTag(body);
        });
    }

    void clearTimers() { m_timers.clear(); }

private:
    template <class T>
    using Answer = std::variant<T, backend::BackendError>;

    static std::optional<backend::BackendError> errorFor(Fault fault)
    {
        switch (fault) {
        case Fault::notFound:
            return statusError(404);
        case Fault::refused:
            return statusError(412);
        case Fault::serverError:
            return statusError(500);
        case Fault::dropped:
            return backend::BackendError(platform::UrlError(platform::UrlError::NetworkConnectionLost));
        case Fault::none:
        case Fault::untagged:
            // No error for either, so the caller goes on and acts on the request; untagged is
            // dealt with when the answer is built.
            break;
        }
        return std::nullopt;
    }

    Fault nextFault()
    {
        if (!faulty)
            return Fault::none;
        // Of 20 equally likely draws, four give an error (5% for each kind), two withhold the tag
        // (10%) and fourteen are answered normally (70%).
        switch (std::uniform_int_distribution<int>(0, 19)(m_random)) {
        case 0:
            return Fault::notFound;
        case 1:
            return Fault::refused;
        case 2:
            return Fault::serverError;
        case 3:
            return Fault::dropped;
        case 4:
        case 5:
            return Fault::untagged;
        default:
            return Fault::none;
        }
    }

    std::chrono::milliseconds nextDelay()
    {
        // With 1 to 60 ms each way a round trip takes 2 to 120 ms, so requests of different
        // devices can overtake one another.
        return std::chrono::milliseconds(std::uniform_int_distribution<int>(1, 60)(m_random));
    }

    // The server acts when the request gets there, whether or not the caller still waits.
    template <class T>
    rx::Publisher<T, backend::BackendError> call(std::function<Answer<T>(Fault)> atServer)
    {
        // The fault and both delays are drawn as the call is made, in separate statements. Their
        // order is therefore fixed and a seed replays the same run; drawing them inside one
        // argument list would leave the order to the compiler.
        const Fault fault = nextFault();
        const auto there = nextDelay();
        const auto back = nextDelay();
        return rx::Future<T, backend::BackendError>([this, fault, there, back, atServer](
                                                        rx::Promise<T, backend::BackendError> promise) {
            // The timer's handle is kept by the network and not by the caller, so a caller that
            // stops waiting does not take the request back.
            m_timers.push_back(rx::Scheduler::main().postAfter(there, [this, fault, back, atServer, promise] {
                // The server acts once, here, and the answer is frozen for the way back. With 20
                // ms there and 30 ms back, a save by another device at 35 ms is missing from the
                // answer that arrives at 50 ms, and its tag is already stale.
                auto answer = std::make_shared<Answer<T>>(atServer(fault));
                m_timers.push_back(rx::Scheduler::main().postAfter(back, [answer, promise] {
                    if (const T* value = std::get_if<T>(answer.get()))
                        promise.resolve(*value);
                    else
                        promise.reject(std::get<backend::BackendError>(*answer));
                }));
            }));
        });
    }

    std::mt19937& m_random;
    ModelServer& m_server;
    std::vector<rx::Cancellable> m_timers;
};

// One device's client of the favourites endpoint.
struct ModelSource final : backend::FavouritesDataSource {
    ModelNetwork& network;
    explicit ModelSource(ModelNetwork& n)
        : network(n)
    {
    }

    rx::Publisher<QList<model::Favouritable>, backend::BackendError> fetchFavourites() override
    {
        return network.get().map([](const backend::TaggedFavourites& read) { return read.favourites; });
    }
    rx::Publisher<rx::Unit, backend::BackendError>
    saveFavourites(const QList<model::Favouritable>& favourites) override
    {
        return network.put(favourites, std::nullopt, std::nullopt).map([](const QByteArray&) {
            return rx::Unit();
        });
    }
    rx::Publisher<backend::TaggedFavourites, backend::BackendError> fetchTaggedFavourites() override
    {
        return network.get();
    }
    rx::Publisher<QByteArray, backend::BackendError>
    saveFavouritesIfMatch(const QList<model::Favouritable>& favourites, const QByteArray& entityTag) override
    {
        // An empty tag stands for a read that came without one and is sent as no precondition at
        // all, not as an If-Match with an empty value.
        return network.put(favourites,
                           entityTag.isEmpty() ? std::nullopt : std::optional<QByteArray>(entityTag),
                           std::nullopt);
    }
    rx::Publisher<QByteArray, backend::BackendError>
    saveFavouritesIfNoneExists(const QList<model::Favouritable>& favourites) override
    {
        // In HTTP, "If-None-Match: *" lets a write through only where nothing exists yet, so of
        // two devices saving a first list the later one is refused.
        return network.put(favourites, std::nullopt, QByteArrayLiteral("*"));
    }
};

// The store is declared last and so destroyed before the source, the fakes and the network it was
// given. The source and the store refer to their neighbours by address, so a device must not be
// moved.
struct ModelDevice {
    ModelSource source;
    FakeDetails details;
    FakeDepartures departures;
    kit::NetworkAvailabilitySubject network;
    std::unique_ptr<favourites::FavouriteManager> store;

    explicit ModelDevice(ModelNetwork& n)
        : source(n)
    {
    }
};

QStringList keysOf(const QList<model::Favouritable>& list)
{
    QStringList keys;
    for (const model::Favouritable& entry : list)
        keys.append(favourites::FavouritesMerge::key(entry));
    // Sorted because the order of the entries is not under test. Duplicates are kept, so an entry
    // saved twice still shows up as a difference.
    keys.sort();
    return keys;
}

QJsonObject placeWithNote(double lat, double lng)
{
    QJsonObject entry = placeEntry(u"Gym"_qs, u"other"_qs, lat, lng);
    entry.insert(u"note"_qs, u"locker 12"_qs);
    return entry;
}

// The user's list before the schedule: two stops, a place with a member the app does not use, and a
// place the app passes over.
QJsonArray firstList()
{
    QJsonObject unreadable = placeEntry(u"Cabin"_qs, u"other"_qs, 0, 0);
    // Replaces the valid coordinate from placeEntry() with one whose latitude is text.
    unreadable.insert(u"coordinate"_qs, QJsonObject{{u"latitude"_qs, u"n/a"_qs}, {u"longitude"_qs, 145.0}});
    return {stopEntry(u"First"_qs, u"s-1"_qs, {u"R1"_qs}), stopEntry(u"Second"_qs, u"s-2"_qs, {}),
            placeWithNote(-37.5, 144.5), unreadable};
}

struct SeedRun {
    bool ok = true;
    QString failure;
    int devices = 0;
    int changes = 0;
};

// Plays one seeded run: several devices change the shared list while calls fail, then the faults
// stop and the devices get time to settle. The server's list must then hold the starting entries
// and all additions, less all removals. The first problem found is returned as text together with
// the seed, which is enough to repeat the run.
SeedRun runSeed(unsigned seed)
{
    SeedRun run;
    rx::VirtualScheduler scheduler;
    rx::ScopedMainScheduler main(scheduler);
    // This one generator feeds the faults, the delays and the changes, so an extra draw anywhere
    // alters everything after it for a given seed.
    std::mt19937 random(seed);
    ModelServer server;
    // Seeds divisible by 4 start with no list at all, so the first save has nothing to match
    // against.
    if (seed % 4 != 0)
        server.stored = QJsonDocument(firstList()).toJson(QJsonDocument::Compact);
    ModelNetwork network(random, server);
    platform::ManualClock clock{QDateTime(QDate(2023, 4, 5), QTime(17, 30), QTimeZone(10 * 3600)),
                                QTimeZone(10 * 3600)};
    NoMinimumPolling polling;
    rx::CurrentValueSubject<std::optional<model::User>> user{model::User{u"uid-1"_qs, {}, {}, {}}};
    platform::ConsoleCapture console;

    // Two devices for even seeds and three for odd ones. Seeds that start without a list are even,
    // so they have two.
    run.devices = 2 + int(seed % 2);
    std::vector<std::unique_ptr<ModelDevice>> devices;
    for (int d = 0; d < run.devices; ++d) {
        auto device = std::make_unique<ModelDevice>(network);
        device->network.set(true);
        // Each device keeps its own unsaved changes.
        device->store = std::make_unique<favourites::FavouriteManager>(
            device->source,
            favourites::FavouritePointOfInterestDetailsStore::Services{device->details, device->departures,
                                                                       polling, clock},
            user.publisher(), favourites::FavouriteManager::Device{nullptr, &device->network, nullptr});
        // Only the pointer moves; the device stays where it is, and so do the source and network
        // its store refers to.
        devices.push_back(std::move(device));
    }

    // Taken from the decoded list, as the final keys are, so an entry the decoder leaves out
    // counts on neither side.
    const QStringList before = keysOf(model::decodeFavouritableResults(server.list()).value());
    std::set<QString> added, removed;
    std::vector<rx::Cancellable> schedule;
    // Numbers the changes across all devices, so no two additions share an id.
    int made = 0;
    for (int d = 0; d < run.devices; ++d) {
        favourites::FavouriteManager* store = devices[d]->store.get();
        // Signed in: the list is loaded.
        schedule.push_back(scheduler.postAfter(std::chrono::milliseconds(d * 7),
                                               [store] { store->fetchFavouritesFromServer(); }));
        const int count = std::uniform_int_distribution<int>(4, 9)(random);
        for (int i = 0; i < count; ++i) {
            const auto at = std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 4000)(random));
            // Fixed while scheduling. The callback copies store, d and id because it runs after
            // these loops have ended; the rest it takes by reference, as that lives until
            // runSeed() returns.
            const int id = ++made;
            schedule.push_back(scheduler.postAfter(at, [&, store, d, id] {
                const auto places = store->favouritePlaces();
                const auto stops = store->favouriteStops();
                // Four draws in ten remove something, provided this device shows anything. The
                // list is looked at when the change is made, so a device removes only what it has
                // itself seen.
                const bool remove = std::uniform_int_distribution<int>(0, 9)(random) < 4 &&
                                    !(places.isEmpty() && stops.isEmpty());
                if (remove) {
                    // One index runs over the places and then the stops. With 2 places and 3 stops
                    // it is 0 to 4, and 3 means stops[1].
                    const auto index =
                        std::uniform_int_distribution<qsizetype>(0, places.size() + stops.size() - 1)(random);
                    if (index < places.size()) {
                        const model::FavouriteItem place = places[index];
                        // Must have the form FavouritesMerge::key() gives, since the sets are
                        // compared with its keys. The type can be fixed because every place in
                        // this run is of type other.
                        removed.insert(u"place:other:"_qs + place.id());
                        store->deleteFavouriteItem(place);
                    } else {
                        const model::PointOfInterest poi = stops[index - places.size()];
                        removed.insert(u"stop:"_qs + poi.id);
                        store->deleteFavouritePOIItem(poi);
                    }
                } else if (id % 2) {
                    const QString stopId = u"d"_qs + QString::number(d) + u"-"_qs + QString::number(id);
                    added.insert(u"stop:"_qs + stopId);
                    store->adddFavouritePOIItem(stop(stopId, {route(u"R"_qs + QString::number(id))}));
                } else {
                    // A place of its own: no other change names its position.
                    const double lat = -37.0 - id / 1000.0;
                    // Change 8 on device 1 lies at -37.008, 144.1. Ids stay below 28 (three
                    // devices with at most nine changes), so no addition reaches the gym at -37.5.
                    const double lng = 144.0 + d / 10.0;
                    const QString placeId = model::FavouriteAddress::coordinateId(lat, lng);
                    added.insert(u"place:other:"_qs + placeId);
                    store->addFavouriteItem(model::FavouriteItem(placeId, u"Place "_qs + QString::number(id),
                                                                 u"Place"_qs, QString(), lat, lng,
                                                                 Type::other));
                }
                ++run.changes;
            }));
        }
    }
    for (int step = 0; step < 500; ++step) {
        // 500 steps of 10 ms make 5 seconds, and the last change comes by 4 seconds, so every
        // scheduled change has been made before the faults end.
        scheduler.advance(10);
        scheduler.runUntilIdle();
    }

    // The faults end; each device sends what it holds at its next chance (the network coming back).
    network.faulty = false;
    // Having no unsaved changes is not enough: a fetch or save still under way could yet alter
    // what the device holds or what the server stores.
    const auto settled = [&] {
        return std::all_of(devices.begin(), devices.end(), [](const auto& device) {
            const auto status = device->store->status();
            return !device->store->hasUnsavedChanges() &&
                   status != backend::FavouritesStoreStatus::savingFavourites &&
                   status != backend::FavouritesStoreStatus::fetchingData;
        });
    };
    for (int round = 0; round < 20 && !settled(); ++round) {
        for (const auto& device : devices) {
            // The network is already on, so it has to go off first for the device to see it come
            // back. Each round then gives a second of virtual time.
            device->network.set(false);
            device->network.set(true);
        }
        for (int step = 0; step < 100; ++step) {
            scheduler.advance(10);
            scheduler.runUntilIdle();
        }
    }

    const auto describe = [&](const QString& what) {
        run.ok = false;
        run.failure = u"seed "_qs + QString::number(seed) + u": "_qs + what + u"\nconsole:\n"_qs +
                      console.lines().join(u'\n');
    };
    if (!settled()) {
        describe(u"the devices did not settle"_qs);
        return run;
    }
    std::set<QString> expected(before.begin(), before.end());
    expected.insert(added.begin(), added.end());
    // Removals come last, so they win over additions. That holds whatever the order in time,
    // because an id is never added twice, and two devices removing the same entry count once.
    for (const QString& key : removed)
        expected.erase(key);
    const QList<model::Favouritable> onServer = model::decodeFavouritableResults(server.list()).value();
    const QStringList actual = keysOf(onServer);
    // A std::set yields its strings in the order keysOf() sorts by, so the two lists can be
    // compared directly.
    const QStringList wanted(expected.begin(), expected.end());
    if (actual != wanted) {
        QStringList lost, revived;
        for (const QString& key : wanted)
            if (!actual.contains(key))
                lost.append(key);
        for (const QString& key : actual)
            if (!wanted.contains(key))
                revived.append(key);
        describe(u"the server's list is not every change made: lost "_qs + lost.join(u", "_qs) +
                 u"; kept though removed or never made "_qs + revived.join(u", "_qs));
        return run;
    }
    // What the app does not use of an entry went back as it came.
    for (const model::Favouritable& entry : onServer) {
        const auto* place = std::get_if<model::FavouriteAddress>(&entry);
        // The gym may have been removed during the run; then there is no note to look for. asRead
        // holds the entry's members as they were read, including those the model has no field for.
        if (place && place->label == u"Gym"_qs && place->asRead.value(u"note") != u"locker 12"_qs)
            describe(u"the gym's note was lost"_qs);
    }
    network.clearTimers();
    return run;
}

TEST(FavouritesModel, NoDeviceLosesAChangeWhateverTheScheduleAndTheFaults)
{
    constexpr unsigned kSeeds = 300;
    int changes = 0;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        const SeedRun run = runSeed(seed);
        ASSERT_TRUE(run.ok) << run.failure.toStdString();
        changes += run.changes;
    }
    // Each run makes at least 8 changes (two devices with four each), so 300 runs give at least
    // 2400. The total must exceed that, which shows that the schedules really ran and varied.
    EXPECT_GT(changes, int(kSeeds) * 8);
}

} // namespace
