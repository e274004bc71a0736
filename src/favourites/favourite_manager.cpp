/*
 * Keeps the signed-in user's favourite places and stops and brings them into step with the
 * backend. An edit goes through change(): it alters the lists at once, is kept on the device, and
 * is then saved. A save reads the backend's list, joins it with the local one against the list
 * last read, and sends the result on condition of the entity tag where there is one. Edits made
 * before the session's first load are held and made again on the loaded list. Detail stores run
 * parallel to the stops, and the save number stops queued steps of an older save or session.
 */
#include "favourites/favourite_manager.h"

#include "kit/ui/lumra_alert.h"
#include "model/favourite_type.h"
#include "kit/ui/network_availability.h"
#include "platform/console.h"
#include "platform/user_defaults.h"
#include "rx/future.h"
#include "rx/scheduler.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <utility>

namespace favourites {

namespace {

// Id and kind must both match, so one place saved under two kinds is two entries, and deleting one
// leaves the other.
bool sameKind(const model::FavouriteItem& a, const model::FavouriteItem& b)
{
    return a.id() == b.id() && a.type() == b.type();
}

// Rounds of read, join and conditional send before a save gives up for now.
constexpr int kSaveRounds = 3;
// Reads in one round while the answers come without an entity tag.
constexpr int kUntaggedReads = 4;

// Whether a text of the value, or a key, holds a lone surrogate: such a text cannot be sent.
bool hasBrokenText(const QJsonValue& value)
{
    if (value.isString())
        return !value.toString().isValidUtf16();
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        return std::any_of(array.begin(), array.end(), [](const QJsonValue& v) { return hasBrokenText(v); });
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            // Keys are checked as well as values, at every depth, so one bad key deep inside
            // condemns the whole entry. Numbers, booleans and null end in false.
            if (!it.key().isValidUtf16() || hasBrokenText(it.value()))
                return true;
        }
    }
    return false;
}

// A list kept on the device, entry by entry: one that does not read is passed over and named in
// `dropped`, the others are kept.
QList<model::Favouritable> readKeptList(const QJsonValue& value, const QString& name, QStringList& dropped)
{
    // An absent value is not an array either, so a missing list is noted in the same way and read
    // as empty.
    if (!value.isArray()) {
        dropped.append(name + QStringLiteral(" (not a list)"));
        return {};
    }
    QList<model::Favouritable> list;
    const QJsonArray entries = value.toArray();
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Names the entry for the log by list and position: a number found as the third local
        // entry is noted as "local[2] (not an object)".
        const QString where = name + u'[' + QString::number(i) + u']';
        if (!entries[i].isObject()) {
            dropped.append(where + QStringLiteral(" (not an object)"));
            continue;
        }
        if (hasBrokenText(entries[i])) {
            dropped.append(where + QStringLiteral(" (a text that is not valid Unicode)"));
            continue;
        }
        // Decoded alone, wrapped in a list of one, so that a failure costs this entry and not its
        // neighbours. Anything but exactly one result counts as unread.
        const auto read = model::decodeFavouritableResults(QJsonDocument(QJsonArray{entries[i]}).toJson());
        if (!read.ok() || read->size() != 1) {
            dropped.append(
                where + (read.ok() ? QString() : QStringLiteral(" (") + read.error().description() + u')'));
            continue;
        }
        list.append(read->first());
    }
    return list;
}

} // namespace

FavouriteManager::FavouriteManager(backend::FavouritesDataSource& dataSource,
                                   FavouritePointOfInterestDetailsStore::Services stopServices,
                                   const rx::Publisher<OptionalUser>& user, QObject* parent)
    : FavouriteManager(dataSource, stopServices, user, Device{}, parent)
{
}

// The device's members may be null: without defaults nothing outlives the process, without network
// no retry follows a reconnection, and without alerts a failed save is told through the status and
// the log alone.
FavouriteManager::FavouriteManager(backend::FavouritesDataSource& dataSource,
                                   FavouritePointOfInterestDetailsStore::Services stopServices,
                                   const rx::Publisher<OptionalUser>& user, Device device, QObject* parent)
    : QObject(parent)
    , m_dataSource(dataSource)
    , m_stopServices(stopServices)
    , m_device(device)
{
    const QPointer<FavouriteManager> weak(this);
    m_userCancellable = user.sink([weak](const OptionalUser& value) {
        if (weak)
            weak->userChanged(value);
    });
    if (m_device.network) {
        // The network coming back is a chance to send what could not be sent.
        m_networkCancellable = m_device.network->isNetworkAvailablePublisher()
                                   .receiveOn(rx::Scheduler::main())
                                   .sink([weak, before = std::make_shared<std::optional<bool>>()](
                                             std::optional<bool> available) {
                                       // Compares with the state reported before, which starts out
                                       // unknown. Unknown then true sends nothing; true, false,
                                       // true sends once, at the last step.
                                       const bool wasDown = std::exchange(*before, available) == false;
                                       if (weak && wasDown && available == true)
                                           weak->sendUnsaved();
                                   });
    }
}

FavouriteManager::~FavouriteManager()
{
    m_userCancellable.cancel();
    m_networkCancellable.cancel();
    m_fetchFavouritesCancellable.cancel();
    m_saveFavouritesCancellable.cancel();
}

// From nobody to a user, the session state is left alone and unsaved changes are looked up. From
// one user to another, the old session is cleared first and then the new user's changes are looked
// up. With no next user it stops after the clearing.
void FavouriteManager::userChanged(const OptionalUser& user)
{
    const QString next = user ? user->id : QString();
    const QString previous = std::exchange(m_userId, next);
    // The same user again (a changed profile, say) keeps the session.
    if (!next.isEmpty() && next == previous)
        return;
    if (!previous.isEmpty() || next.isEmpty()) {
        // The session ends: a late answer must not fill the lists of nobody (or of the next user), and
        // the next user's list is not loaded yet. What it could not save stays on the device.
        m_fetchFavouritesCancellable.cancel();
        m_load = Query::idle();
        m_loadedForSession = false;
        m_heldChanges.clear();
        m_saveRefused = false;
        m_lastRead.clear();
        m_unsaved = false;
        m_restored = false;
        m_toldUnsaved = false;
        // Cancelling ends the subscription, but steps already posted to the main scheduler still
        // run. They compare their number with this one and stop, so the old user's save cannot go
        // on under the next user.
        ++m_saveNumber;
        m_saveFavouritesCancellable.cancel();
        m_sending = false;
        m_waitingSave.reset();
        m_unread.clear();
        m_asRead.clear();
        if (status() != Status::idle)
            setStatus(Status::idle);
    }
    if (next.isEmpty())
        return;
    // Taken on a later turn, after whatever empties the lists of the session that ended has run.
    if (const auto unsaved = readUnsaved()) {
        const QPointer<FavouriteManager> weak(this);
        rx::Scheduler::main().post([weak, next, unsaved = *unsaved] {
            if (weak && weak->m_userId == next && !weak->m_unsaved)
                weak->restoreUnsaved(unsaved);
        });
    }
}

// --- Changes not saved yet ---

std::optional<FavouriteManager::Unsaved> FavouriteManager::readUnsaved() const
{
    if (!m_device.defaults || m_userId.isEmpty() || !m_device.defaults->contains(unsavedKey))
        return std::nullopt;
    const std::optional<QJsonValue> document =
        model::jsonAsRead(m_device.defaults->string(unsavedKey).toUtf8());
    if (!document || !document->isObject()) {
        platform::Console::print("The unsaved favourites kept on this device could not be read; every "
                                 "user's unsaved changes are dropped");
        return std::nullopt;
    }
    // One document serves all users of the device, keyed by user id. No entry for this user is the
    // normal case and is passed over without a message.
    const QJsonValue kept = document->toObject().value(m_userId);
    if (kept.isUndefined())
        return std::nullopt;
    if (!kept.isObject()) {
        platform::Console::print("The unsaved favourites kept on this device for this user could not be "
                                 "read; they are dropped");
        return std::nullopt;
    }
    // Each entry that reads is kept. Without the list they were made on, the changes are joined as
    // additions: a removal may come back, but nothing made here is lost.
    QStringList dropped;
    Unsaved unsaved;
    unsaved.base = readKeptList(kept.toObject().value(u"base"), QStringLiteral("base"), dropped);
    unsaved.local = readKeptList(kept.toObject().value(u"local"), QStringLiteral("local"), dropped);
    if (!dropped.isEmpty())
        platform::Console::print("Unsaved favourites kept on this device that could not be read are dropped;"
                                 " the others are kept:",
                                 dropped.join(QStringLiteral(", ")));
    // Without the local list there is nothing to restore. An empty array does count: the user
    // removed everything, and that removal still has to reach the backend.
    if (!kept.toObject().value(u"local").isArray())
        return std::nullopt;
    return unsaved;
}

// Rebuilds the state the earlier session ended in: the list last read as the base, the local list
// on show, and the unsaved mark. The local entries are remembered after the base ones, so theirs
// win where both have the same key.
void FavouriteManager::restoreUnsaved(const Unsaved& unsaved)
{
    platform::Console::print("Favourites not saved in an earlier session, to be sent:", unsaved.local.size());
    m_lastRead = unsaved.base;
    rememberAsRead(unsaved.base);
    rememberAsRead(unsaved.local);
    m_unsaved = true;
    // Tells applyLoaded to join the first load of this session with these changes. Without it that
    // load would simply replace them.
    m_restored = true;
    applyList(unsaved.local);
    // Joined with the backend's list by the load of the session, or by a save when that has been.
    if (m_loadedForSession)
        saveFavouritesToServer();
}

// Writes the base and the local list for this user, or takes the entry out once nothing is
// unsaved. Both lists are needed: without the base a later join could not tell an entry removed
// here from one added elsewhere.
void FavouriteManager::keepUnsaved()
{
    if (!m_device.defaults || m_userId.isEmpty())
        return;
    platform::UserDefaults& defaults = *m_device.defaults;
    // A document that is absent or does not read becomes an empty object, so the write below
    // starts a new one. Other users' entries are carried over untouched.
    QJsonObject all = model::jsonAsRead(defaults.string(unsavedKey).toUtf8()).value_or(QJsonValue()).toObject();
    if (m_unsaved) {
        all.insert(m_userId, QJsonObject{{QStringLiteral("base"), model::toJsonArray(m_lastRead)},
                                         {QStringLiteral("local"), model::toJsonArray(wireList())}});
    } else if (all.contains(m_userId)) {
        all.remove(m_userId);
    } else {
        // Nothing to keep and nothing kept before, so the storage is not written at all.
        return;
    }
    if (all.isEmpty())
        defaults.remove(unsavedKey);
    else
        defaults.setString(unsavedKey, QString::fromUtf8(QJsonDocument(all).toJson(QJsonDocument::Compact)));
    // A change the user made must outlive the process, even one ended right after.
    defaults.synchronize();
}

// A load or save under way is left to finish, since its own end deals with the unsaved changes.
// Before the session's first load it fetches instead of saving, as a save would be refused, and
// loadedForSession then sends.
void FavouriteManager::sendUnsaved()
{
    if (m_userId.isEmpty() || !m_unsaved || m_load.isLoading() || status() == Status::savingFavourites)
        return;
    if (m_loadedForSession)
        saveFavouritesToServer();
    else
        fetchFavouritesFromServer();
}

void FavouriteManager::tellUnsaved()
{
    // One alert stands for a whole run of failures: further ones stay quiet until the user
    // retries, a save lands with nothing left over, or the session ends.
    if (!m_unsaved || m_toldUnsaved || !m_device.alerts)
        return;
    m_toldUnsaved = true;
    const QPointer<FavouriteManager> weak(this);
    m_device.alerts->genericErrorAlert(
        kit::LumraAlert::LumraAlertId::dashboard, {}, std::nullopt, std::nullopt, std::nullopt,
        [weak] {
            if (!weak)
                return;
            // Told again should this try fail too.
            weak->m_toldUnsaved = false;
            weak->sendUnsaved();
        },
        std::nullopt, [] {});
}

// --- Loading ---

FavouriteManager::FetchPublisher FavouriteManager::fetchFavouritesFromServer()
{
    // A newer fetch replaces one under way, so a single answer at a time fills the lists.
    m_fetchFavouritesCancellable.cancel();
    m_load = Query::loading();
    setStatus(Status::fetchingData);

    // The future hands its promise out through the callback, which has to run inside the
    // constructor because the promise is dereferenced just below. The two handlers then share
    // copies of it.
    std::optional<rx::Promise<rx::Unit, backend::BackendError>> promise;
    rx::Future<rx::Unit, backend::BackendError> result(
        [&promise](rx::Promise<rx::Unit, backend::BackendError> p) { promise.emplace(p); });

    const QPointer<FavouriteManager> weak(this);
    m_fetchFavouritesCancellable =
        m_dataSource.fetchFavourites()
            .receiveOn(rx::Scheduler::main())
            .sink(
                [weak, promise = *promise](const QList<model::Favouritable>& list) {
                    if (!weak)
                        return;
                    // How many, not what: the places are the user's addresses.
                    platform::Console::print("Recieved", list.size(), "Favourites");
                    // The load is marked ended and the status set to idle before loadedForSession,
                    // which may start a save. The other way round, idle would overwrite
                    // savingFavourites and hide the running save.
                    weak->m_load = weak->m_load.ended();
                    weak->applyLoaded(list);
                    weak->setStatus(Status::idle);
                    weak->loadedForSession();
                    promise.resolve(rx::Unit());
                },
                [weak, promise = *promise](const rx::Completion<backend::BackendError>& completion) {
                    if (!weak || completion.isFinished())
                        return;
                    const backend::BackendError& error = completion.error();
                    // No favourites yet (404) is a load that ended.
                    weak->m_load = error.statusCode() == 404 ? weak->m_load.ended() : Query::failed(error);
                    weak->setStatus(Status::idle);
                    platform::Console::print("Error :", error.description());
                    // A 404 leaves the lists alone but clears the base, so that whatever is held
                    // locally counts as added here when it is next joined.
                    if (error.statusCode() == 404) {
                        // No favourites yet: the lists stay, and the list counts as loaded.
                        weak->m_lastRead.clear();
                        weak->loadedForSession();
                        promise.resolve(rx::Unit());
                        return;
                    }
                    weak->setStatus(Status::hasFetchingError);
                    weak->tellUnsaved();
                    promise.reject(error);
                });
    return result;
}

// Unsaved changes are joined when they have a base to be compared with, from an earlier load or
// restored from the device. Otherwise the loaded list replaces the local one, and loadedForSession
// makes the held changes again on top of it.
void FavouriteManager::applyLoaded(const QList<model::Favouritable>& list)
{
    if (m_unsaved && (m_loadedForSession || m_restored)) {
        // Changes the backend has not taken, made on the list last read, are joined with the one read
        // now, as a save joins them. (Changes made before any load are made again on it instead.)
        const QList<model::Favouritable> local = wireList();
        const QList<FavouritesMerge::Pick> picks = FavouritesMerge::merge(m_lastRead, local, list);
        // If the join leaves the local list as it stands, the lists are not set again and the stop
        // stores keep running.
        if (!FavouritesMerge::isLocalAsItStands(picks, local.size()))
            applyJoined(picks, list);
    } else {
        // The list as it is, an emptied one too: emptied on another device is a change like any other.
        applyList(list);
    }
    // Moved on after the join, which needed the old base. Set earlier, the base would equal the
    // backend's list and changes made there would go unnoticed.
    m_lastRead = list;
    rememberAsRead(list);
    m_restored = false;
}

// Remembers the JSON of an entry as it was read, by its merge key, so that wireList can attach it
// again: the model objects on show do not carry it. A later read of the same key replaces the
// earlier one, and an entry without such JSON leaves it in place.
void FavouriteManager::rememberAsRead(const QList<model::Favouritable>& list)
{
    for (const model::Favouritable& entry : list) {
        const auto* place = std::get_if<model::FavouriteAddress>(&entry);
        const auto* stop = std::get_if<model::FavouriteTransport>(&entry);
        const QJsonObject& asRead = place ? place->asRead : stop ? stop->asRead : QJsonObject();
        if (!asRead.isEmpty())
            m_asRead.insert(FavouritesMerge::key(entry), asRead);
    }
}

// Splits the mixed list into places, stops and entries that could not be read. The last are not
// shown but kept in m_unread, because wireList sends them back; dropped here, they would be
// deleted from the backend by the next save.
void FavouriteManager::applyList(const QList<model::Favouritable>& list)
{
    Places places;
    Stops stops;
    m_unread.clear();
    for (const model::Favouritable& entry : list) {
        if (const auto* place = std::get_if<model::FavouriteAddress>(&entry))
            places.append(placeFrom(*place));
        else if (const auto* stop = std::get_if<model::FavouriteTransport>(&entry))
            stops.append(stopFrom(*stop));
        else
            m_unread.append(std::get<model::UnreadFavourite>(entry));
    }
    setFavouriteStops(stops);
    setFavouritePlaces(places);
    reOrderFavouriteItemsIfNeeded();
    rebuildFavouritedPOIStore();
}

model::FavouriteItem FavouriteManager::placeFrom(const model::FavouriteAddress& place) const
{
    return model::FavouriteItem(place.id, place.label, place.label, place.address, place.coordinate.latitude,
                                place.coordinate.longitude, place.type);
}

// The backend keeps just ids for a stop's routes, so their names and colours start empty and the
// position is 0, 0. The routes list is left empty too, which is how favouriteStopLoaded knows that
// the entry may still be replaced.
model::PointOfInterest FavouriteManager::stopFrom(const model::FavouriteTransport& stop) const
{
    // A placeholder until the stop's store loads its details.
    model::PointOfInterest poi;
    poi.id = stop.id;
    poi.name = stop.label;
    poi.type = model::PointOfInterestType::bus_stop;
    poi.address = QString();
    poi.isFavourite = true;
    for (const model::Stop& route : stop.favouriteRoutes)
        poi.favouritedRoutes.append(model::Route{route.id, QString(), QString(), false});
    poi.geometry = model::Geometry::point(0, 0);
    return poi;
}

void FavouriteManager::loadedForSession()
{
    // Set before the changes are made again, since saveFavouritesToServer refuses while it is
    // false.
    m_loadedForSession = true;
    if (m_heldChanges.isEmpty() && !m_saveRefused && !m_unsaved)
        return;
    // Taken out of the member first, so that they run once. Making them a second time on lists
    // that already have them does no harm: an add replaces its own entry, and a delete finds
    // nothing. One save at the end covers them all.
    const QList<Change> held = std::exchange(m_heldChanges, {});
    m_saveRefused = false;
    for (const Change& change : held)
        change();
    saveFavouritesToServer();
}

// --- Saving ---

void FavouriteManager::refuseSave()
{
    // The change itself is already in the lists and on the device; what is refused is the sending.
    // A load is started unless one is running, and when it ends loadedForSession sees this mark
    // and saves.
    m_saveRefused = true;
    m_saveFavouritesCancellable.cancel();
    platform::Console::print("Error :",
                             "The favourites are not loaded yet; the change is kept until they are.");
    // Going through idle makes a second refusal in a row a change of status again, where staying
    // at the error would not be one.
    setStatus(Status::idle);
    setStatus(Status::hasSavingError);
    if (!m_load.isLoading())
        fetchFavouritesFromServer();
}

// The order is a rule: places, then stops, then unread entries, each in the order held.
// applyJoined turns merge positions back into entries by the same order, so the two must change
// together.
QList<model::Favouritable> FavouriteManager::wireList() const
{
    QList<model::Favouritable> list;
    for (const model::FavouriteItem& place : favouritePlaces()) {
        model::FavouriteAddress address;
        address.label = place.name();
        address.type = place.type();
        address.order = 0;
        address.id = place.id();
        address.address = place.address().value_or(QString());
        address.coordinate = model::Coordinate{place.lat(), place.lng(), -1, -1};
        // The key is made from the entry just filled in, so this must follow the fields above. An
        // entry never read from the backend gets an empty object.
        address.asRead = m_asRead.value(FavouritesMerge::key(address));
        list.append(address);
    }
    for (const model::PointOfInterest& stop : favouriteStops()) {
        model::Favouritable entry = stop.toCompactFavourite();
        std::get<model::FavouriteTransport>(entry).asRead = m_asRead.value(FavouritesMerge::key(entry));
        list.append(entry);
    }
    for (const model::UnreadFavourite& entry : m_unread)
        list.append(entry);
    return list;
}

// The device copy is written first, so that a save which is refused, fails or is cut off still
// leaves the change for a later session. onSuccess may be empty, and it runs only if no newer save
// has been asked for by then.
void FavouriteManager::saveFavouritesToServer(std::function<void()> onSuccess)
{
    keepUnsaved();
    if (!m_loadedForSession) {
        refuseSave();
        return;
    }
    setStatus(Status::savingFavourites);
    auto handler = std::make_shared<std::function<void()>>(std::move(onSuccess));
    // Each save takes the next number, and the steps below stop when theirs is no longer the
    // latest. A burst of edits thus ends in one save of the final list.
    const quint64 save = ++m_saveNumber;
    if (m_sending) {
        // Left unseen, a list on its way might land after this save's read, and its part would be taken
        // for changes made here since: it lands or fails first, and this save goes then.
        m_waitingSave = handler;
        return;
    }
    // No send is on its way at this point, so what is cancelled is at most an older save's read.
    // Its changes are not lost, because the list is built when it is sent.
    m_saveFavouritesCancellable.cancel();
    saveRound(save, 1, 1, handler);
}

// There is one place for a waiting save: a newer one overwrites the handler before it. Both edits
// still go, since the round reads the lists as they are when it runs.
void FavouriteManager::sendWaitingSave()
{
    if (!m_waitingSave)
        return;
    const SuccessHandler handler = std::exchange(m_waitingSave, nullptr);
    const QPointer<FavouriteManager> weak(this);
    // Not from inside the send's own delivery, which the read's subscription replaces.
    rx::Scheduler::main().post([weak, save = m_saveNumber, handler] {
        if (weak && weak->m_saveNumber == save && !weak->m_sending)
            weak->saveRound(save, 1, 1, handler);
    });
}

// Reads the backend's list and decides on completion, once it is known whether a value came. The
// shared holder carries the value from one callback to the other and stays empty after a 404,
// which sendJoined takes to mean that no list exists.
void FavouriteManager::saveRound(quint64 save, int round, int read, SuccessHandler onSuccess)
{
    auto remote = std::make_shared<std::optional<backend::TaggedFavourites>>();
    const QPointer<FavouriteManager> weak(this);
    m_saveFavouritesCancellable =
        m_dataSource.fetchTaggedFavourites()
            .receiveOn(rx::Scheduler::main())
            .sink([remote](const backend::TaggedFavourites& value) { *remote = value; },
                  [weak, save, round, read, remote,
                   onSuccess](const rx::Completion<backend::BackendError>& completion) {
                      if (!weak || weak->m_saveNumber != save)
                          return;
                      // Any other failure ends this save. The changes stay marked unsaved and on
                      // the device, and the network's return or the alert's retry sends them.
                      if (completion.isFailure() && completion.error().statusCode() != 404) {
                          weak->saveFailed(completion.error().description());
                          return;
                      }
                      const bool untagged = *remote && (*remote)->entityTag.isEmpty();
                      // Remembered for the rest of this object's life, across users. It separates
                      // a backend that gives tags, where a missing one is worth refusing over,
                      // from one that has given none.
                      if (*remote && !untagged)
                          weak->m_backendTags = true;
                      if (untagged && read < kUntaggedReads) {
                          // Nothing to make the save conditional on: the list may change before it
                          // lands. Another read may carry the tag.
                          platform::Console::print("The favourites came without an entity tag; reading "
                                                   "them again before saving");
                          rx::Scheduler::main().post([weak, save, round, read, onSuccess] {
                              if (weak && weak->m_saveNumber == save)
                                  weak->saveRound(save, round, read + 1, onSuccess);
                          });
                          return;
                      }
                      // With four reads to a round, the first three untagged answers lead to
                      // another read and the fourth comes here. It is refused if a tag has ever
                      // been seen; otherwise the list goes out unconditionally.
                      if (untagged && weak->m_backendTags) {
                          weak->saveFailed(QStringLiteral("The favourites came without an entity tag ") +
                                           QString::number(read) +
                                           QStringLiteral(" times; not saved now, so that no other "
                                                          "device's change is overwritten. The changes "
                                                          "stay on this device and go at the next "
                                                          "chance."));
                          return;
                      }
                      // Not from inside the read's own delivery, which the send's subscription replaces.
                      rx::Scheduler::main().post([weak, save, round, remote, onSuccess] {
                          if (weak && weak->m_saveNumber == save)
                              weak->sendJoined(save, round, *remote, onSuccess);
                      });
                  });
}

// Joins the list read with the local one, shows the result here and sends it. The base is the list
// last read by this device, so an entry missing on one side can be told apart as removed there or
// added on the other.
void FavouriteManager::sendJoined(quint64 save, int round,
                                  const std::optional<backend::TaggedFavourites>& remote,
                                  SuccessHandler onSuccess)
{
    // No list on the backend at all says nothing of what changed there; an empty list is one emptied
    // there, a change like any other.
    const QList<model::Favouritable> there = remote ? remote->favourites : m_lastRead;
    const QList<model::Favouritable> local = wireList();
    const QList<FavouritesMerge::Pick> picks = FavouritesMerge::merge(m_lastRead, local, there);
    rememberAsRead(there);
    if (!FavouritesMerge::isLocalAsItStands(picks, local.size()))
        applyJoined(picks, there);
    // The lists now hold what was read: the next join, after a refusal of this save too, starts there.
    m_lastRead = there;
    keepUnsaved();

    // Built again after the join, because it now holds entries from the backend too; the copy
    // above was the merge's input. The success handler compares with this copy later.
    const QList<model::Favouritable> list = wireList();
    // Only onto the list read: the one its tag names, or none at all after a 404. A backend that never
    // gives a tag takes the list unconditionally, right after it was read.
    const auto send = !remote ? m_dataSource.saveFavouritesIfNoneExists(list)
                      : remote->entityTag.isEmpty()
                          ? m_dataSource.saveFavouritesIfMatch(list, {})
                          : m_dataSource.saveFavouritesIfMatch(list, remote->entityTag);
    const QPointer<FavouriteManager> weak(this);
    // From here until the completion a newer save waits instead of cancelling, because a list on
    // its way may land whether or not anyone still listens.
    m_sending = true;
    m_saveFavouritesCancellable =
        send.receiveOn(rx::Scheduler::main())
            .sink(
                [weak, save, list, onSuccess](const QByteArray& tag) {
                    if (!weak)
                        return;
                    if (!tag.isEmpty())
                        weak->m_backendTags = true;
                    // Landed, whether or not a newer save waits: the backend holds it now.
                    weak->m_lastRead = list;
                    // Edits may have been made while the list was on its way. With A and B sent
                    // and C added meanwhile, the lists differ, so the unsaved mark stays and the
                    // waiting save takes C along. The new base is what was sent, not what is
                    // shown.
                    if (model::toJsonArray(weak->wireList()) == model::toJsonArray(list)) {
                        weak->m_unsaved = false;
                        weak->m_toldUnsaved = false;
                    }
                    weak->keepUnsaved();
                    if (weak->m_saveNumber == save && *onSuccess)
                        (*onSuccess)();
                },
                [weak, save, round, onSuccess](const rx::Completion<backend::BackendError>& completion) {
                    if (!weak)
                        return;
                    // Lowered on success and failure alike, and before the number is checked:
                    // sendWaitingSave does nothing while a send counts as running.
                    weak->m_sending = false;
                    // A newer save is waiting, so this one's outcome no longer matters for the
                    // status. Even after a failure the newer save carries the same changes.
                    if (weak->m_saveNumber != save) {
                        weak->sendWaitingSave();
                        return;
                    }
                    if (completion.isFinished()) {
                        weak->setStatus(Status::idle);
                        return;
                    }
                    const backend::BackendError& error = completion.error();
                    // 412 means that the condition did not hold: the list on the backend is no
                    // longer the one that was read. That alone is worth another round, while other
                    // errors end the save.
                    if (error.statusCode() != 412) {
                        weak->saveFailed(error.description());
                        return;
                    }
                    // A refusal in round 1 or 2 reads and joins again; one in round 3 ends the
                    // save. A single save thus sends at most three times, however busy the other
                    // devices are.
                    if (round >= kSaveRounds) {
                        weak->saveFailed(
                            QStringLiteral("The favourites kept changing on the server; not saved after ") +
                            QString::number(round) +
                            QStringLiteral(" tries. The changes stay on this device and go at the next "
                                           "chance."));
                        return;
                    }
                    platform::Console::print("Favourites changed on the server while saving; joining again");
                    rx::Scheduler::main().post([weak, save, round, onSuccess] {
                        if (weak && weak->m_saveNumber == save)
                            weak->saveRound(save, round + 1, 1, onSuccess);
                    });
                });
}

// The idle step before the error makes a repeated failure a fresh change of status, and the alert
// comes last, when the status already says what happened.
void FavouriteManager::saveFailed(const QString& description)
{
    setStatus(Status::idle);
    platform::Console::print("Error :", description);
    setStatus(Status::hasSavingError);
    tellUnsaved();
}

// Builds the new lists from the merge's picks. A local pick keeps the object held here, with the
// details it has loaded, and a remote pick is made anew from the wire entry. The picks must come
// from a wireList() of the lists as they are now, or the positions would point at other entries.
void FavouriteManager::applyJoined(const QList<FavouritesMerge::Pick>& picks,
                                   const QList<model::Favouritable>& remote)
{
    const Places localPlaces = favouritePlaces();
    const Stops localStops = favouriteStops();
    const QList<model::UnreadFavourite> localUnread = m_unread;
    Places places;
    Stops stops;
    QList<model::UnreadFavourite> unread;
    QList<bool> stopFromRemote;
    for (const FavouritesMerge::Pick& pick : picks) {
        if (pick.local) {
            // A local position counts through places, stops and unread entries in turn. With 2
            // places and 3 stops, 1 is the second place, 4 is the third stop and 5 is the first
            // unread entry.
            if (pick.index < localPlaces.size()) {
                places.append(localPlaces[pick.index]);
            } else if (pick.index < localPlaces.size() + localStops.size()) {
                stops.append(localStops[pick.index - localPlaces.size()]);
                stopFromRemote.append(false);
            } else {
                unread.append(localUnread[pick.index - localPlaces.size() - localStops.size()]);
            }
        } else if (const auto* place = std::get_if<model::FavouriteAddress>(&remote[pick.index])) {
            places.append(placeFrom(*place));
        } else if (const auto* stop = std::get_if<model::FavouriteTransport>(&remote[pick.index])) {
            stops.append(stopFrom(*stop));
            stopFromRemote.append(true);
        } else {
            unread.append(std::get<model::UnreadFavourite>(remote[pick.index]));
        }
    }
    m_unread = unread;
    // A stop still held keeps its store; a stop changed on the backend gets its new first route.
    StopStores previous = favouriteStopStores();
    StopStores stores;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        const model::PointOfInterest& stop = stops[i];
        const auto found = std::find_if(previous.begin(), previous.end(), [&](const StopStorePtr& store) {
            return store->pointOfInterestId() == stop.id;
        });
        if (found == previous.end()) {
            stores.append(makeStopStore(stop));
            continue;
        }
        if (stopFromRemote[i])
            (*found)->setSelectedRoutesFilters(defaultSelectedRoutes(stop));
        // The store moves at the same position as its stop, which keeps the two lists parallel. It
        // is taken out of previous, so a second stop with the same id would get a store of its
        // own.
        stores.append(*found);
        previous.erase(found);
    }
    // What is left belongs to stops that the join removed; their fetches end here, as others may
    // still hold the stores.
    for (const StopStorePtr& store : previous)
        store->cancelFetchDetails();
    setFavouriteStops(stops);
    setFavouritePlaces(places);
    reOrderFavouriteItemsIfNeeded();
    setFavouriteStopStores(stores);
}

// The one way for a user's edit to take effect. The change is a function so that it can be made
// twice: now, for the screen, and again after the first load has replaced the lists.
void FavouriteManager::change(Change change)
{
    change();
    // Set before the save call, whose first step writes the device copy only while this is true.
    m_unsaved = true;
    if (!m_loadedForSession)
        m_heldChanges.append(std::move(change));
    saveFavouritesToServer();
}

// --- Changes ---

bool FavouriteManager::itemCouldExistOne(model::FavouriteType type)
{
    // A user has one home, one work and one education place at most, so adding another replaces
    // the one there is.
    return type == model::FavouriteType::home || type == model::FavouriteType::work ||
           type == model::FavouriteType::education;
}

// Lower ranks come first. Kind other ranks far behind the rest and shares its value with whatever
// the switch does not name.
int FavouriteManager::rank(model::FavouriteType type)
{
    switch (type) {
    case model::FavouriteType::home:
        return 1;
    case model::FavouriteType::work:
        return 2;
    case model::FavouriteType::education:
        return 3;
    case model::FavouriteType::public_transport:
        return 4;
    case model::FavouriteType::other:
        break;
    }
    return 1000;
}

// The places other A, work, other B, home become home, work, other A, other B. The sort has to be
// stable, or the two others could change places from one save to the next.
void FavouriteManager::reOrderFavouriteItemsIfNeeded()
{
    // Places of the same rank keep their order.
    Places places = favouritePlaces();
    std::stable_sort(places.begin(), places.end(),
                     [](const model::FavouriteItem& a, const model::FavouriteItem& b) {
                         return rank(a.type()) < rank(b.type());
                     });
    setFavouritePlaces(places);
}

void FavouriteManager::addFavouriteItem(const model::FavouriteItem& location)
{
    change([this, location] { applyAddPlace(location); });
}

// For a kind that can exist once, the kind alone decides: a new home takes the old one's position
// even under another id. For the other kinds the same id and kind replace the entry, as after a
// new nickname, and anything else is appended.
void FavouriteManager::applyAddPlace(const model::FavouriteItem& location)
{
    Places places = favouritePlaces();
    const bool single = itemCouldExistOne(location.type());
    const auto found = std::find_if(places.begin(), places.end(), [&](const model::FavouriteItem& place) {
        return single ? place.type() == location.type() : sameKind(place, location);
    });
    if (found != places.end())
        *found = location;
    else
        places.append(location);
    setFavouritePlaces(places);
    reOrderFavouriteItemsIfNeeded();
}

void FavouriteManager::deleteFavouriteItem(const model::FavouriteItem& location)
{
    change([this, location] { applyDeletePlace(location); });
}

// Removes every entry with this id and kind; if there is none, nothing changes. The order of the
// rest is kept, so no sorting is needed.
void FavouriteManager::applyDeletePlace(const model::FavouriteItem& location)
{
    Places places = favouritePlaces();
    places.removeIf([&](const model::FavouriteItem& place) { return sameKind(place, location); });
    setFavouritePlaces(places);
}

// Just the first favourited route is selected to begin with, even if the stop has several. A stop
// without favourited routes starts with no filter.
QList<model::Route> FavouriteManager::defaultSelectedRoutes(const model::PointOfInterest& poi)
{
    if (poi.favouritedRoutes.isEmpty())
        return {};
    return {poi.favouritedRoutes.first()};
}

// The store is shared and may outlive the manager, so its callback holds the manager weakly and
// does nothing once it is gone.
FavouriteManager::StopStorePtr FavouriteManager::makeStopStore(const model::PointOfInterest& poi)
{
    return std::make_shared<FavouritePointOfInterestDetailsStore>(
        poi.id, m_stopServices, poi.favouritedRoutes, defaultSelectedRoutes(poi),
        [weak = QPointer<FavouriteManager>(this)](const model::PointOfInterest& stop) {
            if (weak)
                weak->favouriteStopLoaded(stop);
        });
}

void FavouriteManager::favouriteStopLoaded(const model::PointOfInterest& stop)
{
    auto stops = favouriteStops();
    const auto entry = std::find_if(stops.begin(), stops.end(),
                                    [&](const model::PointOfInterest& s) { return s.id == stop.id; });
    // Only the bare entry the list was read with is replaced; a stop with its routes is known.
    if (entry != stops.end() && entry->routes.isEmpty()) {
        *entry = stop;
        // The loaded stop has overwritten the mark set by stopFrom, so it is set again. No save
        // follows: loaded details are not an edit.
        entry->isFavourite = true;
        setFavouriteStops(stops);
    }
}

// Starts over with one new store per stop, in the stops' order. Running fetches are ended first,
// because cards may still hold the old stores.
void FavouriteManager::rebuildFavouritedPOIStore()
{
    for (const StopStorePtr& store : favouriteStopStores())
        store->cancelFetchDetails();
    setFavouriteStopStores({});
    StopStores stores;
    for (const model::PointOfInterest& stop : favouriteStops())
        stores.append(makeStopStore(stop));
    setFavouriteStopStores(stores);
}

void FavouriteManager::adddFavouritePOIItem(const model::PointOfInterest& poi)
{
    change([this, poi] { applyAddStop(poi); });
}

// A stop already held is replaced where it stands and keeps its store, with the route selection
// set from the new favourited routes. A new stop is appended together with its store, so both
// lists grow at the same end.
void FavouriteManager::applyAddStop(const model::PointOfInterest& poi)
{
    Stops stops = favouriteStops();
    const auto found = std::find_if(stops.begin(), stops.end(),
                                    [&](const model::PointOfInterest& stop) { return stop.id == poi.id; });
    if (found != stops.end()) {
        const qsizetype index = found - stops.begin();
        *found = poi;
        setFavouriteStops(stops);
        // The stop's position is also its store's. The size check covers a store list that was
        // replaced from outside through setFavouritePOIItemsStore.
        const StopStores stores = favouriteStopStores();
        if (index < stores.size())
            stores[index]->setSelectedRoutesFilters(defaultSelectedRoutes(poi));
        return;
    }
    stops.append(poi);
    setFavouriteStops(stops);
    StopStores stores = favouriteStopStores();
    stores.append(makeStopStore(poi));
    setFavouriteStopStores(stores);
}

// The id is all that the deletion needs, so a change held for the first load does not carry the
// whole stop.
void FavouriteManager::deleteFavouritePOIItem(const model::PointOfInterest& poi)
{
    change([this, id = poi.id] { applyDeleteStop(id); });
}

// Stop and store are removed by the same id, which keeps the remaining ones parallel. Deleting a
// stop that is not there leaves both lists as they were.
void FavouriteManager::applyDeleteStop(const QString& pointOfInterestId)
{
    Stops stops = favouriteStops();
    stops.removeIf([&](const model::PointOfInterest& stop) { return stop.id == pointOfInterestId; });
    setFavouriteStops(stops);
    StopStores kept;
    for (const StopStorePtr& store : favouriteStopStores()) {
        if (store->pointOfInterestId() == pointOfInterestId)
            store->cancelFetchDetails();
        else
            kept.append(store);
    }
    setFavouriteStopStores(kept);
}

bool FavouriteManager::isPOIFavourited(const QString& pointOfInterestId) const
{
    const Stops& stops = favouriteStops();
    return std::any_of(stops.begin(), stops.end(),
                       [&](const model::PointOfInterest& stop) { return stop.id == pointOfInterestId; });
}

// The editor's item is a place, a stop or nothing; nothing and a null place are ignored. A place
// that is not yet a favourite item is stored as a draft of kind other.
void FavouriteManager::saveFavourite(const Item& item)
{
    if (const auto* place = std::get_if<LocationSearchResultPtr>(&item)) {
        if (!*place)
            return;
        if (const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(*place))
            addFavouriteItem(*favourite);
        else
            addFavouriteItem(model::FavouriteItem::draftItem(**place, model::FavouriteType::other));
    } else if (const auto* stop = std::get_if<model::PointOfInterest>(&item)) {
        adddFavouritePOIItem(*stop);
    }
}

// Mirrors saveFavourite, down to treating a plain place as kind other, so an item saved without a
// chosen kind is looked for under the kind it was stored with.
void FavouriteManager::deleteFavourite(const Item& item)
{
    if (const auto* place = std::get_if<LocationSearchResultPtr>(&item)) {
        if (!*place)
            return;
        if (const auto favourite = std::dynamic_pointer_cast<const model::FavouriteItem>(*place))
            deleteFavouriteItem(*favourite);
        else
            deleteFavouriteItem(model::FavouriteItem::draftItem(**place, model::FavouriteType::other));
    } else if (const auto* stop = std::get_if<model::PointOfInterest>(&item)) {
        deleteFavouritePOIItem(*stop);
    }
}

// --- What the cards read ---

QList<map::FavouritePlace> FavouriteManager::favouriteItems() const
{
    QList<map::FavouritePlace> places;
    for (const model::FavouriteItem& item : favouritePlaces())
        places.append(
            map::FavouritePlace{item.id(), item.name(), item.address(), item.lat(), item.lng(), item.type()});
    return places;
}

// Copied one by one, because a list of the derived store type does not convert to a list of the
// base type; the stores themselves are shared.
QList<FavouriteManager::FavouriteStopDetailsStorePtr> FavouriteManager::favouritePOIItemsStore() const
{
    QList<FavouriteStopDetailsStorePtr> stores;
    for (const StopStorePtr& store : favouriteStopStores())
        stores.append(store);
    return stores;
}

// Replaces the places without marking them unsaved, so nothing is sent and nothing is kept on the
// device by this call. User edits go through addFavouriteItem and deleteFavouriteItem instead.
void FavouriteManager::setFavouriteItems(const QList<map::FavouritePlace>& places)
{
    Places items;
    for (const map::FavouritePlace& place : places)
        items.append(model::FavouriteItem(place.id, place.name, place.name, place.address, place.lat,
                                          place.lng, place.type));
    setFavouritePlaces(items);
}

// Stores of another class, and null ones, fail the cast and are left out, so the result can be
// shorter than the input. The caller has to pass them in the order of the stops, as applyAddStop
// finds a store by its stop's position.
void FavouriteManager::setFavouritePOIItemsStore(const QList<FavouriteStopDetailsStorePtr>& stores)
{
    StopStores own;
    for (const FavouriteStopDetailsStorePtr& store : stores) {
        if (auto ownStore = std::dynamic_pointer_cast<FavouritePointOfInterestDetailsStore>(store))
            own.append(ownStore);
    }
    setFavouriteStopStores(own);
}

} // namespace favourites
