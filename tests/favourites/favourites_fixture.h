/*
 * Puts a real FavouriteManager on a virtual main loop, with fake endpoints that record each
 * request and leave its answer to the test. A fake adds an entry to a deque, notes what it was
 * asked, and returns a publisher whose promise pending() stores in that entry; the test later
 * calls resolve() or reject() on it and runs the scheduler. FavouritesTest owns the fakes, the
 * device's parts and the store. Its members are declared so that whatever the store refers to is
 * built before it and destroyed after it.
 */
#pragma once

#include "backend/answer_decoder.h"
#include "backend/backend_error.h"
#include "backend/favourites_data_source.h"
#include "backend/point_of_interest_details_data_source.h"
#include "backend/scheduled_departures_configuration.h"
#include "backend/scheduled_departures_data_source.h"
#include "favourites/favourite_manager.h"
#include "kit/ui/lumra_alert.h"
#include "kit/ui/network_availability.h"
#include "model/favourite_item.h"
#include "model/point_of_interest.h"
#include "model/scheduled_departures.h"
#include "model/user.h"
#include "platform/console_capture.h"
#include "platform/manual_clock.h"
#include "platform/memory_user_defaults.h"
#include "platform/recording_url_opener.h"
#include "rx/current_value_subject.h"
#include "rx/future.h"
#include "rx/just.h"
#include "rx/virtual_scheduler.h"
#include "support/fake_details.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>

namespace favourites_test {

// A request the test answers when it says so.
template <class T>
struct PendingRequest {
    // Empty until the future made by pending() hands its promise over. resolve() and reject()
    // dereference it unchecked, so they may be called only after that.
    std::optional<rx::Promise<T, backend::BackendError>> promise;
    bool cancelled = false;
    void resolve(T value) const { promise->resolve(std::move(value)); }
    void reject(backend::BackendError error) const { promise->reject(std::move(error)); }
};

template <class T>
rx::Publisher<T, backend::BackendError> pending(PendingRequest<T>& request)
{
    // The future keeps a reference to the request, not a copy, so the request must stay at the
    // same address until the promise has been stored.
    return rx::Future<T, backend::BackendError>(
        [&request](rx::Promise<T, backend::BackendError> promise) { request.promise.emplace(promise); });
}

struct SaveRequest : PendingRequest<QByteArray> {
    QJsonArray body;
    QByteArray ifMatch;
    // Only where the backend holds no list ("If-None-Match: *").
    bool ifNoneExists = false;
};

// The favourites endpoint: every load and save is kept for the test to answer. The read that comes
// before each save is answered at once with `onServer` and its tag (none when empty), or kept in `reads`
// when `answerReadsAtOnce` is false.
struct FakeFavourites : backend::FavouritesDataSource {
    // Deques, because emplace_back leaves references to existing elements valid. A vector would
    // move its elements as it grows and leave earlier futures pointing at freed memory.
    std::deque<PendingRequest<QByteArray>> loads;
    std::deque<SaveRequest> saves;
    QJsonArray onServer;
    // The quotes are part of an entity tag. Saves don't change this value; a test that wants a new
    // tag after a save sets it here or resolves the save with one.
    QByteArray tag = "\"v0\"";
    bool answerReadsAtOnce = true;
    std::deque<PendingRequest<QByteArray>> reads;

    rx::Publisher<QList<model::Favouritable>, backend::BackendError> fetchFavourites() override
    {
        // The test resolves with raw bytes and they pass through the decoder here, so a malformed
        // body reaches the store as the decoder's error.
        return backend::AnswerDecoder::favourites(pending(loads.emplace_back()));
    }
    rx::Publisher<rx::Unit, backend::BackendError>
    saveFavourites(const QList<model::Favouritable>& favourites) override
    {
        // Recorded like a conditional save: it appears in `saves` with an empty ifMatch and
        // ifNoneExists false.
        return saveFavouritesIfMatch(favourites, {}).map([](const QByteArray&) { return rx::Unit(); });
    }
    rx::Publisher<backend::TaggedFavourites, backend::BackendError> fetchTaggedFavourites() override
    {
        // Copied when the read is asked for. If a test keeps the read and changes `tag` before
        // answering, the answer still carries the older tag, as a slow read would.
        const QByteArray answeredTag = tag;
        auto body = answerReadsAtOnce
                        ? rx::Publisher<QByteArray, backend::BackendError>(
                              rx::Just<QByteArray, backend::BackendError>(QJsonDocument(onServer).toJson()))
                        : pending(reads.emplace_back());
        return backend::AnswerDecoder::favourites(body).map(
            [answeredTag](const QList<model::Favouritable>& list) {
                return backend::TaggedFavourites{list, answeredTag};
            });
    }
    rx::Publisher<QByteArray, backend::BackendError>
    saveFavouritesIfMatch(const QList<model::Favouritable>& favourites, const QByteArray& entityTag) override
    {
        // The entry is filled before the publisher is returned, so a test can inspect the body and
        // the precondition without answering the save.
        auto& save = saves.emplace_back();
        save.body = model::toJsonArray(favourites);
        save.ifMatch = entityTag;
        return pending(save);
    }
    rx::Publisher<QByteArray, backend::BackendError>
    saveFavouritesIfNoneExists(const QList<model::Favouritable>& favourites) override
    {
        auto& save = saves.emplace_back();
        save.body = model::toJsonArray(favourites);
        save.ifNoneExists = true;
        return pending(save);
    }
};

using testsupport::FakeDetails;

struct DeparturesRequest : PendingRequest<model::ScheduledDepartures> {
    QString stopId;
    QStringList routeIds;
};

struct FakeDepartures : backend::ScheduledDeparturesDataSource {
    std::deque<DeparturesRequest> requests;
    rx::Publisher<model::ScheduledDepartures, backend::BackendError>
    fetchScheduledDepartures(const QString& stopId, const QStringList& routeIds, qint64) override
    {
        // The third argument, unnamed above, is not recorded, so tests can check only the stop and
        // the routes of a request.
        auto& request = requests.emplace_back();
        request.stopId = stopId;
        request.routeIds = routeIds;
        return pending(request);
    }
};

struct NoMinimumPolling : backend::ScheduledDeparturesConfiguration {
    std::optional<qint64> minimumPollingIntervalSec() const override { return std::nullopt; }
};

backend::BackendError statusError(int status);

model::FavouriteItem place(const QString& id, model::FavouriteType type,
                           const QString& name = QStringLiteral("Place"), double lat = -37.8136,
                           double lng = 144.9631);
model::Route route(const QString& id, const QString& name = QString(), const QString& hexColor = QString());
model::PointOfInterest stop(const QString& id, const QList<model::Route>& favouritedRoutes = {},
                            const QList<model::Route>& routes = {});

// The body of a favourites answer: {"favourites": [...]}.
QByteArray answer(const QJsonArray& entries);
QJsonObject placeEntry(const QString& label, const QString& type, double lat, double lng);
QJsonObject stopEntry(const QString& label, const QString& stopId, const QStringList& routeIds);

// A favourites store on a virtual main loop with fake endpoints, its user signed in.
class FavouritesTest : public ::testing::Test {
protected:
    FavouritesTest();
    ~FavouritesTest() override;

    // Loads the favourites and answers with these entries.
    void load(const QJsonArray& entries);
    void signOut();
    // The app again, on the same device and backend: a new store, its user still signed in.
    void restart();

    rx::VirtualScheduler scheduler;
    // Declared right after the scheduler and before everything else, so that objects below find
    // the virtual loop as the main one both when they are built and when they are destroyed.
    rx::ScopedMainScheduler main{scheduler};
    // The device's clock, on the afternoon the recorded departures are for.
    platform::ManualClock clock{QDateTime(QDate(2023, 4, 5), QTime(17, 30), QTimeZone(10 * 3600)),
                                QTimeZone(10 * 3600)};
    platform::ConsoleCapture console;
    FakeFavourites backend;
    FakeDetails details;
    FakeDepartures departures;
    NoMinimumPolling polling;
    platform::MemoryUserDefaults defaults;
    kit::NetworkAvailabilitySubject network;
    platform::RecordingUrlOpener urlOpener;
    kit::LumraAlert alerts{urlOpener};
    QList<kit::LumraAlert::Alert> alertsShown;
    rx::Cancellable alertsCancellable;
    // Belongs to the fixture and not to the store, so the signed-in user carries over restart()
    // until signOut() replaces it.
    rx::CurrentValueSubject<std::optional<model::User>> user{
        model::User{QStringLiteral("uid-1"), {}, {}, {}}};
    // Declared after the fakes and the device's parts, which it is given by reference or pointer,
    // so it is destroyed before them even without the explicit reset in the destructor.
    std::unique_ptr<favourites::FavouriteManager> store;
    QList<backend::FavouritesStoreStatus> statuses;
    rx::Cancellable statusesCancellable;
};

} // namespace favourites_test
